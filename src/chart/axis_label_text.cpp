#include "chart/axis_label_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace nelvo {

QString axisLabelText(double value, const QLocale& locale) {
  if (!std::isfinite(value)) return locale.toString(value);
  char buffer[400];
  std::to_chars_result written;
  if (std::fabs(value) >= 1e15) {
    // No fraction digits left at this size: the shortest digits that read back as the value,
    // padded with zeros, rather than the binary value's full expansion.
    written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  } else {
    written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  }
  std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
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
