/*
 * Writes the shortest text that reads back to the same double, within kShortestDoubleMaxLength
 * bytes.
 */
#include "shortest_double.h"

#include <charconv>

namespace nelvo::cli {

char* writeShortest(double value, char* out) noexcept {
  return std::to_chars(out, out + kShortestDoubleMaxLength, value).ptr;
}

}  // namespace nelvo::cli
