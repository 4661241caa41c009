/*
 * Builds the two notices about plotted lines the chart leaves out; each gives an empty string when
 * its count is zero or negative, so a caller can show the result unchecked.
 */
#include "viewer/status_text.h"

#include "linelist/number_text.h"

namespace nelvo {

std::string linesBelowAxisText(std::int64_t below, std::int64_t plotted, double edge) {
  if (below <= 0) return {};
  return std::to_string(below) + " of " + std::to_string(plotted) + " lines lie below " +
         writeFloat(edge);
}

std::string undrawableLinesText(std::int64_t undrawable, std::int64_t plotted) {
  if (undrawable <= 0) return {};
  return std::to_string(undrawable) + " of " + std::to_string(plotted) +
         " lines cannot be shown: their values are out of the chart's reach";
}

}  // namespace nelvo
