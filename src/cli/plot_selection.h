#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "linelist/line_list.h"
#include "linelist/line_list_form.h"
#include "linelist/line_scan.h"

namespace nelvo::cli {

// What to scan in the line list at path: the bounds (the file's range, read
// only when a bound is not given), the form (--form), the molecules (the
// three unless given, or those of the isotopologues when --isotopologues is;
// an empty list ticks none), the isotopologues kept and the quantity (intensities
// unless given; "all" scans as intensities, see wantsAllFields). Bounds are read
// with the range fields' strict number rules (ConversionError), and so is the
// temperature (296 K unless given; one outside the partition sums of a ticked
// molecule is a UsageError naming the molecule and its limit); an error
// reading the file's range is a FileNamedError; an unknown molecule or quantity
// is a UsageError.
ScanRequest selectionFromCommandLine(const CommandLine& line, const std::string& path);

// The form --form names; none when not given.
std::optional<LineListForm> formOption(const CommandLine& line);

// The shape of the line list at path (form when given); errors about the file
// are FileNamedErrors.
LineListShape shapeOf(const std::string& path, std::optional<LineListForm> form);

// Whether every field of each line is asked for (--quantity all).
bool wantsAllFields(const CommandLine& line);

}  // namespace nelvo::cli
