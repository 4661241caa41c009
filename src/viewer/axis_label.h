#pragma once

#include <string>
#include <string_view>

namespace nelvo {

// The left-axis label for the chart's label text of a value plotted times
// kFactor: every ',' read as '.', the number divided by kFactor and written
// again (writeFloat), so "1000" with 1e25 gives "1E-22", "2500" with 1.0 stays
// "2500" and "12,5" gives "12.5".
// Throws ConversionError when the text, after the ',' replacement, is not a number.
std::string leftAxisLabel(std::string_view labelText, double kFactor);

// The bottom-axis label: the text without leading and trailing characters of
// code 32 or below.
std::string bottomAxisLabel(std::string_view labelText);

}  // namespace nelvo
