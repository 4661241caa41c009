#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "linelist/line_list.h"
#include "linelist/line_scan.h"

namespace nelvo::cli {

// The options that choose what a plot shows, shared by the commands that scan.
inline const std::vector<std::string> kSelectionOptions = {"--from", "--to", "--molecules",
                                                           "--quantity"};

// What to scan in the line list at path: the bounds (the file's range, read
// only when a bound is not given), the molecules (all
// three unless given; an empty list ticks none) and the quantity (intensities
// unless given). Bounds are read with the range fields' strict number rules
// (ConversionError); an unknown molecule or quantity is a UsageError.
ScanRequest selectionFromCommandLine(const CommandLine& line, const std::string& path);

}  // namespace nelvo::cli
