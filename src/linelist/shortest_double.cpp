/*
 * Writes a double in shortest round-trip form with std::to_chars.
 */
#include "shortest_double.h"

#include <charconv>

namespace nelvo {

char* writeShortest(double value, char* out) noexcept {
  return std::to_chars(out, out + kShortestDoubleMaxLength, value).ptr;
}

}  // namespace nelvo
