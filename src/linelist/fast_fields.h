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

// The exponent markers a scientific field may have: 'E' or 'e' alone (the
// reduced list's numbers), or Fortran's forms, where an exponent of three digits
// drops its letter ("2.700-164"), with or without 'D' and 'd' as letters too.
enum class ExponentForm {
  Letter,
  Fortran,
  FortranWithD,
};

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

// The layout of a field read in a fast shape: every byte but the digits'
// values. A field with the same layout has the same shape, so reading it needs no
// checks.
struct FieldLayout {
  // Per lane, what is subtracted from the byte ('0' in the field's digit lanes, the
  // byte itself in its other lanes, 0 outside it) and the largest difference that
  // fits the layout (9, 0 and 255).
  __m128i offset;
  __m128i limit;
  __m128i significand;  // 0xFF in the lanes of the significand's digits
  __m128i beforePoint;  // 0xFF in the lanes up to the decimal point; none without a point
  int scale;            // the significand read from the lanes times 10^scale is the value
  // Scientific fields: the exponent's first digit lane, its digit count and sign.
  int exponentFirst;
  int exponentDigits;
  bool negative;
};

// True when bytes has the layout; values are then the digits' values in the
// digit lanes and 0 in the field's other lanes.
inline bool matchLayout(const FieldLayout& layout, __m128i bytes, __m128i& values) noexcept {
  values = _mm_sub_epi8(bytes, layout.offset);
  const __m128i fits = _mm_cmpeq_epi8(_mm_max_epu8(values, layout.limit), layout.limit);
  return _mm_movemask_epi8(fits) == 0xFFFF;
}

// The significand of a field with the layout, from its values.
inline std::uint64_t significandOf(const FieldLayout& layout, __m128i values) noexcept {
  __m128i digits = _mm_and_si128(values, layout.significand);
  // The digits before the point move one lane on, over the point.
  digits = _mm_or_si128(_mm_and_si128(layout.beforePoint, _mm_slli_si128(digits, 1)),
                        _mm_andnot_si128(layout.beforePoint, digits));
  return lanesAsInteger(digits);
}

// The layout of bytes whose lanes fieldLanes hold a field in a fast shape: the
// significand's digits in significandLanes, its point at lane point (none: -1),
// its last digit at lane last.
inline FieldLayout layoutOf(__m128i bytes, unsigned fieldLanes, unsigned significandLanes,
                            int point, int last) noexcept {
  const __m128i field = lanesOf(fieldLanes);
  const __m128i digits = _mm_and_si128(classifyDigits(bytes), field);
  FieldLayout layout{};
  layout.offset = _mm_or_si128(_mm_and_si128(digits, _mm_set1_epi8('0')),
                               _mm_andnot_si128(digits, _mm_and_si128(bytes, field)));
  layout.limit = _mm_or_si128(_mm_and_si128(digits, _mm_set1_epi8(9)),
                              _mm_andnot_si128(field, _mm_set1_epi8(-1)));
  layout.significand = lanesOf(significandLanes);
  layout.beforePoint = point >= 0 ? lanesOf((2u << point) - 1) : _mm_setzero_si128();
  layout.scale = point >= 0 ? point - 15 : last - 15;
  return layout;
}

// The lanes of a fixed-point field's parts, in the shape: spaces, digits with at
// most one '.', spaces. False for any other shape.
struct FixedPointShape {
  unsigned digits;
  unsigned point;  // 0 without a point
  int last;        // the number's last lane
};

inline bool fixedPointShape(__m128i bytes, unsigned field, FixedPointShape& shape) noexcept {
  const ByteClasses classes = classifyBytes(bytes);
  const unsigned number = field & ~classes.space;
  const unsigned digit = classes.digit & field;
  const unsigned point = classes.point & field;
  if (number == 0 || (digit | point) != number || (point & (point - 1)) != 0 || !isOneRun(number)) {
    return false;
  }
  shape = {digit, point, 31 - std::countl_zero(number)};
  return true;
}

// The lanes of a scientific field's parts, in the shape: spaces, digits with at
// most one '.' (at least one digit), the exponent's marker, one to three digits,
// spaces. The marker is a letter of the form with an optional sign, or, in the
// Fortran forms, a sign alone. False for any other shape.
struct ScientificShape {
  unsigned significandDigits;
  unsigned point;  // 0 without a point
  int letter;      // the lane of the exponent's marker (its letter, or its sign alone)
  int exponentFirst;
  int exponentLast;
  bool negative;  // the exponent's sign
};

inline bool scientificShape(const char* first, __m128i bytes, unsigned field,
                            ScientificShape& shape,
                            ExponentForm form = ExponentForm::Letter) noexcept {
  const ByteClasses classes = classifyBytes(bytes);
  const auto maskOf = [&](char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))) &
           field;
  };
  const unsigned number = field & ~classes.space;
  if (number == 0 || !isOneRun(number)) return false;
  unsigned letter = maskOf('E') | maskOf('e');
  if (form == ExponentForm::FortranWithD) letter |= maskOf('D') | maskOf('d');
  const bool signAlone = letter == 0 && form != ExponentForm::Letter;
  // A sign alone marks the exponent when it follows the number's first lane.
  if (signAlone) letter = (maskOf('+') | maskOf('-')) & (number & (number - 1));
  if (letter == 0 || (letter & (letter - 1)) != 0) return false;
  const unsigned mantissa = number & (letter - 1);
  const unsigned point = classes.point & field;
  const unsigned digit = classes.digit & field;
  if ((mantissa & digit) == 0 || (mantissa & ~(digit | point)) != 0 || (point & ~mantissa) != 0 ||
      (point & (point - 1)) != 0) {
    return false;
  }
  const int last = 31 - std::countl_zero(number);
  const int marker = std::countr_zero(letter);
  int lane = marker + 1;
  bool negative = false;
  if (signAlone) {
    negative = first[marker] == '-';
  } else if (lane <= last && (first[lane] == '-' || first[lane] == '+')) {
    negative = first[lane] == '-';
    ++lane;
  }
  if (lane > last || last - lane > 2) return false;
  const unsigned exponent = ((2u << last) - 1) & ~((1u << lane) - 1);
  if ((exponent & ~digit) != 0) return false;
  shape = {mantissa & digit, point, marker, lane, last, negative};
  return true;
}

inline __m128i load16(const char* first) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
}

}  // namespace detail

// Reads the field of kFieldLength (<= 15) characters that ends just before
// fieldEnd, untrimmed, in the shape: spaces, digits with at most one '.', spaces.
// The 16 bytes before fieldEnd must be readable. Remembers the last layout read,
// so a reader serves one field of a run of records on one thread.
template <int kFieldLength>
class FixedPointFieldReader {
 public:
  static constexpr std::size_t kLength = kFieldLength;

  FixedPointFieldReader() noexcept {
    // Start from the layout of "0", so that no check is needed for a first layout.
    char zero[16];
    for (char& c : zero) c = ' ';
    zero[15] = '0';
    __m128i values;
    learn(detail::load16(zero), values);
  }

  [[gnu::always_inline]] bool read(const char* fieldEnd, double& value) noexcept {
    return readLoaded(detail::load16(fieldEnd - 16), value);
  }

  // read() of the 16 bytes that end with the field, already loaded.
  [[gnu::always_inline]] bool readLoaded(__m128i bytes, double& value) noexcept {
    __m128i values;
    if (!detail::matchLayout(layout_, bytes, values) && !learn(bytes, values)) return false;
    // Fewer than 16 digits and a point at most 15 lanes from the end: both operands of
    // the division are exact doubles, so it rounds correctly.
    value = static_cast<double>(detail::significandOf(layout_, values)) / divisor_;
    return true;
  }

  // True when the field has the shape read() takes, so that the general reader
  // takes it too; the value is not made. False says nothing.
  [[gnu::always_inline]] bool accepts(const char* fieldEnd) noexcept {
    const __m128i bytes = detail::load16(fieldEnd - 16);
    __m128i values;
    return detail::matchLayout(layout_, bytes, values) || learn(bytes, values);
  }

 private:
  static_assert(kFieldLength >= 1 && kFieldLength <= 15);
  static constexpr unsigned kField = 0xFFFFu & ~((1u << (16 - kFieldLength)) - 1);

  bool learn(__m128i bytes, __m128i& values) noexcept {
    detail::FixedPointShape shape;
    if (!detail::fixedPointShape(bytes, kField, shape)) return false;
    layout_ = detail::layoutOf(bytes, kField, shape.digits,
                               shape.point != 0 ? std::countr_zero(shape.point) : -1, shape.last);
    divisor_ = detail::kExactPowersOfTen[-layout_.scale];
    return detail::matchLayout(layout_, bytes, values);
  }

  detail::FieldLayout layout_;
  double divisor_ = 1.0;
};

// FixedPointFieldReader for a field whose leading spaces vary from record to
// record ("    7.5000 ", " 1234.5678 "): it reads them as zeros, so that one
// layout serves numbers of every size. A field of spaces alone is not read
// (false); it is no number.
template <int kFieldLength>
class RightAlignedFieldReader {
 public:
  [[gnu::always_inline]] bool read(const char* fieldEnd, double& value) noexcept {
    const __m128i bytes = detail::load16(fieldEnd - 16);
    const __m128i spaces = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    const unsigned field = static_cast<unsigned>(_mm_movemask_epi8(spaces)) & kField;
    // The run of spaces from the field's first lane on: the bits a carry from that
    // lane's bit passes through.
    const unsigned leading = ((field + kFirstLane) ^ field) & field;
    if (leading == kField) return false;
    const __m128i zeros = _mm_and_si128(detail::lanesOf(leading), _mm_set1_epi8('0' - ' '));
    return reader_.readLoaded(_mm_add_epi8(bytes, zeros), value);
  }

 private:
  static constexpr unsigned kField = 0xFFFFu & ~((1u << (16 - kFieldLength)) - 1);
  static constexpr unsigned kFirstLane = 1u << (16 - kFieldLength);
  FixedPointFieldReader<kFieldLength> reader_;
};

// Reads the field of kFieldLength (<= 15) characters that ends just before
// fieldEnd, trimmed, in the shape: spaces, digits with at most one '.' (at least
// one digit), 'E' or 'e', an optional sign, one to three digits, spaces; in the
// Fortran forms also their other exponent markers (ExponentForm). The 16 bytes
// before fieldEnd must be readable. Remembers the last layout read, as above.
template <int kFieldLength, ExponentForm kExponentForm = ExponentForm::Letter>
class ScientificFieldReader {
 public:
  static constexpr std::size_t kLength = kFieldLength;

  ScientificFieldReader() noexcept {
    // Start from the layout of "0E0", so that no check is needed for a first layout.
    char zero[16];
    for (char& c : zero) c = ' ';
    zero[13] = '0';
    zero[14] = 'E';
    zero[15] = '0';
    __m128i values;
    learn(zero, detail::load16(zero), values);
  }

  [[gnu::always_inline]] bool read(const char* fieldEnd, double& value) noexcept {
    const char* const first = fieldEnd - 16;
    const __m128i bytes = detail::load16(first);
    __m128i values;
    if (!detail::matchLayout(layout_, bytes, values) && !learn(first, bytes, values)) {
      return false;
    }
    const char* const digits = first + layout_.exponentFirst;
    int exponent = digits[0] - '0';
    if (layout_.exponentDigits > 1) exponent = exponent * 10 + (digits[1] - '0');
    if (layout_.exponentDigits > 2) exponent = exponent * 10 + (digits[2] - '0');
    return decimalToDouble(detail::significandOf(layout_, values),
                           layout_.scale + (layout_.negative ? -exponent : exponent), value);
  }

  // True when the field has the shape read() takes and a value the general
  // reader takes too (an exponent of at most two digits cannot overflow, a
  // negative one at most underflows to 0); the value is not made. False says
  // nothing.
  [[gnu::always_inline]] bool accepts(const char* fieldEnd) noexcept {
    const char* const first = fieldEnd - 16;
    const __m128i bytes = detail::load16(first);
    __m128i values;
    if (!detail::matchLayout(layout_, bytes, values) && !learn(first, bytes, values)) return false;
    return layout_.exponentDigits < 3 || layout_.negative;
  }

 private:
  static_assert(kFieldLength >= 3 && kFieldLength <= 15);
  static constexpr unsigned kField = 0xFFFFu & ~((1u << (16 - kFieldLength)) - 1);

  bool learn(const char* first, __m128i bytes, __m128i& values) noexcept {
    detail::ScientificShape shape;
    if (!detail::scientificShape(first, bytes, kField, shape, kExponentForm)) return false;
    layout_ =
        detail::layoutOf(bytes, kField, shape.significandDigits,
                         shape.point != 0 ? std::countr_zero(shape.point) : -1, shape.letter - 1);
    layout_.exponentFirst = shape.exponentFirst;
    layout_.exponentDigits = shape.exponentLast - shape.exponentFirst + 1;
    layout_.negative = shape.negative;
    return detail::matchLayout(layout_, bytes, values);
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
  bool accepts(const char*) noexcept { return false; }
};

template <int kFieldLength, ExponentForm = ExponentForm::Letter>
class ScientificFieldReader {
 public:
  static constexpr std::size_t kLength = kFieldLength;
  bool read(const char*, double&) noexcept { return false; }
  bool accepts(const char*) noexcept { return false; }
};

template <int kFieldLength>
class RightAlignedFieldReader {
 public:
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
