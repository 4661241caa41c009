#pragma once

#include <cstddef>

#include "linelist/line_scan.h"
#include "shortest_double.h"

// The pieces of `nelvo lines`' CSV rows, each written at `out` (with room
// enough) and returning the end of what it wrote.
namespace nelvo::cli {

// The most bytes writePointRow() writes.
inline constexpr std::size_t kPointRowMaxLength = 2 * kShortestDoubleMaxLength + 8;

// ",NUMBER": the shortest form that reads back to the same double.
char* putNumber(char* out, double value) noexcept;

// ",NAME" of molecule 1..kMoleculeCount.
char* putMolecule(char* out, int molecule) noexcept;

// "wavenumber,molecule,value\n".
char* writePointRow(char* out, const ScanPoint& point) noexcept;

// Where a point's value stands in its record: the bytes [first, first + length).
struct RecordField {
  std::size_t first;
  std::size_t length;
};

// The same row, its numbers written from the point's record where the field
// gives the same text (writeFieldShortest), as it does for a plain decimal of
// up to 15 digits: the point's value must be the number of the record's
// valueField, unscaled.
char* writeRecordRow(char* out, const ScanPoint& point, const char* record,
                     RecordField valueField) noexcept;

}  // namespace nelvo::cli
