#include "decimal_to_double.h"

#include <cmath>

namespace nelvo::detail {

namespace {

// An unsigned integer of kLimbs 64-bit limbs, least significant first; just
// enough arithmetic to build the table at compile time.
constexpr int kLimbs = 10;
using BigInteger = std::array<std::uint64_t, kLimbs>;

// 2^kDividendBits / 5^200 still has more than 128 bits.
constexpr int kDividendBits = 600;

constexpr int bitLength(const BigInteger& n) {
  for (int i = kLimbs - 1; i >= 0; --i) {
    if (n[i] != 0) return 64 * i + 64 - std::countl_zero(n[i]);
  }
  return 0;
}

constexpr void multiplyBy5(BigInteger& n) {
  std::uint64_t carry = 0;
  for (std::uint64_t& limb : n) {
    const UInt128 product = static_cast<UInt128>(limb) * 5 + carry;
    limb = static_cast<std::uint64_t>(product);
    carry = static_cast<std::uint64_t>(product >> 64);
  }
}

// Floor division; floor(floor(n / a) / b) = floor(n / (a * b)).
constexpr void divideBy5(BigInteger& n) {
  std::uint64_t remainder = 0;
  for (int i = kLimbs - 1; i >= 0; --i) {
    const UInt128 current = (static_cast<UInt128>(remainder) << 64) | n[i];
    n[i] = static_cast<std::uint64_t>(current / 5);
    remainder = static_cast<std::uint64_t>(current % 5);
  }
}

// Bits first..first+63 of n; bits below 0 are zeros.
constexpr std::uint64_t bitsFrom(const BigInteger& n, int first) {
  std::uint64_t bits = 0;
  for (int k = 0; k < 64; ++k) {
    const int position = first + k;
    if (position >= 0 && position < 64 * kLimbs && ((n[position / 64] >> (position % 64)) & 1)) {
      bits |= std::uint64_t{1} << k;
    }
  }
  return bits;
}

// The 128 leading bits of n, truncated, as n ~ t * 2^(length - 128).
constexpr PowerOfFive leading128(const BigInteger& n, int exponentOffset, bool exact) {
  const int length = bitLength(n);
  return {bitsFrom(n, length - 64), bitsFrom(n, length - 128), length - 128 + exponentOffset,
          exact};
}

constexpr std::array<PowerOfFive, kMaxPowerOfFive - kMinPowerOfFive + 1> makePowersOfFive() {
  std::array<PowerOfFive, kMaxPowerOfFive - kMinPowerOfFive + 1> table{};
  BigInteger power{};
  power[0] = 1;
  for (int q = 0; q <= kMaxPowerOfFive; ++q) {
    // 5^q is odd: truncating it loses a non-zero bit as soon as it is longer than 128 bits.
    table[q - kMinPowerOfFive] = leading128(power, 0, bitLength(power) <= 128);
    multiplyBy5(power);
  }
  // 5^-n = (2^kDividendBits / 5^n) * 2^-kDividendBits, the quotient truncated.
  BigInteger quotient{};
  quotient[kDividendBits / 64] = std::uint64_t{1} << (kDividendBits % 64);
  for (int n = 1; n <= -kMinPowerOfFive; ++n) {
    divideBy5(quotient);
    table[-n - kMinPowerOfFive] = leading128(quotient, -kDividendBits, false);
  }
  return table;
}

}  // namespace

bool decimalToDoubleWide(std::uint64_t significand, int exponent, double& value) noexcept {
  // As decimalToDoubleByProduct with the low half of t too: a = x * t (192 bits, a2:a1:a0)
  // lies within x below the true x * 5^e scaled, or equals it when t is exact.
  const PowerOfFive& power = kPowersOfFive[exponent - kMinPowerOfFive];
  const int leading = std::countl_zero(significand);
  const std::uint64_t x = significand << leading;
  const UInt128 lowProduct = static_cast<UInt128>(x) * power.low;
  const UInt128 highProduct = static_cast<UInt128>(x) * power.high;
  const auto a0 = static_cast<std::uint64_t>(lowProduct);
  const UInt128 middle = (lowProduct >> 64) + static_cast<std::uint64_t>(highProduct);
  const auto a1 = static_cast<std::uint64_t>(middle);
  const std::uint64_t a2 =
      static_cast<std::uint64_t>(highProduct >> 64) + static_cast<std::uint64_t>(middle >> 64);

  const int shift = 10 + static_cast<int>(a2 >> 63);
  const std::uint64_t mantissa = a2 >> shift;
  const std::uint64_t rest = a2 & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const bool restIsHalf = rest == half && (a1 | a0) == 0;
  const bool aboveHalf = rest > half || (rest == half && !restIsHalf);
  bool roundUp = aboveHalf;
  if (power.exact) {
    if (restIsHalf) roundUp = (mantissa & 1) != 0;  // a tie: to even
  } else if (!aboveHalf) {
    // The true rest lies in [r, r + x): below half only if r + x <= half.
    const std::uint64_t u0 = a0 + x;
    const std::uint64_t u1 = a1 + (u0 < a0 ? 1 : 0);
    const std::uint64_t u2 = rest + (u0 < a0 && u1 == 0 ? 1 : 0);
    if (!(u2 < half || (u2 == half && u1 == 0 && u0 == 0))) return false;
  }
  return packDouble(mantissa, roundUp, 128 + shift + power.exponent + exponent - leading, value);
}

constinit const std::array<PowerOfFive, kMaxPowerOfFive - kMinPowerOfFive + 1> kPowersOfFive =
    makePowersOfFive();

}  // namespace nelvo::detail

namespace nelvo {

PowerOfTenParts powerOfTenParts(int exponent) noexcept {
  using detail::UInt128;
  // 10^e = 5^e * 2^e = t * 2^scale, t the table's 128 bits (the true value lies in [t, t + 1)).
  const detail::PowerOfFive& power = detail::kPowersOfFive[exponent - detail::kMinPowerOfFive];
  const int scale = power.exponent + exponent;
  const UInt128 t = (static_cast<UInt128>(power.high) << 64) | power.low;
  // The nearest double: t's leading 53 bits, rounded by the 75 below them (ties to even,
  // where t is exact; beyond it the true value lies above a tie).
  constexpr int kRestBits = 128 - 53;
  std::uint64_t mantissa = static_cast<std::uint64_t>(t >> kRestBits);
  const UInt128 rest = t & ((UInt128{1} << kRestBits) - 1);
  const UInt128 half = UInt128{1} << (kRestBits - 1);
  if (rest > half || (rest == half && (!power.exact || (mantissa & 1) != 0))) ++mantissa;
  // What remains, t - mantissa * 2^75, is below 2^75 in magnitude: as a double it is exact
  // to 2^-53 of itself, far finer than the 2^-128 of 10^e that t may lack.
  __extension__ using Int128 = __int128;
  const Int128 remainder = static_cast<Int128>(t) - (static_cast<Int128>(mantissa) << kRestBits);
  return {std::ldexp(static_cast<double>(mantissa), scale + kRestBits),
          std::ldexp(static_cast<double>(remainder), scale)};
}

}  // namespace nelvo
