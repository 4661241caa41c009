#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "decimal_to_double.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

// Readers of a record's number fields in their common shapes, with SIMD over the
// 16 bytes that end with the field. Each gives the value the general reader
// (tryReadFloat, tryReadInteger) gives for the same text, or returns false for
// any other shape (signs, tabs, more than one exponent, values far outside the
// usual range, ...); the caller then reads the field with the general reader,
// which decides the value or the error. Off x86-64 they always return false.
namespace nelvo {

#if defined(__SSE2__) && defined(__x86_64__)
inline constexpr bool kFastFieldReaders = true;

namespace detail {

// Bit i of each mask is set when byte i of the 16 has that class.
struct ByteClasses {
  unsigned space;
  unsigned digit;
  unsigned point;
  __m128i digitLanes;  // 0xFF in the lanes holding '0'..'9'
};

// 0xFF in the lanes holding '0'..'9'.
inline __m128i classifyDigits(__m128i bytes) noexcept {
  // '0'..'9' moved to -128..-119, the only bytes below -118 as signed values.
  const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(128 - '0')));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(-118));
}

inline ByteClasses classifyBytes(__m128i bytes) noexcept {
  const __m128i digits = classifyDigits(bytes);
  return {static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))),
          static_cast<unsigned>(_mm_movemask_epi8(digits)),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')))),
          digits};
}

// 0xFF in the lanes whose bit is set in mask.
inline __m128i lanesOf(unsigned mask) noexcept {
  // The low byte of mask into lanes 0..7, the high byte into lanes 8..15, then one bit each.
  __m128i spread = _mm_cvtsi32_si128(static_cast<int>(mask));
  spread = _mm_unpacklo_epi8(spread, spread);
  spread = _mm_unpacklo_epi16(spread, spread);
  spread = _mm_unpacklo_epi32(spread, spread);
  const __m128i bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  return _mm_cmpeq_epi8(_mm_and_si128(spread, bits), bits);
}

// True when the set bits of mask are one run (mask != 0).
inline bool isOneRun(unsigned mask) noexcept {
  const unsigned run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0;
}

// The 16 lanes of digit values 0..9 read as one decimal integer, lane 0 first.
inline std::uint64_t lanesAsInteger(__m128i digits) noexcept {
  const __m128i evens = _mm_and_si128(digits, _mm_set1_epi16(0x00FF));
  const __m128i odds = _mm_srli_epi16(digits, 8);
  const __m128i pairs = _mm_add_epi16(_mm_mullo_epi16(evens, _mm_set1_epi16(10)), odds);
  const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));  // 100, 1
  const __m128i octets =
      _mm_madd_epi16(_mm_packs_epi32(quads, quads), _mm_set1_epi32(0x00012710));  // 10000, 1
  const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(octets));
  return (both & 0xFFFFFFFFu) * 100000000u + (both >> 32);
}

// The layout of a field read in a fast shape: everything but the digits'
// values. A field with the same layout has the same shape, so its reading needs
// no checks.
struct FieldLayout {
  unsigned digits = ~0u;  // the field's digit lanes; ~0u until a layout is learnt
  __m128i shape{};        // the bytes with the digit lanes zeroed
  __m128i significand{};  // 0xFF in the lanes of the significand's digits
  __m128i beforePoint{};  // 0xFF in the lanes up to the decimal point, 0 without a point
  int scale = 0;          // exponent of the significand read from the lanes
  int exponentFirst = 0;  // scientific fields: the exponent's digit lanes
  int exponentLast = -1;
  bool negative = false;  // scientific fields: a '-' before the exponent
};

// True when bytes has the learnt layout within the lanes of fieldMask.
inline bool hasLayout(const FieldLayout& layout, __m128i bytes, unsigned fieldMask) noexcept {
  const __m128i digitLanes = classifyDigits(bytes);
  const auto same = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_andnot_si128(digitLanes, bytes), layout.shape)));
  const auto digits = static_cast<unsigned>(_mm_movemask_epi8(digitLanes));
  return ((same & fieldMask) | ((digits & fieldMask) << 16)) == (fieldMask | (layout.digits << 16));
}

// The significand of a field with the layout's shape.
inline std::uint64_t significandOf(const FieldLayout& layout, __m128i bytes) noexcept {
  __m128i digits = _mm_and_si128(_mm_sub_epi8(bytes, _mm_set1_epi8('0')), layout.significand);
  // The digits before the point move one lane on, over the point.
  digits = _mm_or_si128(_mm_and_si128(layout.beforePoint, _mm_slli_si128(digits, 1)),
                        _mm_andnot_si128(layout.beforePoint, digits));
  return lanesAsInteger(digits);
}

// Lanes of the significand's digits (mask significandLanes, point at lane
// point or none: point < 0, last digit at lane last) into layout.
inline void learnSignificand(FieldLayout& layout, __m128i bytes, unsigned significandLanes,
                             int point, int last) noexcept {
  const __m128i digitLanes = classifyDigits(bytes);
  layout.shape = _mm_andnot_si128(digitLanes, bytes);
  layout.significand = _mm_and_si128(digitLanes, lanesOf(significandLanes));
  layout.beforePoint = point >= 0 ? lanesOf((2u << point) - 1) : _mm_setzero_si128();
  layout.scale = point >= 0 ? point - 15 : last - 15;
}

}  // namespace detail

// Reads the field of kFieldLength (<= 15) characters that ends just before fieldEnd,
// untrimmed, in the shape: spaces, digits with at most one '.', spaces. The 16
// bytes before fieldEnd must be readable. Remembers the last layout read, so a
// reader serves one field of a run of records on one thread.
template <int kFieldLength>
class FixedPointFieldReader {
 public:
  static constexpr std::size_t kLength = kFieldLength;

  [[gnu::always_inline]] bool read(const char* fieldEnd, double& value) noexcept {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fieldEnd - 16));
    if (!detail::hasLayout(layout_, bytes, kField) && !learn(bytes)) return false;
    return decimalToDouble(detail::significandOf(layout_, bytes), layout_.scale, value);
  }

 private:
  static_assert(kFieldLength >= 1 && kFieldLength <= 15);
  static constexpr unsigned kField = 0xFFFFu & ~((1u << (16 - kFieldLength)) - 1);

  bool learn(__m128i bytes) noexcept {
    const detail::ByteClasses classes = detail::classifyBytes(bytes);
    const unsigned number = kField & ~classes.space;
    const unsigned digit = classes.digit & kField;
    const unsigned point = classes.point & kField;
    if (number == 0 || (digit | point) != number || (point & (point - 1)) != 0 ||
        !detail::isOneRun(number)) {
      return false;
    }
    layout_.digits = digit;
    detail::learnSignificand(layout_, bytes, digit, point != 0 ? std::countr_zero(point) : -1,
                             31 - std::countl_zero(number));
    return true;
  }

  detail::FieldLayout layout_;
};

// Reads the field of kFieldLength (<= 15) characters that ends just before fieldEnd,
// trimmed, in the shape: spaces, digits with at most one '.' (at least one
// digit), 'E' or 'e', an optional sign, one to three digits, spaces. The 16 bytes
// before fieldEnd must be readable. Remembers the last layout read, as above.
template <int kFieldLength>
class ScientificFieldReader {
 public:
  static constexpr std::size_t kLength = kFieldLength;

  [[gnu::always_inline]] bool read(const char* fieldEnd, double& value) noexcept {
    const char* const first = fieldEnd - 16;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
    if (!detail::hasLayout(layout_, bytes, kField) && !learn(first, bytes)) return false;
    int exponent = 0;
    for (int lane = layout_.exponentFirst; lane <= layout_.exponentLast; ++lane) {
      exponent = exponent * 10 + (first[lane] - '0');
    }
    return decimalToDouble(detail::significandOf(layout_, bytes),
                           layout_.scale + (layout_.negative ? -exponent : exponent), value);
  }

 private:
  static_assert(kFieldLength >= 1 && kFieldLength <= 15);
  static constexpr unsigned kField = 0xFFFFu & ~((1u << (16 - kFieldLength)) - 1);

  bool learn(const char* first, __m128i bytes) noexcept {
    const detail::ByteClasses classes = detail::classifyBytes(bytes);
    const auto maskOf = [&](char c) {
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))) &
             kField;
    };
    const unsigned number = kField & ~classes.space;
    const unsigned letter = maskOf('E') | maskOf('e');
    if (number == 0 || letter == 0 || (letter & (letter - 1)) != 0 || !detail::isOneRun(number)) {
      return false;
    }
    const int letterLane = std::countr_zero(letter);
    const unsigned mantissa = number & (letter - 1);
    const unsigned point = classes.point & kField;
    const unsigned digit = classes.digit & kField;
    if ((mantissa & digit) == 0 || (mantissa & ~(digit | point)) != 0 || (point & ~mantissa) != 0 ||
        (point & (point - 1)) != 0) {
      return false;
    }

    // The exponent: an optional sign right after the letter, then 1..3 digits to the number's end.
    const int last = 31 - std::countl_zero(number);
    int lane = letterLane + 1;
    bool negative = false;
    if (lane <= last && (first[lane] == '-' || first[lane] == '+')) {
      negative = first[lane] == '-';
      ++lane;
    }
    if (lane > last || last - lane > 2) return false;
    for (int i = lane; i <= last; ++i) {
      if (((digit >> i) & 1) == 0) return false;
    }

    layout_.digits = digit;
    layout_.exponentFirst = lane;
    layout_.exponentLast = last;
    layout_.negative = negative;
    detail::learnSignificand(layout_, bytes, digit & mantissa,
                             point != 0 ? std::countr_zero(point) : -1, letterLane - 1);
    return true;
  }

  detail::FieldLayout layout_;
};

#else
inline constexpr bool kFastFieldReaders = false;

template <int kFieldLength>
class FixedPointFieldReader {
 public:
  static constexpr std::size_t kLength = kFieldLength;
  bool read(const char*, double&) noexcept { return false; }
};

template <int kFieldLength>
class ScientificFieldReader {
 public:
  static constexpr std::size_t kLength = kFieldLength;
  bool read(const char*, double&) noexcept { return false; }
};

#endif

// Positions first..first+2 of a record in the shape: one digit, then two
// characters of code 32 or below (the molecule number and the line end).
inline bool tryReadDigitBeforeLineEnd(const char* first, int& value) noexcept {
  const auto digit = static_cast<unsigned char>(first[0] - '0');
  if (digit > 9 || static_cast<unsigned char>(first[1]) > 32 ||
      static_cast<unsigned char>(first[2]) > 32) {
    return false;
  }
  value = digit;
  return true;
}

}  // namespace nelvo
