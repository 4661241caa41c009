#pragma once

// The temperature's factor (TemperatureScaling::lineFactor) for four lines at a
// time with 256-bit instructions, bit for bit as the one-line build: the same
// operations in the same order (exponentials.h). Included after every other
// header by the builds for such processors, so that only these functions take
// the instruction set.
namespace nelvo::detail {

// exponentialInRange() of each lane, every lane within [kExpLowest, kExpHighest].
[[gnu::always_inline]] inline __m256d exponentialInRangeLanes(__m256d x) noexcept {
  const __m256d shift = _mm256_set1_pd(kRoundingShift);
  const __m256d shifted =
      _mm256_add_pd(_mm256_mul_pd(x, _mm256_set1_pd(kExpTableSizeOverLn2)), shift);
  const __m256d steps = _mm256_sub_pd(shifted, shift);
  const __m256d r = _mm256_sub_pd(_mm256_sub_pd(x, _mm256_mul_pd(steps, _mm256_set1_pd(kLn2High))),
                                  _mm256_mul_pd(steps, _mm256_set1_pd(kLn2Low)));
  const __m256i bits = _mm256_castpd_si256(shifted);
  __m256d expMinusOneR =
      _mm256_add_pd(_mm256_mul_pd(r, _mm256_set1_pd(1.0 / 6)), _mm256_set1_pd(0.5));
  expMinusOneR = _mm256_add_pd(_mm256_mul_pd(expMinusOneR, r), _mm256_set1_pd(1.0));
  expMinusOneR = _mm256_mul_pd(expMinusOneR, r);
  const __m256i fraction =
      _mm256_i64gather_epi64(reinterpret_cast<const long long*>(kExpFractions.data()),
                             _mm256_and_si256(bits, _mm256_set1_epi64x(kExpTableSize - 1)), 8);
  const __m256d power =
      _mm256_castsi256_pd(_mm256_add_epi64(fraction, _mm256_slli_epi64(bits, kExpStepsShift)));
  return _mm256_add_pd(power, _mm256_mul_pd(power, expMinusOneR));
}

// lineFactor() of each lane one by one: for lanes the four-lane path does not take.
[[gnu::noinline]] inline __m256d lineFactorsOneByOne(const TemperatureScaling& scaling,
                                                     __m256d energy, __m256d nu) noexcept {
  alignas(32) double energies[4];
  alignas(32) double wavenumbers[4];
  alignas(32) double factors[4];
  _mm256_store_pd(energies, energy);
  _mm256_store_pd(wavenumbers, nu);
  for (int lane = 0; lane < 4; ++lane) {
    factors[lane] = scaling.lineFactor(energies[lane], wavenumbers[lane]);
  }
  return _mm256_load_pd(factors);
}

// TemperatureScaling::lineFactor of four lines. Where each exponential's
// argument lies in its range and neither exp(x) - 1 takes its series (nor the
// emission ratio its limit at nu = 0), as with every line of a usual list, the
// three are worked out together with no further test; otherwise the lines are
// taken one by one.
[[gnu::always_inline]] inline __m256d lineFactorLanes(const TemperatureScaling& scaling,
                                                      __m256d energy, __m256d nu) noexcept {
  const __m256d population = _mm256_mul_pd(_mm256_set1_pd(scaling.boltzmann), energy);
  const __m256d below = _mm256_mul_pd(_mm256_set1_pd(scaling.emissionAtReference), nu);
  const __m256d above = _mm256_mul_pd(_mm256_set1_pd(scaling.emissionAtKelvin), nu);
  // |population| <= -kExpLowest, and kExpLowest <= below, above <= -kExpm1Series.
  // A NaN fails each test (below and above, of the same wavenumber, are both NaN
  // or neither).
  const __m256d reach = _mm256_set1_pd(-kExpLowest);
  __m256d plain =
      _mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), population), reach, _CMP_LE_OQ);
  plain = _mm256_and_pd(
      plain, _mm256_cmp_pd(_mm256_min_pd(below, above), _mm256_set1_pd(kExpLowest), _CMP_GE_OQ));
  plain = _mm256_and_pd(
      plain, _mm256_cmp_pd(_mm256_max_pd(below, above), _mm256_set1_pd(-kExpm1Series), _CMP_LE_OQ));
  if (_mm256_movemask_pd(plain) != 0xF) [[unlikely]] {
    return lineFactorsOneByOne(scaling, energy, nu);
  }
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d emission = _mm256_div_pd(_mm256_sub_pd(exponentialInRangeLanes(above), one),
                                         _mm256_sub_pd(exponentialInRangeLanes(below), one));
  return _mm256_mul_pd(exponentialInRangeLanes(population), emission);
}

}  // namespace nelvo::detail
