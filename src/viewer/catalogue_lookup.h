#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "linelist/line_list_form.h"

namespace nelvo {

// One line of a catalogue as its file holds it: its text without the line end
// and its line number, from 1 (for decodeCatalogueLine).
struct CatalogueText {
  std::string text;
  std::int64_t lineNumber = 0;
};

// The lines of the catalogue at path, of the given shape, whose wavenumber is
// exactly wavenumber and whose molecule is molecule, in file order; usually
// one, none when the file no longer holds such a line. Relies on the file's
// ascending order: a binary search reads about log2(lines) lines, never the
// whole file. Throws FileError when the file cannot be opened or read, and
// ConversionError when a line met on the way does not read.
std::vector<CatalogueText> findCatalogueLines(const std::string& path, const LineListShape& shape,
                                              double wavenumber, int molecule);

}  // namespace nelvo
