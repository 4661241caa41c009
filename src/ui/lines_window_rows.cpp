// The "Lines in view" window's paging: the table's view holds a page of the
// rows (LinesTableModel), the window's scroll bar spans every row, and the
// selection and the current row are kept over all rows, so that moving the
// page under the view loses neither.
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

#include "lines_window.h"
#include "viewer/table_page.h"

namespace nelvo {

namespace {

// Marks the window's own changes of the view while it lives.
class Paging {
 public:
  // The flag's earlier value is saved and restored on destruction, so nested Paging scopes, such
  // as movePage() calling selectInPage(), leave it set until the outermost one ends.
  explicit Paging(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Paging() { flag_ = was_; }
  Paging(const Paging&) = delete;
  Paging& operator=(const Paging&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// The rows the view shows whole. The view sets its scroll bar's range (which
// is signalled) before its page step: the range tells them first.
std::int64_t rowsOnScreen(const QTableView& table) {
  // Per-item scrolling makes the view's maximum the page rows minus the visible ones, e.g. 200
  // minus 180 gives 20 on screen; the minimum of 1 keeps the page step positive.
  return std::max(table.model()->rowCount() - table.verticalScrollBar()->maximum(), 1);
}

}  // namespace

void LinesWindow::connectRows() {
  QScrollBar* viewBar = table_->verticalScrollBar();
  connect(viewBar, &QScrollBar::valueChanged, this, [this] {
    // Scrolls that the window makes itself are ignored here.
    if (paging_) return;
    {
      // The blocker keeps scroll_ from calling showTopRow(), which would move the view again.
      const QSignalBlocker blocker(scroll_);
      scroll_->setValue(static_cast<int>(topRow()));
    }
    // Not at once: the view may be amid a key or a click, holding indexes of
    // the page; the margin keeps the rows on screen inside it meanwhile.
    if (pageMoveDue_) return;
    // pageMoveDue_ folds every scroll in one pass of the event loop into a single deferred
    // followViewScroll().
    pageMoveDue_ = true;
    QTimer::singleShot(0, this, [this] {
      pageMoveDue_ = false;
      followViewScroll();
    });
  });
  connect(viewBar, &QScrollBar::rangeChanged, this, [this] { updateScrollRange(); });
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) { showTopRow(value); });
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            // While paging, the view's selection changes are the window's own re-application, so
            // selected_ is left alone.
            if (!paging_) followSelection(selected, deselected);
          });
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (paging_) return;
            // The current row is kept over all rows: page start plus page row.
            currentRow_ = current.isValid() ? model_->pageStart() + current.row() : -1;
            if (!selecting_ && current.isValid()) {
              emit lineSelected(model_->recordAt(current.row()));
            }
          });
}

void LinesWindow::startRows() {
  selected_.clear();
  // New rows make the old row numbers meaningless, so the selection and current row are dropped.
  currentRow_ = -1;
  {
    // Paging keeps this jump to the top from being taken as the user's scroll.
    const Paging paging(paging_);
    table_->verticalScrollBar()->setValue(0);
  }
  updateScrollRange();
}

std::int64_t LinesWindow::topRow() const {
  return model_->pageStart() + table_->verticalScrollBar()->value();
}

std::int64_t LinesWindow::bottomRow() const {
  // E.g. top 95, 20 on screen and 100 rows give min(115, 100) - 1 = 99; with no rows, max(-1, 0)
  // gives 0.
  return std::max<std::int64_t>(
      std::min(topRow() + rowsOnScreen(*table_), model_->rows().size()) - 1, 0);
}

void LinesWindow::updateScrollRange() {
  const std::int64_t rows = model_->rows().size();
  const std::int64_t onScreen = rowsOnScreen(*table_);
  const QSignalBlocker blocker(scroll_);
  // E.g. 1000 rows with 20 on screen give the range 0 to 980, whose last value shows rows 980 to
  // 999.
  scroll_->setRange(0, static_cast<int>(std::max<std::int64_t>(rows - onScreen, 0)));
  scroll_->setPageStep(static_cast<int>(onScreen));
  scroll_->setValue(static_cast<int>(topRow()));
  scroll_->setVisible(scroll_->maximum() > 0);
}

void LinesWindow::followViewScroll() {
  const std::int64_t top = topRow();
  const std::int64_t rows = model_->rows().size();
  // While the page still holds the rows on screen, as pageKeeps() judges, nothing moves.
  if (pageKeeps(model_->pageStart(), top, bottomRow(), rows)) return;
  movePage(pageStartFor(top, bottomRow(), rows));
  const Paging paging(paging_);
  // After the move the view's value is recomputed so the same top row stays shown, e.g. top 5000
  // and a new page start of 4900 give 100.
  table_->verticalScrollBar()->setValue(static_cast<int>(top - model_->pageStart()));
}

void LinesWindow::showTopRow(std::int64_t row) {
  const std::int64_t rows = model_->rows().size();
  const std::int64_t bottom =
      std::max<std::int64_t>(std::min(row + rowsOnScreen(*table_), rows) - 1, 0);
  if (!pageKeeps(model_->pageStart(), row, bottom, rows)) {
    movePage(pageStartFor(row, bottom, rows));
  }
  const Paging paging(paging_);
  // The value is relative to the page, which may just have moved.
  table_->verticalScrollBar()->setValue(static_cast<int>(row - model_->pageStart()));
}

void LinesWindow::showRow(std::int64_t row) {
  const std::int64_t rows = model_->rows().size();
  if (!pageKeeps(model_->pageStart(), row, row, rows)) movePage(pageStartFor(row, row, rows));
  // pageRowOf() is valid here because the page was just moved to hold row.
  table_->scrollTo(model_->index(model_->pageRowOf(row), 0));
}

void LinesWindow::movePage(std::int64_t start) {
  const Paging paging(paging_);
  model_->movePage(start);
  selectInPage();
}

void LinesWindow::selectInPage() {
  const Paging paging(paging_);
  const std::int64_t start = model_->pageStart();
  const int rows = model_->rowCount();
  const int columns = model_->columnCount();
  QItemSelection selection;
  if (rows > 0 && columns > 0) {
    // Selected ranges are clipped to the page and turned into page rows across every column, e.g.
    // with page start 1000, rows 1010 to 1012 become page rows 10 to 12.
    for (const RowRanges::Range& range : selected_.within(start, start + rows - 1)) {
      selection.select(model_->index(static_cast<int>(range.first - start), 0),
                       model_->index(static_cast<int>(range.last - start), columns - 1));
    }
  }
  QItemSelectionModel* selectionModel = table_->selectionModel();
  // Replacing the whole selection clears page rows that now show other, unselected rows.
  selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
  const int current = currentRow_ >= 0 ? model_->pageRowOf(currentRow_) : -1;
  // NoUpdate moves the current index without touching the selection, and the current column is
  // kept.
  if (current >= 0 && selectionModel->currentIndex().row() != current) {
    selectionModel->setCurrentIndex(
        model_->index(current, std::max(selectionModel->currentIndex().column(), 0)),
        QItemSelectionModel::NoUpdate);
  }
}

void LinesWindow::selectRow(std::int64_t row) {
  showRow(row);
  // Not paging, so followSelection() also sees this, but selected_ is then reset to exactly this
  // row anyway.
  table_->selectionModel()->setCurrentIndex(
      model_->index(model_->pageRowOf(row), 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selected_.clear();
  selected_.add(row, row);
}

void LinesWindow::followSelection(const QItemSelection& selected,
                                  const QItemSelection& deselected) {
  const std::int64_t start = model_->pageStart();
  for (const QItemSelectionRange& range : deselected) {
    // Page rows are turned into rows of all rows by adding the page start.
    selected_.remove(start + range.top(), start + range.bottom());
  }
  for (const QItemSelectionRange& range : selected) {
    selected_.add(start + range.top(), start + range.bottom());
  }
}

bool LinesWindow::rowKey(const QKeyEvent& key) {
  const std::int64_t rows = model_->rows().size();
  // With no rows, every key is left to the view.
  if (rows == 0) return false;
  // Ctrl+A selects every row, not only the page's.
  if (key.matches(QKeySequence::SelectAll)) {
    selected_.clear();
    selected_.add(0, rows - 1);
    selectInPage();
    return true;
  }
  const bool home = key.key() == Qt::Key_Home;
  // Only Ctrl+Home and Ctrl+End go on; any other key is the view's.
  if (!(key.modifiers() & Qt::ControlModifier) || (!home && key.key() != Qt::Key_End)) {
    return false;
  }
  const std::int64_t row = home ? 0 : rows - 1;
  if (!(key.modifiers() & Qt::ShiftModifier)) {
    selectRow(row);
    return true;
  }
  // Extends from the current row, or from row 0 when there is none, e.g. current 40 and
  // Ctrl+Shift+End over 100 rows adds rows 40 to 99.
  const std::int64_t from = std::max<std::int64_t>(currentRow_, 0);
  selected_.add(std::min(from, row), std::max(from, row));
  showRow(row);
  selectInPage();
  // The current index moves to the target row while the selection set above stays as it is.
  table_->selectionModel()->setCurrentIndex(model_->index(model_->pageRowOf(row), 0),
                                            QItemSelectionModel::NoUpdate);
  return true;
}

}  // namespace nelvo
