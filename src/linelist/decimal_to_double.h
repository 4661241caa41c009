#pragma once

#include <array>
#include <bit>
#include <cstdint>

// Correctly rounded conversion of a decimal significand and exponent to a
// double, fast enough for the scans' inner loop.
namespace nelvo {

namespace detail {

__extension__ using UInt128 = unsigned __int128;

// 5^q as t * 2^exponent with t = high:low in [2^127, 2^128): t is 5^q scaled
// exactly when `exact`, otherwise the scaled value truncated (the true scaled
// value lies in [t, t + 1)).
struct PowerOfFive {
  std::uint64_t high;
  std::uint64_t low;
  int exponent;
  bool exact;
};

inline constexpr int kMinPowerOfFive = -200;
inline constexpr int kMaxPowerOfFive = 200;
extern const std::array<PowerOfFive, kMaxPowerOfFive - kMinPowerOfFive + 1> kPowersOfFive;

inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace detail

namespace detail {

// value = mantissa * 2^binaryExponent, mantissa in [2^52, 2^53), rounded up by
// one when roundUp (a carry into the exponent field is right); false when the
// result is not a normal double.
inline bool packDouble(std::uint64_t mantissa, bool roundUp, int binaryExponent,
                       double& value) noexcept {
  const int biased = binaryExponent + 52 + 1023;
  if (biased < 1 || biased >= 2046) return false;
  value = std::bit_cast<double>((static_cast<std::uint64_t>(biased) << 52) +
                                (mantissa - (std::uint64_t{1} << 52) + roundUp));
  return true;
}

// significand * 10^exponent with all 128 bits of 5^exponent; false when even
// these cannot decide. significand != 0, exponent within the table.
bool decimalToDoubleWide(std::uint64_t significand, int exponent, double& value) noexcept;

}  // namespace detail

// Sets value to the double nearest to significand * 10^exponent (ties to even)
// and returns true, or returns false, leaving value alone, when this method
// cannot decide: an exponent outside -200..200, or a product too close to a
// rounding boundary for 128 bits of 5^exponent to tell (rare). The caller then
// converts by a slower exact method. Without the division of the short path
// below, so its time does not depend on the exponent.
inline bool decimalToDoubleByProduct(std::uint64_t significand, int exponent,
                                     double& value) noexcept {
  using detail::UInt128;
  if (significand == 0) {
    value = 0.0;
    return true;
  }
  if (exponent < detail::kMinPowerOfFive || exponent > detail::kMaxPowerOfFive) return false;

  // value = significand * 5^e * 2^e = x * t * 2^(power.exponent + e - leading), x the
  // normalised significand. With th = t's high half, x * t / 2^64 lies in [b, b + x) for
  // b = x * th (128 bits, b1:b0), which decides the rounding unless a rounding boundary
  // falls in that interval (about once in a thousand); then the full product decides.
  const detail::PowerOfFive& power = detail::kPowersOfFive[exponent - detail::kMinPowerOfFive];
  const int leading = std::countl_zero(significand);
  const std::uint64_t x = significand << leading;
  const UInt128 product = static_cast<UInt128>(x) * power.high;
  const auto b1 = static_cast<std::uint64_t>(product >> 64);
  const auto b0 = static_cast<std::uint64_t>(product);

  // Keep the 53 bits from b's leading bit (127 or 126); the rest r = (b1 & below):b0 against
  // half a unit h = half:0 decides the rounding. d = h - r (128 bits, wrapping) is negative
  // when r > h (round up), at least x when r + x <= h (round down), and undecided between.
  // Sign and compare, not branches: up and down are equally likely.
  const int top = static_cast<int>(b1 >> 63);
  const int shift = 10 + top;
  const std::uint64_t mantissa = b1 >> shift;
  const std::uint64_t rest = b1 - (mantissa << shift);
  const std::uint64_t half = std::uint64_t{0x200} << top;
  const std::uint64_t dLow = 0 - b0;
  const std::uint64_t dHigh = half - rest - (b0 != 0 ? 1 : 0);
  // One test for both conditions, so that the compiler tests the rare one.
  if ((dHigh | static_cast<std::uint64_t>(dLow >= x)) == 0) [[unlikely]] {
    return detail::decimalToDoubleWide(significand, exponent, value);
  }
  const bool aboveHalf = static_cast<std::int64_t>(dHigh) < 0;
  return detail::packDouble(mantissa, aboveHalf, 138 + top + power.exponent + exponent - leading,
                            value);
}

// 10^exponent as high + low: high the double nearest to it, low the double
// nearest to the rest (together within 2^-120 of 10^exponent, relatively).
// exponent within kMinPowerOfFive..kMaxPowerOfFive; for a product of a double
// with it that is exact to about 2^-105 (see the scans' intensity reader).
struct PowerOfTenParts {
  double high;
  double low;
};
PowerOfTenParts powerOfTenParts(int exponent) noexcept;

// decimalToDoubleByProduct, with a division instead where both operands are
// exact doubles (faster when that case is the usual one).
inline bool decimalToDouble(std::uint64_t significand, int exponent, double& value) noexcept {
  if (significand <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
    const double m = static_cast<double>(significand);
    value = exponent < 0 ? m / detail::kExactPowersOfTen[-exponent]
                         : m * detail::kExactPowersOfTen[exponent];
    return true;
  }
  return decimalToDoubleByProduct(significand, exponent, value);
}

}  // namespace nelvo
