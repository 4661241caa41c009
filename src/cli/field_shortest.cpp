#include "field_shortest.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "decimal_layout.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nelvo::cli {

namespace {

constexpr int kMostDigits = 15;
constexpr int kLeastScale = -300;
constexpr int kMostScale = 14;  // below 10^15: whole numbers keep their digits exactly

// The field's bytes from its first significant digit on, as the bytes of one
// value, laid out with shifts rather than a trip through memory.
struct FieldDigits {
  __extension__ using Bytes = unsigned __int128;
  Bytes bytes;
  char first() const { return static_cast<char>(bytes); }
  void copy(int start, int, char* out) const {
    const Bytes rest = bytes >> (8 * start);
    std::memcpy(out, &rest, sizeof(rest));
  }
};

// Bits first..last-1 of a 16-bit mask.
constexpr unsigned bitsFrom(int first, int last) {
  return (0xFFFFu << first) & ~(0xFFFFu << last) & 0xFFFFu;
}

}  // namespace

#if defined(__SSE2__)

char* writeFieldShortest(const char* field, std::size_t length, char* out) noexcept {
  // One bit per byte of the field for each kind of character, found at once.
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field));
  auto maskOf = [](__m128i matches) { return static_cast<unsigned>(_mm_movemask_epi8(matches)); };
  auto equalTo = [&](char c) { return maskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))); };
  const __m128i sinceZero = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const unsigned inField = bitsFrom(0, static_cast<int>(length));
  const unsigned digit =
      maskOf(_mm_cmpeq_epi8(_mm_min_epu8(sinceZero, _mm_set1_epi8(9)), sinceZero)) & inField;
  const unsigned point = equalTo('.') & inField;
  const unsigned blank = equalTo(' ') | ~inField;

  // The number's first character, after the spaces and the sign.
  int start = std::countr_zero(~blank | 0x10000u);
  const bool negative = ((equalTo('-') & inField) >> start & 1) != 0;
  start += negative ? 1 : 0;
  // The digits and the point, up to the first other character.
  const int mantissaEnd = std::countr_zero((~(digit | point) | 0x10000u) & (0x1FFFFu << start));
  const unsigned mantissa = bitsFrom(start, mantissaEnd);
  const unsigned pointIn = point & mantissa;
  if ((pointIn & (pointIn - 1)) != 0) return nullptr;  // two points or more
  const unsigned significant = digit & mantissa & ~equalTo('0');
  if (significant == 0) return nullptr;  // zero, or no digits at all
  const int first = std::countr_zero(significant);
  const int last = 31 - std::countl_zero(significant);
  const int pointAt = pointIn != 0 ? std::countr_zero(pointIn) : mantissaEnd;

  // The exponent, then nothing but spaces.
  int exponent = 0;
  int rest = mantissaEnd;
  if (rest < static_cast<int>(length) && (field[rest] == 'E' || field[rest] == 'e')) {
    ++rest;
    const char sign = rest < static_cast<int>(length) ? field[rest] : ' ';
    const bool negativeExponent = sign == '-';
    if (sign == '-' || sign == '+') ++rest;
    const int digitsEnd = std::countr_zero((~digit | 0x10000u) & (0x1FFFFu << rest));
    if (digitsEnd == rest || digitsEnd - rest > 3) return nullptr;
    for (; rest < digitsEnd; ++rest) exponent = exponent * 10 + (field[rest] - '0');
    if (negativeExponent) exponent = -exponent;
  }
  if ((~blank & bitsFrom(rest, 16)) != 0) return nullptr;

  const bool pointAmongDigits = first < pointAt && pointAt < last;
  const int count = last - first + 1 - (pointAmongDigits ? 1 : 0);
  const int scale = (first < pointAt ? pointAt - first - 1 : pointAt - first) + exponent;
  if (count > kMostDigits || scale < kLeastScale || scale > kMostScale) return nullptr;
  if (pointAmongDigits && exponent != 0) return nullptr;
  if (negative) *out++ = '-';
  FieldDigits::Bytes fieldBytes;
  std::memcpy(&fieldBytes, &bytes, sizeof(fieldBytes));
  const FieldDigits digits{fieldBytes >> (8 * first)};
  if (pointAmongDigits) {
    // A whole part and a fraction: shortest in fixed form, which is the text itself.
    const int length = last - first + 1;
    digits.copy(0, length, out);
    return out + length;
  }
  return layout::writeDecimal(digits, count, scale, out);
}

#else

char* writeFieldShortest(const char*, std::size_t, char*) noexcept {
  return nullptr;
}

#endif

}  // namespace nelvo::cli
