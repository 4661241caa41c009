#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "linelist/line_list.h"
#include "linelist/line_scan.h"

namespace nelvo::cli {

// What to scan in the line list at path: the bounds (the file's range, read
// only when a bound is not given), the molecules (all
// three unless given; an empty list ticks none) and the quantity (intensities
// unless given; "all" scans as intensities, see wantsAllFields). Bounds are read
// with the range fields' strict number rules (ConversionError), and so is the
// temperature (296 K unless given; one outside the partition sums of a ticked
// molecule is a UsageError naming the molecule and its limit); an error
// reading the file's range is a FileNamedError; an unknown molecule or quantity
// is a UsageError.
ScanRequest selectionFromCommandLine(const CommandLine& line, const std::string& path);

// Whether every field of each line is asked for (--quantity all).
bool wantsAllFields(const CommandLine& line);

}  // namespace nelvo::cli
