#include "viewer/range_field.h"

#include <algorithm>
#include <string_view>

#include "linelist/number_text.h"

namespace nelvo {
namespace {

// mantissa followed by exponent, the mantissa cut so the whole fits the field.
// Exponents have at most three digits, so at least "-d.d" or "d.dd" of the
// mantissa stays and the cut never leaves a '.' last.
std::string cutMantissa(std::string_view mantissa, std::string_view exponent) {
  std::string text(mantissa.substr(0, kRangeFieldLength - exponent.size()));
  text += exponent;
  return text;
}

// A fixed-form text whose whole part holds `whole` characters, sign included,
// written as mantissa and exponent: "-123456789012.5" gives "-1.234567890125E11".
std::string toExponentForm(std::string_view fixed, std::size_t whole) {
  const bool negative = fixed.front() == '-';
  const std::string_view integer = fixed.substr(negative ? 1 : 0, whole - (negative ? 1 : 0));
  std::string digits(integer.substr(1));
  if (whole < fixed.size()) digits += fixed.substr(whole + 1);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();

  std::string mantissa = negative ? "-" : "";
  mantissa += integer.front();
  if (!digits.empty()) mantissa += '.' + digits;
  return cutMantissa(mantissa, "E" + std::to_string(integer.size() - 1));
}

}  // namespace

std::string rangeFieldText(double value) {
  std::string text = writeFloat(value);
  if (text.size() <= kRangeFieldLength) return text;
  if (const std::size_t e = text.find('E'); e != std::string::npos)
    return cutMantissa(std::string_view(text).substr(0, e), std::string_view(text).substr(e));
  const std::size_t whole = std::min(text.find('.'), text.size());
  if (whole > kRangeFieldLength) return toExponentForm(text, whole);
  text.resize(kRangeFieldLength);
  return text;
}

}  // namespace nelvo
