/*
 * Parses numbers in the forms Fortran formats write. The general reader walks the text once. It
 * keeps up to 64 significant digits as text and the first 19 as an integer. It hands the integer
 * and its power of ten to decimalToDouble, and falls back to the standard library's exact parse of
 * the digit text when that path cannot be used or declines. readFortranInteger trims spaces and
 * leaves the digits to std::from_chars.
 */
#include "fortran_number.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "decimal_to_double.h"

namespace nelvo {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal's digits as text "DIGITS" "e" "EXPONENT", converted exactly by
// the standard library: for the shapes the product cannot decide.
bool convertSlowly(std::string_view digits, bool negative, long long exponent,
                   double& value) noexcept {
  char text[128];
  // With at most 64 digits from the caller, plus 'e' and a long long exponent of up to 20
  // characters, the text fits the buffer.
  if (digits.size() + 24 > sizeof text) return false;
  char* out = text;
  for (const char c : digits) *out++ = c;
  *out++ = 'e';
  out = std::to_chars(out, text + sizeof text, exponent).ptr;
  double parsed = 0.0;
  const std::from_chars_result result = std::from_chars(text, out, parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small becomes 0; too large is no value.
    if (exponent > 0) return false;
    parsed = 0.0;
  } else if (result.ec != std::errc() || result.ptr != out) {
    return false;
  }
  value = negative ? -parsed : parsed;
  return true;
}

}  // namespace

namespace detail {

bool readFortranNumberGeneral(std::string_view field, bool dExponents, double& value) noexcept {
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  // The significant digits (leading zeros dropped), and how many of them
  // come after the point.
  char digits[64];
  std::size_t digitCount = 0;
  std::uint64_t significand = 0;
  int fractionDigits = 0;
  bool anyDigit = false;
  bool point = false;
  for (; p != end; ++p) {
    if (isDigit(*p)) {
      anyDigit = true;
      // Leading zeros are counted but not kept: "0.0025" keeps "25" with fractionDigits 4, so
      // scale is -4 and 25e-4 gives 0.0025.
      if (digitCount == 0 && *p == '0') {
        if (point) ++fractionDigits;
        continue;
      }
      if (digitCount == sizeof digits) return false;
      digits[digitCount++] = *p;
      // A uint64 holds any 19 digits, since 19 nines is below 2^64; for longer numbers the check
      // before the fast conversion sends the whole digit text to convertSlowly instead.
      if (digitCount <= 19) significand = significand * 10 + static_cast<unsigned>(*p - '0');
      if (point) ++fractionDigits;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;

  long long exponent = 0;
  // Any character other than a space after the digits must start an exponent, and a bare sign
  // counts as one.
  if (p != end && *p != ' ') {
    const char letter = *p;
    const bool isLetter =
        letter == 'E' || letter == 'e' || (dExponents && (letter == 'D' || letter == 'd'));
    if (isLetter) {
      ++p;
    } else if (letter != '+' && letter != '-') {
      return false;
    }
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    const char* const exponentDigits = p;
    for (; p != end && isDigit(*p); ++p) {
      // Growth stops once exponent reaches 100000, so a long run of exponent digits cannot
      // overflow.
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    }
    // A letter may stand without digits ("1.5E"), a sign alone may not.
    if (p == exponentDigits && !isLetter) return false;
    if (negativeExponent) exponent = -exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end) return false;

  // Only zeros were read, so the result is a signed zero whatever the exponent: "-0.0E5" reads as
  // -0.0.
  if (digitCount == 0) {
    value = negative ? -0.0 : 0.0;
    return true;
  }
  const long long scale = exponent - fractionDigits;
  // The fast conversion is tried only when significand holds every digit and the scale lies within
  // ±300.
  if (digitCount <= 19 && scale >= -300 && scale <= 300) {
    double converted = 0.0;
    if (decimalToDouble(significand, static_cast<int>(scale), converted)) {
      value = negative ? -converted : converted;
      return true;
    }
  }
  return convertSlowly({digits, digitCount}, negative, scale, value);
}

}  // namespace detail

bool readFortranInteger(std::string_view field, int& value) noexcept {
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p != end && *p == ' ') ++p;
  const char* const first = p;
  if (p != end && (*p == '+' || *p == '-')) ++p;
  while (p != end && isDigit(*p)) ++p;
  const char* const last = p;
  while (p != end && *p == ' ') ++p;
  if (p != end || last == first) return false;
  // from_chars accepts '-' but not '+', so a plus is stepped over. A lone sign then leaves no
  // digits and from_chars fails, as it also does for a value beyond int's range.
  const char* const start = *first == '+' ? first + 1 : first;
  int parsed = 0;
  const std::from_chars_result result = std::from_chars(start, last, parsed);
  if (result.ec != std::errc() || result.ptr != last) return false;
  value = parsed;
  return true;
}

}  // namespace nelvo
