#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nelvo {

// The width of a text in the units of the width it must fit (pixels of a
// label's font, or characters).
using TextWidth = std::function<int(std::string_view)>;

// A read-out or notice laid out on at most maxLines lines no wider than width.
// The text is cut after the commas and semicolons that end its parts
// ("H2O 1710.846 cm-1," "S 2.901E-22 cm/molecule," ...), each line holding
// as many whole parts as fit; a part wider than a line is cut between its
// words. When that takes more than maxLines lines, the units named again after
// a number are left out (each unit named once), and if that is not enough,
// every unit; names and numbers are always kept. When even that does not fit,
// the lines of the unit-free form are returned, more or wider than asked.
// Spaces between parts and words are kept single; an empty text has no lines.
std::vector<std::string> readoutLines(std::string_view text, int width, int maxLines,
                                      const TextWidth& widthOf);

}  // namespace nelvo
