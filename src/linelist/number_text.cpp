#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "decimal_to_double.h"
#include "errors.h"

namespace nelvo {

namespace {

bool isDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// Significant mantissa digits gathered into an integer; 19 always fit in 64 bits.
constexpr int kMaxGatheredDigits = 19;
// Exponent digits beyond this are saturated; anything this large is out of range anyway.
constexpr std::int64_t kExponentCap = 1'000'000'000;
// A value below 10^magnitude with magnitude > 309 exceeds the largest double; with
// magnitude < -323 it is below half the smallest subnormal and rounds to zero.
constexpr std::int64_t kOverflowMagnitude = 309;
constexpr std::int64_t kUnderflowMagnitude = -323;

double signedZero(bool negative) noexcept {
  return negative ? -0.0 : 0.0;
}

}  // namespace

bool tryReadFloat(std::string_view text, double& value) noexcept {
  const char* p = text.data();
  const char* const end = p + text.size();

  while (p != end && *p == ' ') ++p;
  if (p == end) return false;

  bool negative = false;
  const char* numberStart = p;  // what from_chars may take: '-' but never '+'
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
    if (p == end) return false;
    if (!negative) numberStart = p;
  }

  // value = mantissa * 10^scale (before the exponent part), as long as no
  // non-zero digit had to be dropped (then `exact` is false).
  std::uint64_t mantissa = 0;
  int gathered = 0;
  std::int64_t scale = 0;
  bool anyDigit = false;
  bool exact = true;

  // One mantissa digit: gathered while there is room, otherwise only its place
  // value counts (and whether it was zero). Leading zeros are not gathered.
  const auto takeDigit = [&](char c, bool afterPoint) {
    anyDigit = true;
    const unsigned digit = static_cast<unsigned>(c - '0');
    if (gathered < kMaxGatheredDigits) {
      if (mantissa != 0 || digit != 0) {
        mantissa = mantissa * 10 + digit;
        ++gathered;
      }
      if (afterPoint) --scale;
    } else {
      if (!afterPoint) ++scale;
      if (digit != 0) exact = false;
    }
  };
  for (; p != end && isDigit(*p); ++p) takeDigit(*p, false);
  if (p != end && *p == '.') {
    for (++p; p != end && isDigit(*p); ++p) takeDigit(*p, true);
  }

  std::int64_t exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponentNegative = false;
    if (p != end && (*p == '+' || *p == '-')) {
      exponentNegative = *p == '-';
      ++p;
      if (p == end) return false;  // a sign may not end the text
    }
    for (; p != end && isDigit(*p); ++p) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (*p - '0');
    }
    if (exponentNegative) exponent = -exponent;
  }
  const char* const numberEnd = p;

  while (p != end && *p == ' ') ++p;
  if (p != end) return false;

  // No digits ("." or "- ") and all-zero digits both read as zero, whatever the exponent.
  if (!anyDigit || mantissa == 0) {
    value = signedZero(negative);
    return true;
  }

  const std::int64_t decimalExponent = scale + exponent;
  const std::int64_t magnitude = gathered + decimalExponent;
  if (magnitude > kOverflowMagnitude) return false;
  if (magnitude < kUnderflowMagnitude) {
    value = signedZero(negative);
    return true;
  }

  if (exact && decimalToDouble(mantissa, static_cast<int>(decimalExponent), value)) {
    if (negative) value = -value;
    return true;
  }

  // The grammar is checked; from_chars stops by itself before an exponent letter
  // without digits.
  double result = 0;
  const std::from_chars_result parsed = std::from_chars(numberStart, numberEnd, result);
  if (parsed.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) return false;
    value = signedZero(negative);
    return true;
  }
  if (parsed.ec != std::errc()) return false;
  value = result;
  return true;
}

double readFloat(std::string_view text) {
  double value = 0;
  if (!tryReadFloat(text, value)) throw ConversionError::notAFloat(text);
  return value;
}

bool tryReadInteger(std::string_view text, int& value) noexcept {
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end) return false;

  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; p != end; ++p) {
    if (!isDigit(*p)) return false;
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > kLimit) return false;
  }
  if (!negative && magnitude == kLimit) return false;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

int readInteger(std::string_view text) {
  int value = 0;
  if (!tryReadInteger(text, value)) throw ConversionError::notAnInteger(text);
  return value;
}

std::string_view trimmed(std::string_view text) noexcept {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first != last && blank(text[first])) ++first;
  while (last != first && blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string_view positions(std::string_view text, std::size_t first, std::size_t last) noexcept {
  if (first == 0) first = 1;
  if (first > text.size() || last < first) return {};
  if (last > text.size()) last = text.size();
  return text.substr(first - 1, last - first + 1);
}

namespace {

constexpr int kSignificantDigits = 15;

// The decimal digits of a positive finite value rounded to 15 significant digits,
// halves away from zero: value ~ 0.d1d2...d15 * 10^(exponent + 1).
struct RoundedDecimal {
  char digits[kSignificantDigits];
  int exponent;  // of the first digit
};

// Splits to_chars' scientific text "d.ddd...e[+-]xx" into its digits (first
// count of them) and its exponent.
int splitScientific(const char* first, const char* last, char* digits, int count) {
  int n = 0;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p) {
    if (*p != '.' && n < count) digits[n++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
  return exponent;
}

// True when the exact binary value lies halfway between two 15-digit decimals,
// which to_chars would round to even rather than up.
bool isExactHalf(double magnitude) {
  char buffer[32];
  const auto near = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                  std::chars_format::scientific, kSignificantDigits + 1);
  char digits[kSignificantDigits + 2];
  splitScientific(buffer, near.ptr, digits, kSignificantDigits + 2);
  if (digits[kSignificantDigits] != '5' || digits[kSignificantDigits + 1] != '0') return false;

  // A double's exact decimal expansion has at most 767 significant digits.
  char exact[800];
  const auto full =
      std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 770);
  char all[771];
  splitScientific(exact, full.ptr, all, 771);
  if (all[kSignificantDigits] != '5') return false;
  for (int i = kSignificantDigits + 1; i < 771; ++i) {
    if (all[i] != '0') return false;
  }
  return true;
}

RoundedDecimal roundTo15Digits(double magnitude) {
  RoundedDecimal rounded{};
  char buffer[32];
  if (isExactHalf(magnitude)) {
    // Truncate to 15 digits, then add one unit in the last place.
    char exact[800];
    const auto full =
        std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 770);
    rounded.exponent = splitScientific(exact, full.ptr, rounded.digits, kSignificantDigits);
    int i = kSignificantDigits - 1;
    while (i >= 0 && rounded.digits[i] == '9') rounded.digits[i--] = '0';
    if (i >= 0) {
      ++rounded.digits[i];
    } else {
      rounded.digits[0] = '1';
      ++rounded.exponent;
    }
    return rounded;
  }
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  rounded.exponent = splitScientific(buffer, result.ptr, rounded.digits, kSignificantDigits);
  return rounded;
}

}  // namespace

std::string writeFloat(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  const RoundedDecimal rounded = roundTo15Digits(std::fabs(value));
  int count = kSignificantDigits;
  while (count > 1 && rounded.digits[count - 1] == '0') --count;
  const std::string_view digits(rounded.digits, static_cast<std::size_t>(count));
  const int exponent = rounded.exponent;

  std::string text;
  if (value < 0) text += '-';
  const int before = exponent + 1;  // digits before the decimal point
  if (before >= -3 && before <= kSignificantDigits) {
    if (before <= 0) {
      text += "0.";
      text.append(static_cast<std::size_t>(-before), '0');
      text += digits;
    } else if (static_cast<std::size_t>(before) >= digits.size()) {
      text += digits;
      text.append(static_cast<std::size_t>(before) - digits.size(), '0');
    } else {
      text += digits.substr(0, static_cast<std::size_t>(before));
      text += '.';
      text += digits.substr(static_cast<std::size_t>(before));
    }
  } else {
    text += digits[0];
    if (digits.size() > 1) {
      text += '.';
      text += digits.substr(1);
    }
    text += 'E';
    text += std::to_string(exponent);
  }
  return text;
}

}  // namespace nelvo
