// The temperature's factors of a batch's lines eight at a time, for processors
// with 512-bit instructions: the same steps as the four-lane build
// (exponential_steps.h), so every factor is bit for bit the one-line one.
// Built for such processors function by function and chosen at run time.
#include <bit>
#include <cstdint>
#include <limits>

#include "batch_line_factors.h"
#include "exponentials.h"
#include "paired_build.h"
#include "temperature_scaling.h"

#if NELVO_PAIRED_FIELD_READERS
NELVO_WIDE_BUILD_BEGIN
// After every other header: only these functions take the instruction set.
#include "exponential_steps.h"

namespace nelvo::detail {

namespace {

struct EightLaneArithmetic {
  using Real = __m512d;
  using Bits = __m512i;
  using Mask = __mmask8;
  static constexpr int kLanes = 8;
  static void store(double* to, Real a) noexcept { _mm512_storeu_pd(to, a); }
  static Real load(const double* from) noexcept { return _mm512_loadu_pd(from); }
  static Real broadcast(double value) noexcept { return _mm512_set1_pd(value); }
  static Real add(Real a, Real b) noexcept { return _mm512_add_pd(a, b); }
  static Real sub(Real a, Real b) noexcept { return _mm512_sub_pd(a, b); }
  static Real mul(Real a, Real b) noexcept { return _mm512_mul_pd(a, b); }
  static Real div(Real a, Real b) noexcept { return _mm512_div_pd(a, b); }
  static Real multiplyAdd(Real a, Real b, Real c) noexcept { return _mm512_fmadd_pd(a, b, c); }
  static Bits bitsOf(Real a) noexcept { return _mm512_castpd_si512(a); }
  static Real realOf(Bits a) noexcept { return _mm512_castsi512_pd(a); }
  static Bits tableEntry(const std::uint64_t* table, Bits index) noexcept {
    return _mm512_i64gather_epi64(index, table, 8);
  }
  static Bits lowBits(Bits a, std::uint64_t mask) noexcept {
    return _mm512_and_si512(a, _mm512_set1_epi64(static_cast<long long>(mask)));
  }
  static Bits shiftLeft(Bits a, int count) noexcept {
    return _mm512_slli_epi64(a, static_cast<unsigned>(count));
  }
  static Bits addBits(Bits a, Bits b) noexcept { return _mm512_add_epi64(a, b); }
  static Real absolute(Real a) noexcept { return _mm512_abs_pd(a); }
  static Real minimum(Real a, Real b) noexcept { return _mm512_min_pd(a, b); }
  static Real maximum(Real a, Real b) noexcept { return _mm512_max_pd(a, b); }
  static Mask lessEqual(Real a, Real b) noexcept { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
  static Mask both(Mask a, Mask b) noexcept { return static_cast<Mask>(a & b); }
  static bool all(Mask a) noexcept { return a == 0xFF; }
};

// The fixed-point numbers of eight lines' energy digits (two 8-digit integers
// each) over a power of ten, each bit for bit as fixedPointLanes() gives it:
// the halves as doubles, the first times 10^8 plus the last, over the divisor.
// The quotient is the correctly rounded one, taken without a division (which
// would bound the whole loop): the product with the reciprocal is within an
// ulp of it, and one step with the remainder (exact, as a fused multiply-add)
// rounds it correctly (Markstein's theorem, the reciprocal being correctly
// rounded).
[[gnu::always_inline]] inline __m512d fixedPointOfEight(const std::uint64_t* digits,
                                                        __m512d divisors,
                                                        __m512d reciprocals) noexcept {
  const __m512i both = _mm512_loadu_si512(digits);
  const __m512d first = _mm512_cvtepi32_pd(_mm512_cvtepi64_epi32(both));
  const __m512d last = _mm512_cvtepi32_pd(_mm512_cvtepi64_epi32(_mm512_srli_epi64(both, 32)));
  const __m512d joined = _mm512_add_pd(_mm512_mul_pd(first, _mm512_set1_pd(1e8)), last);
  const __m512d product = _mm512_mul_pd(joined, reciprocals);
  const __m512d remainder = _mm512_fnmadd_pd(product, divisors, joined);
  return _mm512_fmadd_pd(remainder, reciprocals, product);
}

}  // namespace

void wideLineFactors(const TemperatureScaling& scaling, const double* wavenumbers,
                     const std::uint64_t* energyDigits, double energyDivisor, std::int64_t count,
                     double* factors) noexcept {
  const __m512d divisors = _mm512_set1_pd(energyDivisor);
  const __m512d reciprocals = _mm512_set1_pd(1.0 / energyDivisor);
  for (std::int64_t i = 0; i < count; i += EightLaneArithmetic::kLanes) {
    _mm512_storeu_pd(factors + i,
                     lineFactorLanes<EightLaneArithmetic>(
                         scaling, fixedPointOfEight(energyDigits + i, divisors, reciprocals),
                         _mm512_loadu_pd(wavenumbers + i)));
  }
}

}  // namespace nelvo::detail

NELVO_WIDE_BUILD_END

namespace nelvo::detail {

bool wideLineFactorsAvailable() noexcept {
  static const bool available = __builtin_cpu_supports("avx512f") &&
                                __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return available;
}

}  // namespace nelvo::detail

#else

namespace nelvo::detail {

bool wideLineFactorsAvailable() noexcept {
  return false;
}

void wideLineFactors(const TemperatureScaling&, const double*, const std::uint64_t*, double,
                     std::int64_t, double*) noexcept {}

}  // namespace nelvo::detail

#endif
