#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "line_row_source.h"

// Find in the table of lines in view, and go to a wavenumber on the chart.
namespace nelvo {

// What a find looks for. A number (the grammar of the range fields) stands for
// the wavenumbers it is the start of: "1595" for [1595, 1596), "1595.12" for
// [1595.12, 1595.13), compared with the wavenumber column; any other text is
// looked for as it is, case and all, in the columns of text (assignments).
struct FindQuery {
  bool isNumber = false;
  double from = 0.0;  // with isNumber: from <= wavenumber < below
  double below = 0.0;
  std::string text;
};
FindQuery findQuery(std::string_view typed);

// The first row after row `after` (-1: from the first row) that matches
// query, going round past the last row; -1 when no row does. A number is found
// by a binary search in a view in wavenumber order, else row by row.
std::int64_t findNextRow(const LineRowSource& source, const LinesInView& view, std::int64_t after,
                         const FindQuery& query);

// The bottom axis's limits that centre wavenumber with the width of
// [minimum, maximum].
struct AxisRange {
  double minimum;
  double maximum;
};
AxisRange centredOn(double wavenumber, double minimum, double maximum);

}  // namespace nelvo
