/*
 * Turns chart label text into axis labels, undoing the left axis's plot scale factor.
 */
#include "viewer/axis_label.h"

#include <algorithm>

#include "linelist/number_text.h"

namespace nelvo {

std::string leftAxisLabel(std::string_view labelText, double kFactor) {
  std::string text(labelText);
  // Replaced before reading, so a label written with a decimal comma still parses.
  std::replace(text.begin(), text.end(), ',', '.');
  return writeFloat(readFloat(text) / kFactor);
}

std::string bottomAxisLabel(std::string_view labelText) {
  return std::string(trimmed(labelText));
}

}  // namespace nelvo
