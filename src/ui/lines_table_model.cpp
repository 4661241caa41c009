/*
 * Implements the paged table model. show() swaps the row source and the full row list under a
 * model reset, and movePage() shifts which slice of those rows is the page while remapping
 * persistent indexes. data() and headerData() read cells lazily from the source, turning a page
 * row into a record through pageStart_. rowCount() is the page size that pageRowCount() gives for
 * the total, so the view never holds more than a page.
 */
#include "lines_table_model.h"

#include <exception>

#include "plot/qt_text.h"
#include "viewer/table_page.h"

namespace nelvo {

void LinesTableModel::show(std::shared_ptr<const LineRowSource> source, LinesInView rows) {
  beginResetModel();
  source_ = std::move(source);
  // Without a source the rows are dropped too, so rowCount() and columnCount() agree on an empty
  // table.
  rows_ = source_ ? std::move(rows) : LinesInView();
  pageStart_ = 0;
  endResetModel();
}

void LinesTableModel::movePage(std::int64_t start) {
  if (start == pageStart_) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  // The page's row count depends only on rows_.size(), so it is the same before and after the
  // move.
  const std::int64_t rows = rowCount();
  for (const QModelIndex& index : before) {
    // An old page row is mapped into the new page, e.g. pageStart_ 1000, row 5, start 1003 gives
    // 2; with start 1010 it gives -5, so the index becomes invalid.
    const std::int64_t row = pageStart_ + index.row() - start;
    after.push_back(row >= 0 && row < rows ? createIndex(static_cast<int>(row), index.column())
                                           : QModelIndex());
  }
  pageStart_ = start;
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int LinesTableModel::pageRowOf(std::int64_t row) const {
  const std::int64_t inPage = row - pageStart_;
  return inPage >= 0 && inPage < rowCount() ? static_cast<int>(inPage) : -1;
}

int LinesTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(pageRowCount(rows_.size()));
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
    // The tooltip role also reads the cell, so a failure shows its message there; on success the
    // tooltip stays empty.
    const std::string text = source_->cellText(recordAt(index.row()), index.column());
    return role == Qt::DisplayRole ? QVariant(fromBytes(text)) : QVariant();
  } catch (const std::exception& error) {
    // A file that changed under the table: the row says so, no box while scrolling.
    return role == Qt::DisplayRole ? QVariant(QStringLiteral("?"))
                                   : QVariant(fromBytes(error.what()));
  }
}

QVariant LinesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || !source_) return {};
  // Rows are numbered from 1 over all rows, e.g. page start 200 and section 0 show "201".
  if (orientation == Qt::Vertical) return QString::number(pageStart_ + section + 1);
  return fromStd(source_->columns()[static_cast<std::size_t>(section)].title);
}

}  // namespace nelvo
