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

}  // namespace nelvo::cli
