#pragma once

// The paired readers of two number fields of a record (or a catalogue's line)
// with 256-bit instructions: the 16 bytes that end with each field checked and
// turned into integers together, one field in each 128-bit half, and a batch's
// integers turned into numbers four at a time. Included after every other
// header (<immintrin.h>, <algorithm>, <bit>, fast_fields.h and
// decimal_to_double.h among them) by the builds for processors with AVX2 and
// fused multiply-add, so that only these functions take the instruction set;
// each such build has its own copy (an unnamed namespace).
namespace nelvo::detail {

namespace {

// The lanes of a field of `length` characters that ends the 16 bytes read.
constexpr unsigned fieldLanes(std::size_t length) {
  return 0xFFFFu & ~((1u << (16 - length)) - 1);
}

// How one 16-byte half is read when its bytes have the layout of the field last
// learnt there: what is subtracted from each byte and the largest difference that
// fits (as FieldLayout), then where the digits go. The gather puts a fixed-point
// field's digits, point left out, at the end of the 16 lanes; a scientific
// field's significand at the end of lanes 0-7 and its exponent at the end of
// lanes 8-15. Read as two 8-digit integers, the lanes then give the significand
// (high * 10^8 + low), or the significand (high) and the exponent (low).
struct HalfLayout {
  __m128i offset{};
  __m128i limit{};
  __m128i gather{};
  int scale = 0;  // the field's value is significand * 10^(scale +- exponent)
  bool negativeExponent = false;
};

// Sets the gather lanes ending at lane `last` to the lanes of `from`, in order.
inline void placeLanes(unsigned from, int last, std::uint8_t (&gather)[16]) {
  int to = last;
  for (int lane = 15; lane >= 0; --lane) {
    if (((from >> lane) & 1) != 0) gather[to--] = static_cast<std::uint8_t>(lane);
  }
}

// The digits after the point lane (none without a point: point == 0).
inline int digitsAfterPoint(unsigned digits, unsigned point) {
  return point == 0 ? 0 : std::popcount(digits & ~((point << 1) - 1));
}

inline void setLayout(__m128i bytes, unsigned field, const std::uint8_t (&gather)[16],
                      HalfLayout& layout) {
  const __m128i fieldMask = lanesOf(field);
  const __m128i digits = _mm_and_si128(classifyDigits(bytes), fieldMask);
  layout.offset = _mm_or_si128(_mm_and_si128(digits, _mm_set1_epi8('0')),
                               _mm_andnot_si128(digits, _mm_and_si128(bytes, fieldMask)));
  layout.limit = _mm_or_si128(_mm_and_si128(digits, _mm_set1_epi8(9)),
                              _mm_andnot_si128(fieldMask, _mm_set1_epi8(-1)));
  layout.gather = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gather));
}

// Learns a fixed-point field in the shapes of FixedPointFieldReader with at
// least one digit (a point alone is no number in Fortran's forms).
inline bool learnFixedPoint(__m128i bytes, unsigned field, HalfLayout& layout) {
  FixedPointShape shape;
  if (!fixedPointShape(bytes, field, shape) || shape.digits == 0) return false;
  std::uint8_t gather[16];
  std::fill_n(gather, 16, 0x80);
  placeLanes(shape.digits, 15, gather);
  setLayout(bytes, field, gather, layout);
  layout.scale = -digitsAfterPoint(shape.digits, shape.point);
  layout.negativeExponent = false;
  return true;
}

// Learns a scientific field in the shapes of ScientificFieldReader with at most
// 8 significand digits (two 8-digit integers hold significand and exponent),
// its exponent marked as form says.
inline bool learnScientific(const char* first, __m128i bytes, unsigned field, HalfLayout& layout,
                            ExponentForm form = ExponentForm::Letter) {
  ScientificShape shape;
  if (!scientificShape(first, bytes, field, shape, form) ||
      std::popcount(shape.significandDigits) > 8) {
    return false;
  }
  std::uint8_t gather[16];
  std::fill_n(gather, 16, 0x80);
  placeLanes(shape.significandDigits, 7, gather);
  placeLanes(((2u << shape.exponentLast) - 1) & ~((1u << shape.exponentFirst) - 1), 15, gather);
  setLayout(bytes, field, gather, layout);
  layout.scale = -digitsAfterPoint(shape.significandDigits, shape.point);
  layout.negativeExponent = shape.negative;
  return true;
}

// The powers of ten scientificFrom() multiplies by, as high + low parts.
constexpr int kLowestPower = -150;
constexpr int kHighestPower = 150;
struct ScientificPowers {
  double high[kHighestPower - kLowestPower + 1];
  double low[kHighestPower - kLowestPower + 1];
};

inline const ScientificPowers& scientificPowers() {
  static const ScientificPowers powers = [] {
    ScientificPowers made{};
    for (int e = kLowestPower; e <= kHighestPower; ++e) {
      const PowerOfTenParts parts = powerOfTenParts(e);
      made.high[e - kLowestPower] = parts.high;
      made.low[e - kLowestPower] = parts.low;
    }
    return made;
  }();
  return powers;
}

// The two 8-digit integers of a half's digit values laid out by a gather (see
// HalfLayout), as one 64-bit word: the first in the low half.
inline __m128i halfDigits(__m128i gathered) {
  const __m128i pairs = _mm_maddubs_epi16(gathered, _mm_set1_epi16(0x010A));          // 10, 1
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));            // 100, 1
  return _mm_madd_epi16(_mm_packus_epi32(fours, fours), _mm_set1_epi32(0x00012710));  // 10000, 1
}

// The two 8-digit integers of each 16-byte half's digit values laid out by a
// gather (see HalfLayout), each half's as one 64-bit word: the first in its low half.
struct HalvesDigits {
  std::uint64_t low;
  std::uint64_t high;
};

[[gnu::always_inline]] inline HalvesDigits halvesDigits(__m256i values, __m256i gather) noexcept {
  const __m256i digits = _mm256_shuffle_epi8(values, gather);
  const __m256i pairs = _mm256_maddubs_epi16(digits, _mm256_set1_epi16(0x010A));  // 10, 1
  const __m256i fours = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));  // 100, 1
  const __m256i eights = _mm256_madd_epi16(_mm256_packus_epi32(fours, fours),
                                           _mm256_set1_epi32(0x00012710));  // 10000, 1
  return {static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm256_castsi256_si128(eights))),
          static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm256_extracti128_si256(eights, 1)))};
}

// The fixed-point numbers of four records' digits (two 8-digit integers each,
// see HalfLayout) over divisors. The halves' integers as doubles are exact, and
// so are the first times 10^8 and the sum: a field of fewer than 16 digits has
// fewer than 8 in its first integer. So each result is the one a division of
// the whole integer gives (wavenumberFrom()).
[[gnu::always_inline]] inline __m256d fixedPointLanes(const std::uint64_t* digits,
                                                      __m256d divisors) noexcept {
  const __m256i halves =
      _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(digits)),
                                  _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
  const __m256d first = _mm256_cvtepi32_pd(_mm256_castsi256_si128(halves));
  const __m256d last = _mm256_cvtepi32_pd(_mm256_extracti128_si256(halves, 1));
  const __m256d joined = _mm256_add_pd(_mm256_mul_pd(first, _mm256_set1_pd(1e8)), last);
  return _mm256_div_pd(joined, divisors);
}

// fixedPointLanes() of the first count records' digits; the digits up to the
// next multiple of four are read.
inline void fixedPointFrom(const std::uint64_t* digits, std::int64_t count, double divisor,
                           double* numbers) noexcept {
  const __m256d divisors = _mm256_set1_pd(divisor);
  for (std::int64_t i = 0; i < count; i += 4) {
    _mm256_storeu_pd(numbers + i, fixedPointLanes(digits + i, divisors));
  }
}

// A record's two fields as read from their layouts: each two 8-digit integers
// (see HalfLayout).
struct FieldDigits {
  std::uint64_t wavenumber;
  std::uint64_t value;
};

// Reads the wavenumber and one value of each record together, at the columns
// Columns gives:
//   kWavenumberEnd, kValueEnd: the offset of the byte after each field from the
//     record's start (the 16 bytes before it must be readable);
//   kWavenumberLength, kValueLength: the fields' characters;
//   kScientific: whether the value is in the shapes of ScientificFieldReader,
//     with exponents as kExponents marks them (else it is fixed-point).
// Keeps the layouts last learnt, so one object serves one run on one thread.
template <typename Columns>
class PairedFieldReaders {
 public:
  PairedFieldReaders() {
    // Start from the layouts of "0" and "0E0", so that no check is needed for a first layout.
    char zero[16];
    std::fill_n(zero, 16, ' ');
    zero[15] = '0';
    learnFixedPoint(loadHalf(zero), kWavenumberLanes, wavenumber_);
    if constexpr (kScientific) {
      zero[13] = '0';
      zero[14] = 'E';
      learnScientific(zero, loadHalf(zero), kValueLanes, value_);
    } else {
      learnFixedPoint(loadHalf(zero), kValueLanes, value_);
    }
    combineLayouts();
  }

  // Both fields' digits of a record in the layouts last learnt: false, with
  // nothing set, when either field has another layout.
  [[gnu::always_inline]] bool knownLayoutDigits(const char* record,
                                                FieldDigits& digits) const noexcept {
    const __m256i values = _mm256_sub_epi8(loadPair(record), offset_);
    if (fitsOf(values) != 0xFFFFFFFFu) return false;
    digits = digitsOf(values);
    return true;
  }

  // The wavenumber whose digits knownLayoutDigits() gave.
  [[gnu::always_inline]] double wavenumberFrom(std::uint64_t digits) const noexcept {
    // Fewer than 16 digits and a power of ten up to 10^12: both operands of the
    // division are exact doubles, so it rounds correctly.
    return static_cast<double>(joinedHalves(digits)) / wavenumberDivisor_;
  }

  // The value whose digits knownLayoutDigits() gave; false when the fast method
  // cannot decide it (the general reader then does).
  [[gnu::always_inline]] bool valueFrom(std::uint64_t digits, double& value) const noexcept {
    if constexpr (kScientific) {
      const auto significand = digits & 0xFFFFFFFFu;
      const auto exponent = static_cast<int>(digits >> 32);
      // The product method alone: its time does not depend on the exponent, and the
      // division it saves for small exponents would cost a mispredicted branch.
      return decimalToDoubleByProduct(
          significand, value_.scale + (value_.negativeExponent ? -exponent : exponent), value);
    } else {
      value = static_cast<double>(joinedHalves(digits)) / valueDivisor_;
      return true;
    }
  }

  // wavenumberFrom() and valueFrom() for the first `count` of many records'
  // digits, four at a time where they are fixed-point (the digits up to the next
  // multiple of four are read, and must be set).
  void wavenumbersFrom(const std::uint64_t* digits, std::int64_t count,
                       double* wavenumbers) const noexcept {
    fixedPointFrom(digits, count, wavenumberDivisor_, wavenumbers);
  }
  void valuesFrom(const std::uint64_t* digits, std::int64_t count, double* values,
                  bool* known) const noexcept {
    if constexpr (kScientific) {
      for (std::int64_t i = 0; i < count; i += 4) {
        const unsigned decided = scientificFrom(digits + i, values + i);
        for (std::int64_t k = i; k < i + 4 && k < count; ++k) {
          known[k] = ((decided >> (k - i)) & 1) != 0 || valueFrom(digits[k], values[k]);
        }
      }
    } else {
      fixedPointFrom(digits, count, valueDivisor_, values);
      std::fill_n(known, count, true);
    }
  }

  // The one-record reads of the scan's loop, learning a field's layout where it
  // has changed.
  [[gnu::always_inline]] bool wavenumber(const char* record, double& nu) noexcept {
    const __m256i bytes = loadPair(record);
    __m256i values = _mm256_sub_epi8(bytes, offset_);
    unsigned fits = fitsOf(values);
    if (fits != 0xFFFFFFFFu) [[unlikely]] {
      fits = learn(record, bytes);
      values = _mm256_sub_epi8(bytes, offset_);
    }
    const FieldDigits digits = digitsOf(values);
    valueDigits_ = digits.value;
    valueFits_ = (fits >> 16) == 0xFFFFu;
    if ((fits & 0xFFFFu) != 0xFFFFu) return false;
    nu = wavenumberFrom(digits.wavenumber);
    return true;
  }

  [[gnu::always_inline]] bool value(const char*, double& value) noexcept {
    return valueFits_ && valueFrom(valueDigits_, value);
  }

  // Learns the layouts of a record whose fields knownLayoutDigits() did not
  // read, where they are in shapes read fast.
  void learn(const char* record) { learn(record, loadPair(record)); }

 private:
  static constexpr bool kScientific = Columns::kScientific;
  static constexpr std::size_t kWavenumberEnd = Columns::kWavenumberEnd;
  static constexpr std::size_t kValueEnd = Columns::kValueEnd;
  static constexpr unsigned kWavenumberLanes = fieldLanes(Columns::kWavenumberLength);
  static constexpr unsigned kValueLanes = fieldLanes(Columns::kValueLength);

  static __m256i pair(__m128i low, __m128i high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
  }

  static __m128i loadHalf(const char* first) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
  }

  // The 16 bytes that end with the wavenumber, and the 16 that end with the value.
  static __m256i loadPair(const char* record) {
    return pair(loadHalf(record + kWavenumberEnd - 16), loadHalf(record + kValueEnd - 16));
  }

  FieldDigits digitsOf(__m256i values) const {
    const HalvesDigits digits = halvesDigits(values, gather_);
    return {digits.low, digits.high};
  }

  // Four scientific values from their digits (significand, exponent) at once, as
  // significand * 10^e with 10^e held as high + low (powerOfTenParts): p, the
  // rounded product with high, and c, the rounded rest (what p lost, exact by a
  // fused multiply-add, plus significand * low), add up to the exact value to
  // within about 2^-104 of it. So r = p + c rounds the exact value as it rounds
  // p + c unless p + c lies that close to a half-way point between doubles:
  // t = (p + c) - r, exact, tells how far it lies. Returns which lanes are
  // decided (bit k for lane k); the others are left to valueFrom().
  unsigned scientificFrom(const std::uint64_t* digits, double* values) const noexcept {
    const ScientificPowers& powers = scientificPowers();
    const __m256i both =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(digits)),
                                    _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    const __m128i significands = _mm256_castsi256_si128(both);
    const __m128i exponentDigits = _mm256_extracti128_si256(both, 1);
    const __m128i scale = _mm_set1_epi32(value_.scale);
    const __m128i exponents = value_.negativeExponent ? _mm_sub_epi32(scale, exponentDigits)
                                                      : _mm_add_epi32(scale, exponentDigits);
    // Lanes with a power outside the table read its first entry and are not decided.
    __m128i index = _mm_sub_epi32(exponents, _mm_set1_epi32(kLowestPower));
    const __m128i inTable =
        _mm_cmpeq_epi32(_mm_min_epu32(index, _mm_set1_epi32(kHighestPower - kLowestPower)), index);
    index = _mm_and_si128(index, inTable);
    // The masked gather, from zeros: the plain one starts from an undefined register.
    const __m256d every = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const __m256d high =
        _mm256_mask_i32gather_pd(_mm256_setzero_pd(), powers.high, index, every, 8);
    const __m256d low = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), powers.low, index, every, 8);

    const __m256d significand = _mm256_cvtepi32_pd(significands);
    const __m256d p = _mm256_mul_pd(significand, high);
    const __m256d c = _mm256_fmadd_pd(significand, low, _mm256_fmsub_pd(significand, high, p));
    const __m256d r = _mm256_add_pd(p, c);
    const __m256d t = _mm256_sub_pd(c, _mm256_sub_pd(r, p));

    // Half a unit in the last place of r: its exponent field less 53. Decided where |t|
    // stays below it by a margin far above 2^-104, r is normal and not a power of two
    // (whose lower neighbour is nearer), and significand is not 0.
    const __m256i bits = _mm256_castpd_si256(r);
    const __m256i exponentField = _mm256_and_si256(bits, _mm256_set1_epi64x(0x7FF0000000000000));
    const __m256d halfUnit = _mm256_castsi256_pd(
        _mm256_sub_epi64(exponentField, _mm256_set1_epi64x(std::int64_t{53} << 52)));
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), t);
    const __m256d nearHalf = _mm256_mul_pd(halfUnit, _mm256_set1_pd(1.0 - 0x1p-40));
    __m256i decided = _mm256_castpd_si256(_mm256_cmp_pd(magnitude, nearHalf, _CMP_LT_OQ));
    decided = _mm256_and_si256(
        decided, _mm256_cmpgt_epi64(exponentField, _mm256_set1_epi64x(std::int64_t{53} << 52)));
    decided = _mm256_andnot_si256(
        _mm256_cmpeq_epi64(exponentField, _mm256_set1_epi64x(0x7FF0000000000000)), decided);
    decided = _mm256_andnot_si256(
        _mm256_cmpeq_epi64(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000FFFFFFFFFFFFF)),
                           _mm256_setzero_si256()),
        decided);
    decided = _mm256_and_si256(decided, _mm256_cvtepi32_epi64(inTable));
    _mm256_storeu_pd(values, r);
    return static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(decided)));
  }

  // The 16 digits of a half as one integer: its first eight (the low word) times 10^8
  // plus its last eight.
  static std::uint64_t joinedHalves(std::uint64_t halves) {
    return (halves & 0xFFFFFFFFu) * 100000000u + (halves >> 32);
  }

  unsigned fitsOf(__m256i values) const {
    const __m256i fits = _mm256_cmpeq_epi8(_mm256_max_epu8(values, limit_), limit_);
    return static_cast<unsigned>(_mm256_movemask_epi8(fits));
  }

  // Learns the layout of each half that does not fit; returns which lanes fit
  // now (a half in a shape that is not read fast still does not).
  [[gnu::noinline]] unsigned learn(const char* record, __m256i bytes) {
    const unsigned fits = fitsOf(_mm256_sub_epi8(bytes, offset_));
    if ((fits & 0xFFFFu) != 0xFFFFu) {
      learnFixedPoint(_mm256_castsi256_si128(bytes), kWavenumberLanes, wavenumber_);
    }
    if ((fits >> 16) != 0xFFFFu) {
      const __m128i half = _mm256_extracti128_si256(bytes, 1);
      if constexpr (kScientific) {
        learnScientific(record + kValueEnd - 16, half, kValueLanes, value_, Columns::kExponents);
      } else {
        learnFixedPoint(half, kValueLanes, value_);
      }
    }
    combineLayouts();
    return fitsOf(_mm256_sub_epi8(bytes, offset_));
  }

  void combineLayouts() {
    offset_ = pair(wavenumber_.offset, value_.offset);
    limit_ = pair(wavenumber_.limit, value_.limit);
    gather_ = pair(wavenumber_.gather, value_.gather);
    wavenumberDivisor_ = kExactPowersOfTen[-wavenumber_.scale];
    valueDivisor_ = kExactPowersOfTen[-value_.scale];
  }

  HalfLayout wavenumber_;
  HalfLayout value_;
  __m256i offset_;
  __m256i limit_;
  __m256i gather_;
  double wavenumberDivisor_ = 1.0;
  double valueDivisor_ = 1.0;
  std::uint64_t valueDigits_ = 0;
  bool valueFits_ = false;
};

}  // namespace

}  // namespace nelvo::detail
