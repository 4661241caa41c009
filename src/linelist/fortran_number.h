#pragma once

#include <cstdint>
#include <string_view>

#include "decimal_to_double.h"

// Numbers as the catalogues' Fortran formats write them.
namespace nelvo {

// Reads field, a number in one of the forms Fortran writes (F, E and D
// formats): spaces, an optional sign, digits with an optional '.', an optional
// exponent, spaces. The exponent is 'E' or 'e' (and 'D' or 'd' when
// dExponents) with an optional sign and digits, or a sign and digits alone: an
// E10.3 field whose exponent needs three digits drops its letter, so
// "2.700-164" is 2.700E-164. At least one digit must come before the
// exponent; a blank field is no number. The value is the double nearest to
// the decimal (a value too small for a double reads as 0). Returns false,
// leaving value alone, for any other text or a value too large for a double.
inline bool readFortranNumber(std::string_view field, bool dExponents, double& value) noexcept;

namespace detail {

// readFortranNumber for every shape.
bool readFortranNumberGeneral(std::string_view field, bool dExponents, double& value) noexcept;

// readFortranNumber for the shapes the catalogues write (right-aligned, at
// most 19 digits, a one- to three-digit exponent); false for any other shape,
// which the general reader then decides.
[[gnu::always_inline]] inline bool readFortranNumberFast(std::string_view field, bool dExponents,
                                                         double& value) noexcept {
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p != end && *p == ' ') ++p;
  const bool negative = p != end && *p == '-';
  if (p != end && (*p == '-' || *p == '+')) ++p;
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
  std::uint64_t significand = 0;
  const char* const first = p;
  while (p != end && digit(*p)) significand = significand * 10 + static_cast<unsigned>(*p++ - '0');
  int digits = static_cast<int>(p - first);
  int fraction = 0;
  if (p != end && *p == '.') {
    const char* const point = ++p;
    while (p != end && digit(*p))
      significand = significand * 10 + static_cast<unsigned>(*p++ - '0');
    fraction = static_cast<int>(p - point);
    digits += fraction;
  }
  if (digits == 0 || digits > 19) return false;
  int exponent = 0;
  if (p != end) {
    const char c = *p;
    if (c == 'E' || c == 'e' || (dExponents && (c == 'D' || c == 'd'))) {
      ++p;
    } else if (c != '+' && c != '-') {
      return false;
    }
    const bool negativeExponent = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const char* const exponentFirst = p;
    while (p != end && digit(*p)) exponent = exponent * 10 + (*p++ - '0');
    if (p == exponentFirst || p - exponentFirst > 3 || p != end) return false;
    if (negativeExponent) exponent = -exponent;
  }
  double converted = 0.0;
  if (!decimalToDouble(significand, exponent - fraction, converted)) return false;
  value = negative ? -converted : converted;
  return true;
}

}  // namespace detail

inline bool readFortranNumber(std::string_view field, bool dExponents, double& value) noexcept {
  return detail::readFortranNumberFast(field, dExponents, value) ||
         detail::readFortranNumberGeneral(field, dExponents, value);
}

// Reads field, an integer right- or left-aligned among spaces ("  6", " 12");
// false for any other text, a blank one included.
bool readFortranInteger(std::string_view field, int& value) noexcept;

}  // namespace nelvo
