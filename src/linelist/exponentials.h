#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// exp(x) and exp(x) - 1 from additions, multiplications and divisions alone,
// each rounded on its own (no fused operations), so that a build of them for
// four lanes at a time (temperature_lanes.h) gives every result bit for bit as
// these: the scans' builds then agree on each scaled intensity. Both are within
// a few units in the last place of the exact value.
namespace nelvo::detail {

// 1/k! for k = 0..13: the Taylor terms that give exp(r) to within 1E-17 of it
// for |r| <= ln 2 / 2.
inline constexpr int kTaylorDegree = 13;
inline constexpr auto kInverseFactorials = [] {
  struct Terms {
    double term[kTaylorDegree + 1];
  } made{};
  double factorial = 1.0;
  for (int k = 0; k <= kTaylorDegree; ++k) {
    if (k > 0) factorial *= k;
    made.term[k] = 1.0 / factorial;
  }
  return made;
}();

// Rounds a double of magnitude below 2^51 to an integer, ties to even.
inline constexpr double kRoundingShift = 0x1.8p52;
// ln 2 as a high part whose products with integers below 2^11 are exact, and the rest.
inline constexpr double kLn2High = 0x1.62e42feep-1;
inline constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
inline constexpr double kLog2E = 0x1.71547652b82fep0;
// exp(x) is 0 below this, and infinite above kExpHighest.
inline constexpr double kExpLowest = -1400.0;
inline constexpr double kExpHighest = 710.0;
// Below this magnitude exp(x) - 1 is taken from its Taylor terms.
inline constexpr double kExpm1Series = 0.34657359027997264;  // ln 2 / 2

// 2^k for an integer k in -1022..1023, held as a double.
inline double powerOfTwo(double k) noexcept {
  // k + 1.5 x 2^52 keeps the binade of 1.5 x 2^52 for any such k: its bits then differ by k.
  const auto bits =
      std::bit_cast<std::int64_t>(k + kRoundingShift) - std::bit_cast<std::int64_t>(kRoundingShift);
  return std::bit_cast<double>(static_cast<std::uint64_t>(bits + 1023) << 52);
}

// Horner's rule over the Taylor terms from `first` on: sum of r^(k-first)/k!.
inline double taylorTail(double r, int first) noexcept {
  double sum = kInverseFactorials.term[kTaylorDegree];
  for (int k = kTaylorDegree - 1; k >= first; --k) sum = sum * r + kInverseFactorials.term[k];
  return sum;
}

// exp(x): x = k ln 2 + r with |r| <= ln 2 / 2, exp(r) from its Taylor terms,
// then scaled by 2^k in two steps, so that results below the normal range
// round once. NaN gives 0.
inline double exponential(double x) noexcept {
  x = x > kExpLowest ? x : kExpLowest;
  x = x < kExpHighest ? x : kExpHighest;
  const double k = (x * kLog2E + kRoundingShift) - kRoundingShift;
  const double r = (x - k * kLn2High) - k * kLn2Low;
  const double half = std::floor(k * 0.5);
  return taylorTail(r, 0) * powerOfTwo(half) * powerOfTwo(k - half);
}

// exp(x) - 1, without the loss of exp(x) - 1 near x = 0.
inline double exponentialMinusOne(double x) noexcept {
  const double magnitude = x < 0.0 ? -x : x;
  return magnitude < kExpm1Series ? x * taylorTail(x, 1) : exponential(x) - 1.0;
}

}  // namespace nelvo::detail
