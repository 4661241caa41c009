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
#include "record_format.h"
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
  static Real sub(Real a, Real b) noexcept { return _mm512_sub_pd(a, b); }
  static Real mul(Real a, Real b) noexcept { return _mm512_mul_pd(a, b); }
  static Real div(Real a, Real b) noexcept { return _mm512_div_pd(a, b); }
  static Real multiplyAdd(Real a, Real b, Real c) noexcept { return _mm512_fmadd_pd(a, b, c); }
  static Bits bitsOf(Real a) noexcept { return _mm512_castpd_si512(a); }
  static Real realOf(Bits a) noexcept { return _mm512_castsi512_pd(a); }
  // The table's 16 entries in two registers (loaded once, out of the loops):
  // a permutation, which reads the low four bits alone, rather than a gather.
  static Bits fractionEntry(Bits a) noexcept {
    static_assert(kExpTableSize == 16);
    const std::uint64_t* const table = kExpFractions.data();
    return _mm512_permutex2var_epi64(_mm512_loadu_si512(table), a, _mm512_loadu_si512(table + 8));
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

// The 16 bytes of a layout in each 128-bit lane. (The zero-masking form with
// every lane kept: GCC 12 takes the plain one's undefined operand for one used
// uninitialized.)
__m512i inEachLane(const std::uint8_t (&bytes)[16]) noexcept {
  return _mm512_maskz_broadcast_i32x4(0xFFFF,
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

__m128i sixteenBytes(const char* first) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
}

}  // namespace

std::int64_t wideEnergyDigits(const char* text, std::int64_t count, const EnergyFieldLayout& layout,
                              std::uint64_t* digits) noexcept {
  constexpr std::size_t kFieldEnd = record::kEnergyLast;
  constexpr int kFirstLane = 1 << (16 - (record::kEnergyLast - record::kEnergyFirst + 1));
  const __m512i offset = inEachLane(layout.offset);
  const __m512i limit = inEachLane(layout.limit);
  const __m512i gather = inEachLane(layout.gather);
  const __mmask64 digitLanes = _mm512_movepi8_mask(inEachLane(layout.digitLanes));
  const __m128i firstLanes = _mm_set1_epi32(kFirstLane);
  const __m128i pastDigits = _mm_set1_epi32(static_cast<int>(layout.pastDigits));
  std::int64_t read = 0;
  for (; read + 4 <= count; read += 4) {
    const char* const first = text + read * record::kLength + kFieldEnd - 16;
    // (The lane of an insertion must be a constant.)
    __m512i bytes = _mm512_castsi128_si512(sixteenBytes(first));
    bytes = _mm512_inserti32x4(bytes, sixteenBytes(first + record::kLength), 1);
    bytes = _mm512_inserti32x4(bytes, sixteenBytes(first + 2 * record::kLength), 2);
    bytes = _mm512_inserti32x4(bytes, sixteenBytes(first + 3 * record::kLength), 3);
    // A space in a digit lane reads as a zero ('0' is ' ' plus 16).
    const __mmask64 spaces = _mm512_mask_cmpeq_epi8_mask(digitLanes, bytes, _mm512_set1_epi8(' '));
    const __m512i values = _mm512_sub_epi8(
        _mm512_mask_add_epi8(bytes, spaces, bytes, _mm512_set1_epi8('0' - ' ')), offset);
    // Each record's spaces in a 32-bit lane of their own, so that a carry stays
    // in it: they must be a run from the field's first lane, which adding that
    // lane's bit carries through alone, to a lane that holds no space and is not
    // past the last digit lane.
    const __m128i spaced = _mm_cvtepu16_epi32(_mm_cvtsi64_si128(static_cast<long long>(spaces)));
    const __m128i stray =
        _mm_and_si128(_mm_add_epi32(spaced, firstLanes), _mm_or_si128(spaced, pastDigits));
    if (_mm512_cmpgt_epu8_mask(values, limit) != 0 || !_mm_testz_si128(stray, stray)) break;
    const __m512i pairs =
        _mm512_maddubs_epi16(_mm512_shuffle_epi8(values, gather), _mm512_set1_epi16(0x010A));
    const __m512i fours = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00010064));
    const __m512i eights =
        _mm512_madd_epi16(_mm512_packus_epi32(fours, fours), _mm512_set1_epi32(0x00012710));
    // Each lane's integers are its low 64 bits.
    const __m512i gathered =
        _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 0, 0, 0, 0), eights);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(digits + read),
                        _mm512_castsi512_si256(gathered));
  }
  return read;
}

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
                                __builtin_cpu_supports("avx512bw") &&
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

std::int64_t wideEnergyDigits(const char*, std::int64_t, const EnergyFieldLayout&,
                              std::uint64_t*) noexcept {
  return 0;
}

}  // namespace nelvo::detail

#endif
