#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "linelist/lines_in_view.h"
#include "viewer/line_row_source.h"

namespace nelvo {

// The table of lines in view over a row source: each row is one record of the
// mapped line list, whose fields are read when the view asks for them; the
// lines are never copied. Columns are the source's. The view sees a page of
// the rows (at most kPageRows, from pageStart()), so that its cost stays that
// of a page whatever the row count; the window moves the page as it scrolls.
class LinesTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Shows rows of source (none: an empty table with no columns).
  void show(std::shared_ptr<const LineRowSource> source, LinesInView rows);
  const LineRowSource* source() const { return source_.get(); }
  const std::shared_ptr<const LineRowSource>& sharedSource() const { return source_; }
  // Every row, of which the model's rows are the page.
  const LinesInView& rows() const { return rows_; }
  // The record of the page's row.
  std::int64_t recordAt(int row) const { return rows_.recordAt(pageStart_ + row); }

  // The row of rows() that is the page's first.
  std::int64_t pageStart() const { return pageStart_; }
  // Moves the page to start at row start of rows(), keeping its row count: the
  // persistent indexes (the selection's, the current one) follow their rows,
  // and those whose rows leave the page become invalid.
  void movePage(std::int64_t start);
  // The page's row showing row of rows(), or -1 when it is outside the page.
  int pageRowOf(std::int64_t row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // A field that cannot be read shows "?", its error in the tooltip.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::shared_ptr<const LineRowSource> source_;
  LinesInView rows_;
  std::int64_t pageStart_ = 0;
};

}  // namespace nelvo
