#include "lines_table_model.h"

#include <exception>

#include "plot/qt_text.h"

namespace nelvo {

void LinesTableModel::show(std::shared_ptr<const LineRowSource> source, LinesInView rows) {
  beginResetModel();
  source_ = std::move(source);
  rows_ = source_ ? std::move(rows) : LinesInView();
  endResetModel();
}

int LinesTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LinesTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !source_ ? 0 : static_cast<int>(source_->columns().size());
}

QVariant LinesTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !source_) return {};
  if (role == Qt::TextAlignmentRole) {
    const ColumnKind kind = source_->columns()[static_cast<std::size_t>(index.column())].kind;
    const bool number = kind == ColumnKind::Wavenumber || kind == ColumnKind::Number;
    return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  try {
    const std::string text = source_->cellText(rows_.recordAt(index.row()), index.column());
    return role == Qt::DisplayRole ? QVariant(fromBytes(text)) : QVariant();
  } catch (const std::exception& error) {
    // A file that changed under the table: the row says so, no box while scrolling.
    return role == Qt::DisplayRole ? QVariant(QStringLiteral("?"))
                                   : QVariant(fromBytes(error.what()));
  }
}

QVariant LinesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || !source_) return {};
  if (orientation == Qt::Vertical) return QString::number(section + 1);
  return fromStd(source_->columns()[static_cast<std::size_t>(section)].title);
}

}  // namespace nelvo
