#pragma once

// The temperature's factor (TemperatureScaling::factor) for four lines at a
// time with 256-bit instructions, bit for bit as the one-line build: the same
// operations in the same order (exponentials.h). Included after every other
// header by the builds for such processors, so that only these functions take
// the instruction set.
namespace nelvo::detail {

// exponential() of each lane. The maximum and minimum pick their first
// operand where it compares above (below), as the one-line build's choices.
[[gnu::always_inline]] inline __m256d exponentialLanes(__m256d x) noexcept {
  const __m256d lowest = _mm256_set1_pd(kExpLowest);
  const __m256d highest = _mm256_set1_pd(kExpHighest);
  const __m256d clamped = _mm256_max_pd(_mm256_min_pd(x, highest), lowest);
  const __m256d shift = _mm256_set1_pd(kRoundingShift);
  const __m256d shifted =
      _mm256_add_pd(_mm256_mul_pd(clamped, _mm256_set1_pd(kExpTableSizeOverLn2)), shift);
  const __m256d steps = _mm256_sub_pd(shifted, shift);
  const __m256d r =
      _mm256_sub_pd(_mm256_sub_pd(clamped, _mm256_mul_pd(steps, _mm256_set1_pd(kLn2High))),
                    _mm256_mul_pd(steps, _mm256_set1_pd(kLn2Low)));
  const __m256i bits = _mm256_sub_epi64(_mm256_castpd_si256(shifted), _mm256_castpd_si256(shift));
  __m256d expR = _mm256_add_pd(_mm256_mul_pd(r, _mm256_set1_pd(1.0 / 24)), _mm256_set1_pd(1.0 / 6));
  expR = _mm256_add_pd(_mm256_mul_pd(expR, r), _mm256_set1_pd(0.5));
  expR = _mm256_add_pd(_mm256_mul_pd(expR, r), _mm256_set1_pd(1.0));
  expR = _mm256_add_pd(_mm256_mul_pd(expR, r), _mm256_set1_pd(1.0));
  const __m256d power = _mm256_castsi256_pd(_mm256_slli_epi64(
      _mm256_srli_epi64(_mm256_add_epi64(bits, _mm256_set1_epi64x(1023 * kExpTableSize)),
                        kExpTableBits),
      52));
  const __m256d fraction = _mm256_i64gather_pd(
      kExpFractions.data(), _mm256_and_si256(bits, _mm256_set1_epi64x(kExpTableSize - 1)), 8);
  __m256d result = _mm256_mul_pd(_mm256_mul_pd(fraction, expR), power);
  result = _mm256_andnot_pd(_mm256_cmp_pd(x, lowest, _CMP_LT_OQ), result);
  return _mm256_blendv_pd(result, _mm256_set1_pd(std::numeric_limits<double>::infinity()),
                          _mm256_cmp_pd(x, highest, _CMP_GT_OQ));
}

// exponentialMinusOne() of each lane; the series is worked out only when a lane takes it.
[[gnu::always_inline]] inline __m256d exponentialMinusOneLanes(__m256d x) noexcept {
  const __m256d large = _mm256_sub_pd(exponentialLanes(x), _mm256_set1_pd(1.0));
  const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
  const __m256d series = _mm256_cmp_pd(magnitude, _mm256_set1_pd(kExpm1Series), _CMP_LT_OQ);
  if (_mm256_movemask_pd(series) == 0) return large;
  __m256d small =
      _mm256_add_pd(_mm256_mul_pd(x, _mm256_set1_pd(1.0 / 5040)), _mm256_set1_pd(1.0 / 720));
  for (const double term : {1.0 / 120, 1.0 / 24, 1.0 / 6, 0.5, 1.0}) {
    small = _mm256_add_pd(_mm256_mul_pd(small, x), _mm256_set1_pd(term));
  }
  small = _mm256_mul_pd(small, x);
  return _mm256_blendv_pd(large, small, series);
}

// The temperature's factor of count lines but for their partition ratios, in
// two parts worked out four lines at a time: population[i], the exponential of
// the lower-state energies[i], and emission[i], the emission ratio at
// wavenumbers[i]. A line's factor is then
//   (partitionRatio[molecule] * population[i]) * emission[i],
// which TemperatureScaling::factor gives bit for bit. The arrays are read and
// written up to the next multiple of four.
inline void temperatureTermsLanes(const TemperatureScaling& scaling, const double* wavenumbers,
                                  const double* energies, std::int64_t count, double* population,
                                  double* emission) noexcept {
  const __m256d boltzmann = _mm256_set1_pd(scaling.boltzmann);
  const __m256d atKelvin = _mm256_set1_pd(scaling.emissionAtKelvin);
  const __m256d atReference = _mm256_set1_pd(scaling.emissionAtReference);
  const __m256d atZero = _mm256_set1_pd(scaling.emissionAtZero);
  for (std::int64_t i = 0; i < count; i += 4) {
    const __m256d nu = _mm256_loadu_pd(wavenumbers + i);
    _mm256_storeu_pd(population + i,
                     exponentialLanes(_mm256_mul_pd(boltzmann, _mm256_loadu_pd(energies + i))));
    const __m256d below = exponentialMinusOneLanes(_mm256_mul_pd(atReference, nu));
    const __m256d above = exponentialMinusOneLanes(_mm256_mul_pd(atKelvin, nu));
    _mm256_storeu_pd(emission + i,
                     _mm256_blendv_pd(_mm256_div_pd(above, below), atZero,
                                      _mm256_cmp_pd(below, _mm256_setzero_pd(), _CMP_EQ_OQ)));
  }
}

}  // namespace nelvo::detail
