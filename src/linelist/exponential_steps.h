#pragma once

#include <bit>
#include <cstdint>
#include <limits>

#include "exponentials.h"
#include "temperature_scaling.h"

// The temperature's factor (TemperatureScaling::lineFactor) written once over
// an arithmetic: one value at a time (ScalarArithmetic) or lanes of values
// (temperature_lanes.h and the 512-bit build). The same operations in the same
// order give every build the same result bit for bit, as long as the builds
// agree on whether a multiply-add is fused: on a processor with fused
// multiply-add every build fuses them.
//
// An arithmetic A gives: the types Real (the values) and Bits (their
// representations), broadcast(double), sub, mul, div, multiplyAdd(a, b, c) =
// a x b + c, bitsOf(Real), realOf(Bits), fractionEntry(Bits) (the entry of
// kExpFractions that the low kExpTableBits bits index), shiftLeft(Bits,
// count), addBits(Bits, Bits) and absolute. An
// arithmetic of lanes also gives kLanes, store(double*, Real), load(const double*), minimum,
// maximum, and the type Mask with lessEqual(a, b) (false for a NaN), both(Mask,
// Mask) and all(Mask).
//
// Internal linkage: each build compiles its own copy for its own instruction
// set (a header included inside a build's region, see paired_build.h).
namespace nelvo::detail {
namespace {

// One value at a time, each multiply-add fused where kFused (one rounding) or
// else two operations each rounded.
template <bool kFused>
struct ScalarArithmetic {
  using Real = double;
  using Bits = std::uint64_t;
  static Real broadcast(double value) noexcept { return value; }
  static Real sub(Real a, Real b) noexcept { return a - b; }
  static Real mul(Real a, Real b) noexcept { return a * b; }
  static Real div(Real a, Real b) noexcept { return a / b; }
  static Real multiplyAdd(Real a, Real b, Real c) noexcept {
    if constexpr (kFused) {
      return __builtin_fma(a, b, c);
    } else {
      return a * b + c;
    }
  }
  static Bits bitsOf(Real a) noexcept { return std::bit_cast<Bits>(a); }
  static Real realOf(Bits a) noexcept { return std::bit_cast<Real>(a); }
  static Bits fractionEntry(Bits a) noexcept { return kExpFractions[a & (kExpTableSize - 1)]; }
  static Bits shiftLeft(Bits a, int count) noexcept { return a << count; }
  static Bits addBits(Bits a, Bits b) noexcept { return a + b; }
  static Real absolute(Real a) noexcept { return a < 0.0 ? -a : a; }
};

// exp(x) - 1 from its Taylor terms to x^7, for |x| up to ln 2 / 32.
template <typename A>
[[gnu::always_inline]] inline typename A::Real taylorExpMinusOne(typename A::Real x) noexcept {
  auto sum = A::multiplyAdd(x, A::broadcast(1.0 / 5040), A::broadcast(1.0 / 720));
  for (const double term : {1.0 / 120, 1.0 / 24, 1.0 / 6, 0.5, 1.0}) {
    sum = A::multiplyAdd(sum, x, A::broadcast(term));
  }
  return A::mul(sum, x);
}

// exp(x) for kExpLowest <= x <= kExpHighest.
template <typename A>
[[gnu::always_inline]] inline typename A::Real exponentialInRange(typename A::Real x) noexcept {
  const auto shift = A::broadcast(kRoundingShift);
  const auto shifted = A::multiplyAdd(x, A::broadcast(kExpTableSizeOverLn2), shift);
  const auto steps = A::sub(shifted, shift);
  const auto r = A::multiplyAdd(steps, A::broadcast(-kLn2Low),
                                A::multiplyAdd(steps, A::broadcast(-kLn2High), x));
  // The steps' integer in the low bits (kRoundingShift): its low 4 bits are j,
  // and shifted left by 48 the representation is the integer shifted so.
  const auto bits = A::bitsOf(shifted);
  const auto expMinusOneR = taylorExpMinusOne<A>(r);
  const auto power =
      A::realOf(A::addBits(A::fractionEntry(bits), A::shiftLeft(bits, kExpStepsShift)));
  // The small part last, so that its rounding errors hardly count.
  return A::multiplyAdd(power, expMinusOneR, power);
}

template <typename A>
inline double exponential(double x) noexcept {
  if (x < kExpLowest) return 0.0;
  if (x > kExpHighest) return std::numeric_limits<double>::infinity();
  if (x != x) return x;
  return exponentialInRange<A>(x);
}

// exp(x) - 1, without the loss of exp(x) - 1 near x = 0.
template <typename A>
inline double exponentialMinusOne(double x) noexcept {
  if (A::absolute(x) < kExpm1Series) return taylorExpMinusOne<A>(x);
  return exponential<A>(x) - 1.0;
}

// TemperatureScaling::lineFactor of one line.
template <typename A>
inline double lineFactorOf(const TemperatureScaling& scaling, double energy,
                           double wavenumber) noexcept {
  // In this order, as lineFactorLanes() works it out.
  const double population = exponential<A>(scaling.boltzmann * energy);
  const double below = exponentialMinusOne<A>(scaling.emissionAtReference * wavenumber);
  const double emission =
      below != 0.0 ? exponentialMinusOne<A>(scaling.emissionAtKelvin * wavenumber) / below
                   : scaling.emissionAtZero;
  return population * emission;
}

// lineFactorOf() with fused multiply-adds of each lane on its own, for the
// lanes lineFactorLanes() does not take together (A has kLanes lanes, which
// store() and load() write and read).
template <typename A>
[[gnu::noinline]] typename A::Real fusedLineFactorsOneByOne(const TemperatureScaling& scaling,
                                                            typename A::Real energy,
                                                            typename A::Real nu) noexcept {
  alignas(64) double energies[A::kLanes];
  alignas(64) double wavenumbers[A::kLanes];
  alignas(64) double factors[A::kLanes];
  A::store(energies, energy);
  A::store(wavenumbers, nu);
  for (int lane = 0; lane < A::kLanes; ++lane) {
    factors[lane] =
        lineFactorOf<ScalarArithmetic<true>>(scaling, energies[lane], wavenumbers[lane]);
  }
  return A::load(factors);
}

// lineFactorOf() of each lane of a build that fuses its multiply-adds. Where
// each exponential's argument lies in its range and neither exp(x) - 1 takes
// its series (nor the emission ratio its limit at nu = 0), as with every line
// of a usual list, the three are worked out for the lanes together with no
// further test; otherwise the lanes are taken one by one.
template <typename A>
[[gnu::always_inline]] inline typename A::Real lineFactorLanes(const TemperatureScaling& scaling,
                                                               typename A::Real energy,
                                                               typename A::Real nu) noexcept {
  const auto population = A::mul(A::broadcast(scaling.boltzmann), energy);
  const auto below = A::mul(A::broadcast(scaling.emissionAtReference), nu);
  const auto above = A::mul(A::broadcast(scaling.emissionAtKelvin), nu);
  // |population| <= -kExpLowest, and kExpLowest <= below, above <= -kExpm1Series.
  // A NaN fails each test (below and above, of the same wavenumber, are both NaN
  // or neither).
  const auto plain =
      A::both(A::lessEqual(A::absolute(population), A::broadcast(-kExpLowest)),
              A::both(A::lessEqual(A::broadcast(kExpLowest), A::minimum(below, above)),
                      A::lessEqual(A::maximum(below, above), A::broadcast(-kExpm1Series))));
  if (!A::all(plain)) [[unlikely]] {
    return fusedLineFactorsOneByOne<A>(scaling, energy, nu);
  }
  const auto one = A::broadcast(1.0);
  const auto emission =
      A::div(A::sub(exponentialInRange<A>(above), one), A::sub(exponentialInRange<A>(below), one));
  return A::mul(exponentialInRange<A>(population), emission);
}

}  // namespace
}  // namespace nelvo::detail
