/*
 * Formats an axis value in one of two ways by its size, then trims trailing zeros and maps '.' and
 * '-' to the locale's characters. Non-finite values go to QLocale as they are.
 */
#include "chart/axis_label_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace nelvo {

QString axisLabelText(double value, const QLocale& locale) {
  if (!std::isfinite(value)) return locale.toString(value);
  char buffer[400];
  std::string_view text;
  // From 1e15 on, the shortest scientific digits are expanded back into a plain integer.
  if (std::fabs(value) >= 1e15) {
    // No fraction digits are left at this size. Write the shortest digits that read back as the
    // value, padded with zeros, rather than the binary value's exact expansion.
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
    const std::string_view scientific(digits, static_cast<std::size_t>(written.ptr - digits));
    const std::size_t e = scientific.find('e');
    int exponent = 0;
    // Skips the exponent's '+' sign, which from_chars for an int would refuse.
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);
    std::size_t length = 0;
    for (char c : scientific.substr(0, e))
      if (c != '.') buffer[length++] = c;  // sign and mantissa digits
    // Example: 1.5e20 gives digits "15", mantissaDigits 2 and exponent 20, so zeros are added for
    // i = 2..20, 19 of them, making all 21 digits.
    const std::size_t mantissaDigits = length - (value < 0 ? 1 : 0);
    for (std::size_t i = mantissaDigits; i <= static_cast<std::size_t>(exponent); ++i)
      buffer[length++] = '0';
    text = std::string_view(buffer, length);
  } else {
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    text = std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer));
  }
  // Trimming only when a point is present keeps the zeros of "2500" and of the expanded large
  // values.
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  // A value rounding to zero from below, such as -0.0001 -> "-0.000" -> "-0", becomes plain "0".
  if (text == "-0") text = "0";

  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text) {
    if (c == '.')
      result += locale.decimalPoint();
    else if (c == '-')
      result += locale.negativeSign();
    else
      result += QLatin1Char(c);
  }
  return result;
}

}  // namespace nelvo
