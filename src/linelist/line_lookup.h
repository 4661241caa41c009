#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "line_record.h"

namespace nelvo {

// The records of the reduced line list at path whose wavenumber is exactly
// wavenumber and whose molecule is molecule, in file order; usually one, none
// when the file no longer holds such a line. Relies on the file's ascending
// order: a binary search reads about log2(records) records, never the whole
// file. Throws FileError when the file cannot be opened or read, and
// ConversionError when a record met on the way does not read as a number.
std::vector<LineRecord> findLineRecords(const std::string& path, double wavenumber, int molecule);

}  // namespace nelvo
