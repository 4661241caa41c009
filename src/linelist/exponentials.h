#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// exp(x) and exp(x) - 1 from additions, multiplications and a table (with
// integer operations on representations), each operation rounded on its own
// (no fused operations), so that a build of them for four lanes at a time
// (temperature_lanes.h) gives every result bit for bit as these: the scans'
// builds then agree on each scaled intensity. Both are within a few units in
// the last place of the exact value.
namespace nelvo::detail {

// exp(x) = 2^k x 2^(j/2048) x exp(r), |r| <= ln 2 / 4096, exp(r) - 1 from its
// Taylor terms to r^3 (to within 4E-17 of it).
inline constexpr int kExpTableBits = 11;
inline constexpr int kExpTableSize = 1 << kExpTableBits;
inline constexpr double kExpTableSizeOverLn2 = 0x1.71547652b82fep0 * kExpTableSize;
// ln 2 / 2048 as a high part whose products with integers below 2^21 are exact, and the rest.
inline constexpr double kLn2High = 0x1.62e42feep-1 / kExpTableSize;
inline constexpr double kLn2Low = 0x1.a39ef35793c76p-33 / kExpTableSize;
// Rounds a double of magnitude below 2^51 to an integer, ties to even; the
// integer is then the low bits of the sum's representation, whose own bits
// below bit 51 are zero.
inline constexpr double kRoundingShift = 0x1.8p52;
// exp(x) is 0 below this and infinite above kExpHighest (the results between
// these and the limits of the doubles are of no use to the scans). Between
// them the steps are below 2^21 in magnitude, and 2^k x 2^(j/2048) and every
// result are normal doubles.
inline constexpr double kExpLowest = -708.0;
inline constexpr double kExpHighest = 709.0;
// Below this magnitude exp(x) - 1 is taken from its Taylor terms (to x^7, within
// 3E-17 of it): elsewhere exp(x) - 1 is within 1E-13 of it.
inline constexpr double kExpm1Series = 0.01;

// The representation of 2^(j/2048) for j = 0..2047, less j shifted left by 41:
// added to the steps' integer shifted so (steps = 2048 k + j), it gives the
// representation of 2^k x 2^(j/2048), k landing in the exponent field.
inline constexpr int kExpStepsShift = 52 - kExpTableBits;
inline const std::array<std::uint64_t, kExpTableSize> kExpFractions = [] {
  std::array<std::uint64_t, kExpTableSize> made{};
  for (int j = 0; j < kExpTableSize; ++j) {
    made[j] = std::bit_cast<std::uint64_t>(std::exp2(j / double{kExpTableSize})) -
              (static_cast<std::uint64_t>(j) << kExpStepsShift);
  }
  return made;
}();

// exp(x) for kExpLowest <= x <= kExpHighest.
inline double exponentialInRange(double x) noexcept {
  const double shifted = x * kExpTableSizeOverLn2 + kRoundingShift;
  const double steps = shifted - kRoundingShift;
  const double r = (x - steps * kLn2High) - steps * kLn2Low;
  // The steps' integer in the low bits (kRoundingShift): its low 11 bits are j,
  // and shifted left by 41 the representation is the integer shifted so.
  const auto bits = std::bit_cast<std::uint64_t>(shifted);
  const double expMinusOne_r = ((r * (1.0 / 6) + 0.5) * r + 1.0) * r;
  const double power =
      std::bit_cast<double>(kExpFractions[bits & (kExpTableSize - 1)] + (bits << kExpStepsShift));
  // The small part last, so that its rounding errors hardly count.
  return power + power * expMinusOne_r;
}

inline double exponential(double x) noexcept {
  if (x < kExpLowest) return 0.0;
  if (x > kExpHighest) return std::numeric_limits<double>::infinity();
  if (x != x) return x;
  return exponentialInRange(x);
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
