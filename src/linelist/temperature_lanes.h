/*
 * Supplies the four-lane, 256-bit form of the arithmetic that the exponential steps are written
 * against. Each operation maps onto one intrinsic, and the multiply-add is fused, so the same step
 * code runs on four doubles at once.
 */
#pragma once

// The arithmetic of exponential_steps.h on four lanes of 256-bit instructions,
// each multiply-add fused. Included after every other header by the builds for
// such processors, so that only these functions take the instruction set.
namespace nelvo::detail {
namespace {

struct FourLaneArithmetic {
  using Real = __m256d;
  using Bits = __m256i;
  using Mask = __m256d;
  static constexpr int kLanes = 4;
  static void store(double* to, Real a) noexcept { _mm256_storeu_pd(to, a); }
  static Real load(const double* from) noexcept { return _mm256_loadu_pd(from); }
  static Real broadcast(double value) noexcept { return _mm256_set1_pd(value); }
  static Real sub(Real a, Real b) noexcept { return _mm256_sub_pd(a, b); }
  static Real mul(Real a, Real b) noexcept { return _mm256_mul_pd(a, b); }
  static Real div(Real a, Real b) noexcept { return _mm256_div_pd(a, b); }
  static Real multiplyAdd(Real a, Real b, Real c) noexcept { return _mm256_fmadd_pd(a, b, c); }
  static Bits bitsOf(Real a) noexcept { return _mm256_castpd_si256(a); }
  static Real realOf(Bits a) noexcept { return _mm256_castsi256_pd(a); }
  static Bits fractionEntry(Bits a) noexcept {
    // Masking with kExpTableSize - 1 keeps only the low bits, so for a power-of-two table size
    // every index stays inside the table.
    const __m256i index = _mm256_and_si256(a, _mm256_set1_epi64x(kExpTableSize - 1));
    // A scale of 8 makes each index count 64-bit entries.
    return _mm256_i64gather_epi64(reinterpret_cast<const long long*>(kExpFractions.data()), index,
                                  8);
  }
  static Bits shiftLeft(Bits a, int count) noexcept { return _mm256_slli_epi64(a, count); }
  static Bits addBits(Bits a, Bits b) noexcept { return _mm256_add_epi64(a, b); }
  // Clearing the sign bit through andnot with -0.0 gives the absolute value, since 256-bit AVX has
  // no double abs.
  static Real absolute(Real a) noexcept { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  static Real minimum(Real a, Real b) noexcept { return _mm256_min_pd(a, b); }
  static Real maximum(Real a, Real b) noexcept { return _mm256_max_pd(a, b); }
  static Mask lessEqual(Real a, Real b) noexcept { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static Mask both(Mask a, Mask b) noexcept { return _mm256_and_pd(a, b); }
  // movemask collects the four sign bits, and 0xF means the compare held in every lane.
  static bool all(Mask a) noexcept { return _mm256_movemask_pd(a) == 0xF; }
};

}  // namespace
}  // namespace nelvo::detail
