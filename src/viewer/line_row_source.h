#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "linelist/line_record.h"
#include "linelist/lines_in_view.h"
#include "linelist/row_order.h"

// Where the table of lines in view gets its columns and its rows' fields: one
// source per form of line list. The table's model knows nothing of record
// layouts; a form with more columns (the formula of an isotopologue, the
// quanta of an assignment) is a source of its own offering them.
namespace nelvo {

// What a column holds, for the table's alignment and its find.
enum class ColumnKind {
  Wavenumber,  // find takes a number here
  Molecule,
  Number,
  Text,  // find looks for text here (assignments)
};

struct LineTableColumn {
  std::string title;
  ColumnKind kind;
};

class LineRowSource {
 public:
  virtual ~LineRowSource() = default;

  virtual const std::vector<LineTableColumn>& columns() const = 0;
  // The header of an export of rows, with its line end, and one row's line.
  virtual std::string csvHeader() const = 0;

  // The rows of the lines with lower <= wavenumber <= upper of the shown
  // molecules, in wavenumber order. Reads what it needs on the calling thread,
  // adding to progress and throwing Cancelled when asked.
  virtual LinesInView linesInView(double lower, double upper, const MoleculeSelection& shown,
                                  WorkProgress& progress) const = 0;
  // view's rows ordered by column (ties in wavenumber order); as sortedRows.
  virtual LinesInView sortedBy(const LinesInView& view, int column, SortDirection direction,
                               WorkProgress& progress) const = 0;

  // One line's fields, read from the file at each call: the text of column,
  // the fields every form has, an export row ("...\n"), and the read-out's
  // description of it. Throw FileError or ConversionError where the record
  // cannot be read. Called on one thread (the table's).
  virtual std::string cellText(std::int64_t record, int column) const = 0;
  virtual LineRecord line(std::int64_t record) const = 0;
  // The line's intensity at the source's temperature, as the scans scale it
  // (with its own isotopologue's partition sums where the form keeps it) and
  // as its row shows it.
  virtual double intensityAtTemperature(std::int64_t record) const = 0;
  virtual std::string csvRow(std::int64_t record) const = 0;
  virtual std::string readout(std::int64_t record) const = 0;
  // The record of the line of molecule at exactly wavenumber, or -1.
  virtual std::int64_t recordOfLine(double wavenumber, int molecule) const = 0;
};

}  // namespace nelvo
