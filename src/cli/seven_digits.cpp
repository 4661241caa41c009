#include "seven_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal_layout.h"

namespace nelvo::cli {

namespace {

// Magnitudes in [1E-290, 1E290] are written here; the rest, and values too near
// a tie between two roundings, by the general writer.
constexpr int kMostDecimalExponent = 290;
// The powers of ten a magnitude is scaled by: 10^k for k in -kMostPower..kMostPower.
constexpr int kMostPower = kMostDecimalExponent + 7;

const std::array<double, 2 * kMostPower + 1>& powersOfTen() {
  static const std::array<double, 2 * kMostPower + 1> powers = [] {
    std::array<double, 2 * kMostPower + 1> made{};
    for (int k = -kMostPower; k <= kMostPower; ++k) made[k + kMostPower] = std::pow(10.0, k);
    return made;
  }();
  return powers;
}

char* writeByToChars(double value, char* out) noexcept {
  return std::to_chars(out, out + kSevenDigitsMaxLength, value, std::chars_format::scientific, 6)
      .ptr;
}

}  // namespace

char* writeSevenDigits(double value, char* out) noexcept {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-290 && magnitude <= 1e290)) return writeByToChars(value, out);
  // floor(log10(magnitude)) or one below it, from the binary exponent.
  const int binaryExponent =
      static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52)) - 1023;
  int decimalExponent = static_cast<int>(std::floor(binaryExponent * 0.30102999566398120));
  const std::array<double, 2 * kMostPower + 1>& powers = powersOfTen();
  // The seven digits before the point of magnitude x 10^(6 - decimalExponent),
  // within a few units in the last place of the exact product (below 2E-8).
  double scaled = magnitude * powers[6 - decimalExponent + kMostPower];
  if (scaled >= 1e7) {
    ++decimalExponent;
    scaled = magnitude * powers[6 - decimalExponent + kMostPower];
  }
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  // Near a tie the product's error could round the wrong way.
  if (std::fabs(fraction - 0.5) < 1e-6) return writeByToChars(value, out);
  auto digits = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1u : 0u);
  if (digits == 10'000'000u) {
    digits = 1'000'000u;
    ++decimalExponent;
  }
  // The seven digits as text: the first, then three pairs.
  char text[8];
  text[0] = static_cast<char>('0' + digits / 1'000'000u);
  std::uint32_t rest = digits % 1'000'000u;
  for (int pair = 2; pair >= 0; --pair) {
    std::memcpy(text + 1 + 2 * pair, layout::kDigitPairs + 2 * (rest % 100u), 2);
    rest /= 100u;
  }
  if (value < 0) *out++ = '-';
  return layout::writeScientific(layout::DigitText{text}, 7, decimalExponent, out);
}

}  // namespace nelvo::cli
