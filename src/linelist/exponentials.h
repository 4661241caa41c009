#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// The constants and the table of exp(x) = 2^k x 2^(j/16) x exp(r), |r| <= ln 2 / 32,
// exp(r) - 1 from its Taylor terms to r^7 (to within 2E-18 of it). The table is
// small enough for the widest build to keep in two registers, where a lookup
// is one permutation rather than a gather from memory. The steps
// themselves are written once for one value and for lanes of values
// (exponential_steps.h), so that every build of them gives the same results
// bit for bit.
namespace nelvo::detail {

inline constexpr int kExpTableBits = 4;
inline constexpr int kExpTableSize = 1 << kExpTableBits;
inline constexpr double kExpTableSizeOverLn2 = 0x1.71547652b82fep0 * kExpTableSize;
// ln 2 / 16 as a high part whose products with integers below 2^21 are exact, and the rest.
inline constexpr double kLn2High = 0x1.62e42feep-1 / kExpTableSize;
inline constexpr double kLn2Low = 0x1.a39ef35793c76p-33 / kExpTableSize;
// Rounds a double of magnitude below 2^51 to an integer, ties to even; the
// integer is then the low bits of the sum's representation, whose own bits
// below bit 51 are zero.
inline constexpr double kRoundingShift = 0x1.8p52;
// exp(x) is 0 below this and infinite above kExpHighest (the results between
// these and the limits of the doubles are of no use to the scans). Between
// them the steps are below 2^14 in magnitude, and 2^k x 2^(j/16) and every
// result are normal doubles.
inline constexpr double kExpLowest = -708.0;
inline constexpr double kExpHighest = 709.0;
// Below this magnitude exp(x) - 1 is taken from its Taylor terms (to x^7, within
// 3E-17 of it): elsewhere exp(x) - 1 is within 1E-13 of it.
inline constexpr double kExpm1Series = 0.01;

// The representation of 2^(j/16) for j = 0..15, less j shifted left by 48:
// added to the steps' integer shifted so (steps = 16 k + j), it gives the
// representation of 2^k x 2^(j/16), k landing in the exponent field.
inline constexpr int kExpStepsShift = 52 - kExpTableBits;
inline const std::array<std::uint64_t, kExpTableSize> kExpFractions = [] {
  std::array<std::uint64_t, kExpTableSize> made{};
  for (int j = 0; j < kExpTableSize; ++j) {
    made[j] = std::bit_cast<std::uint64_t>(std::exp2(j / double{kExpTableSize})) -
              (static_cast<std::uint64_t>(j) << kExpStepsShift);
  }
  return made;
}();

}  // namespace nelvo::detail
