#pragma once

#include <cstdint>
#include <string>

namespace nelvo {

// What opening a line list finds: its record count and the wavenumbers of its
// first and last records. Fields not yet read stay 0.
struct LineListRange {
  std::int64_t countLines = 0;
  double nu1 = 0.0;
  double nu2 = 0.0;
};

// Opens the reduced line list at path and reads its range into range, field by
// field, closing the file on every path:
//  - countLines := file size / 46 (a partial last record is ignored);
//  - nu1 := positions 1-12 of the first record, trimmed, read as a number; a
//    file shorter than a record gives what bytes it has, zeros for the rest,
//    so an empty file fails with "'' is not a valid floating point value";
//  - nu2 := the same for the last whole record; with no whole record this is
//    FileError "I/O error 131".
// Throws FileError (the file cannot be opened or read) or ConversionError; on a
// throw, range keeps what was read before the failure.
void readRange(const std::string& path, LineListRange& range);

}  // namespace nelvo
