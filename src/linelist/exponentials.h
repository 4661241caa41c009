#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// exp(x) and exp(x) - 1 from additions, multiplications and a table, each
// operation rounded on its own (no fused operations), so that a build of them
// for four lanes at a time (temperature_lanes.h) gives every result bit for bit
// as these: the scans' builds then agree on each scaled intensity. Both are
// within a few units in the last place of the exact value.
namespace nelvo::detail {

// exp(x) = 2^k x 2^(j/256) x exp(r), |r| <= ln 2 / 512, exp(r) from its Taylor
// terms to r^4 (to within 4E-17 of it).
inline constexpr int kExpTableBits = 8;
inline constexpr int kExpTableSize = 1 << kExpTableBits;
inline constexpr double kExpTableSizeOverLn2 = 0x1.71547652b82fep0 * kExpTableSize;
// ln 2 / 256 as a high part whose products with integers below 2^20 are exact, and the rest.
inline constexpr double kLn2High = 0x1.62e42feep-1 / kExpTableSize;
inline constexpr double kLn2Low = 0x1.a39ef35793c76p-33 / kExpTableSize;
// Rounds a double of magnitude below 2^51 to an integer, ties to even; the
// integer is then the low bits of the sum's representation.
inline constexpr double kRoundingShift = 0x1.8p52;
// exp(x) is 0 below this and infinite above kExpHighest (the results between
// these and the limits of the doubles are of no use to the scans).
inline constexpr double kExpLowest = -708.0;
inline constexpr double kExpHighest = 709.0;
// Below this magnitude exp(x) - 1 is taken from its Taylor terms (to x^7, within
// 3E-17 of it): elsewhere exp(x) - 1 is within 1E-13 of it.
inline constexpr double kExpm1Series = 0.01;

// 2^(j/256) for j = 0..255.
inline const std::array<double, kExpTableSize> kExpFractions = [] {
  std::array<double, kExpTableSize> made{};
  for (int j = 0; j < kExpTableSize; ++j) made[j] = std::exp2(j / double{kExpTableSize});
  return made;
}();

inline double exponential(double x) noexcept {
  const double below = x < kExpHighest ? x : kExpHighest;
  const double clamped = below > kExpLowest ? below : kExpLowest;
  const double shifted = clamped * kExpTableSizeOverLn2 + kRoundingShift;
  const double steps = shifted - kRoundingShift;
  const double r = (clamped - steps * kLn2High) - steps * kLn2Low;
  const std::int64_t bits =
      std::bit_cast<std::int64_t>(shifted) - std::bit_cast<std::int64_t>(kRoundingShift);
  const double exp_r = (((r * (1.0 / 24) + 1.0 / 6) * r + 0.5) * r + 1.0) * r + 1.0;
  // 2^k from the steps' whole part, biased so that it stays positive.
  const auto power = std::bit_cast<double>(
      static_cast<std::uint64_t>((bits + 1023 * kExpTableSize) >> kExpTableBits) << 52);
  const double result = kExpFractions[bits & (kExpTableSize - 1)] * exp_r * power;
  if (x < kExpLowest) return 0.0;
  if (x > kExpHighest) return std::numeric_limits<double>::infinity();
  return result;
}

// exp(x) - 1, without the loss of exp(x) - 1 near x = 0.
inline double exponentialMinusOne(double x) noexcept {
  const double magnitude = x < 0.0 ? -x : x;
  if (magnitude < kExpm1Series) {
    return ((((((x * (1.0 / 5040) + 1.0 / 720) * x + 1.0 / 120) * x + 1.0 / 24) * x + 1.0 / 6) * x +
             0.5) *
                x +
            1.0) *
           x;
  }
  return exponential(x) - 1.0;
}

}  // namespace nelvo::detail
