#include "viewer/line_find.h"

#include <cmath>
#include <limits>

#include "linelist/number_text.h"

namespace nelvo {

namespace {

// Digits after the decimal point of a number typed without an exponent; -1
// when it has an exponent.
int decimalsOf(std::string_view typed) {
  typed = trimmed(typed);
  if (typed.find_first_of("Ee") != std::string_view::npos) return -1;
  const std::size_t point = typed.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(typed.size() - point - 1);
}

bool hasDigit(std::string_view text) {
  return text.find_first_of("0123456789") != std::string_view::npos;
}

bool matches(const LineRowSource& source, std::int64_t record, const FindQuery& query) {
  if (query.isNumber) {
    const double wavenumber = source.line(record).wavenumber;
    return wavenumber >= query.from && wavenumber < query.below;
  }
  const std::vector<LineTableColumn>& columns = source.columns();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].kind != ColumnKind::Text && columns[c].kind != ColumnKind::Molecule) continue;
    if (source.cellText(record, static_cast<int>(c)).find(query.text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The first row of a view in wavenumber order whose wavenumber is not below from.
std::int64_t firstRowFrom(const LineRowSource& source, const LinesInView& view, double from) {
  std::int64_t low = 0;
  std::int64_t high = view.size();
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (source.line(view.recordAt(middle)).wavenumber < from) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

FindQuery findQuery(std::string_view typed) {
  FindQuery query;
  double value = 0.0;
  if (hasDigit(typed) && tryReadFloat(typed, value) && std::isfinite(value)) {
    query.isNumber = true;
    query.from = value;
    const int decimals = decimalsOf(typed);
    const double scale = std::pow(10.0, decimals);
    // The quotient of two integers is the double nearest the decimal, as the
    // record's own text reads: "1595.12" ends where "1595.13" begins.
    query.below = decimals >= 0 && decimals <= 15 && std::fabs(value * scale) < 0x1p52
                      ? (std::round(value * scale) + 1.0) / scale
                      : std::nextafter(value, std::numeric_limits<double>::infinity());
    return query;
  }
  query.text = std::string(typed);
  return query;
}

std::int64_t findNextRow(const LineRowSource& source, const LinesInView& view, std::int64_t after,
                         const FindQuery& query) {
  const std::int64_t rows = view.size();
  if (rows == 0 || (!query.isNumber && query.text.empty())) return -1;
  const std::int64_t start = after + 1 < rows ? std::max<std::int64_t>(after + 1, 0) : 0;
  if (query.isNumber && view.inFileOrder()) {
    // The matching rows are one run; the next is the row after `after`, or
    // the run's first.
    const std::int64_t first = firstRowFrom(source, view, query.from);
    const std::int64_t candidate = start > first ? start : first;
    for (const std::int64_t row : {candidate, first}) {
      if (row < rows && matches(source, view.recordAt(row), query)) return row;
    }
    return -1;
  }
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::int64_t row = (start + i) % rows;
    if (matches(source, view.recordAt(row), query)) return row;
  }
  return -1;
}

AxisRange centredOn(double wavenumber, double minimum, double maximum) {
  const double half = (maximum - minimum) / 2.0;
  return {wavenumber - half, wavenumber + half};
}

}  // namespace nelvo
