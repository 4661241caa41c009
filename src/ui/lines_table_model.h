#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "linelist/lines_in_view.h"
#include "viewer/line_row_source.h"

namespace nelvo {

// The table of lines in view over a row source: each row is one record of the
// mapped line list, whose fields are read when the view asks for them; the
// lines are never copied. Columns are the source's.
class LinesTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Shows rows of source (none: an empty table with no columns).
  void show(std::shared_ptr<const LineRowSource> source, LinesInView rows);
  const LineRowSource* source() const { return source_.get(); }
  const std::shared_ptr<const LineRowSource>& sharedSource() const { return source_; }
  const LinesInView& rows() const { return rows_; }
  std::int64_t recordAt(int row) const { return rows_.recordAt(row); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // A field that cannot be read shows "?", its error in the tooltip.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::shared_ptr<const LineRowSource> source_;
  LinesInView rows_;
};

}  // namespace nelvo
