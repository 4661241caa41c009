#pragma once

#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "linelist/molecule.h"
#include "lines_table_model.h"
#include "rows_job.h"
#include "user_prompts.h"
#include "viewer/row_ranges.h"

class QKeyEvent;

namespace nelvo {

// The "Lines in view" window: a separate, non-modal window beside the main
// one, listing the lines the chart shows (its wavenumber range, the shown
// molecules) in a table read from the file on demand. A click on a header
// sorts by that column (again: the other way), on a worker with progress and
// Cancel; Ctrl+F finds, Enter copies a row's read-out, Ctrl+C the selection as
// tab-separated text, "Export lines..." writes CSV. The table's view holds a
// page of the rows (LinesTableModel); the window's own scroll bar spans every
// row, and the window keeps the selection and the current row over all rows,
// moving the page under the view as it scrolls.
class LinesWindow : public QWidget {
  Q_OBJECT

 public:
  LinesWindow(UserPrompts& prompts, QWidget* parent);
  ~LinesWindow() override;

  // What the table shows: the lines of source with lower <= wavenumber <=
  // upper of the shown molecules.
  struct View {
    std::shared_ptr<const LineRowSource> source;
    double lower = 0.0;
    double upper = 0.0;
    MoleculeSelection shown{};
    friend bool operator==(const View&, const View&) = default;
  };
  // Shows view (in the sort chosen), unless it is the one shown or coming.
  void showView(const View& view);
  const View& view() const { return view_; }

  // Selects record's row and scrolls to it, without lineSelected(); clears the
  // selection when no row shows record.
  void selectRecord(std::int64_t record);
  // The record of the current row, or -1.
  std::int64_t currentRecord() const;
  // The current row of all rows (model()->rows()), or -1.
  std::int64_t currentRow() const { return currentRow_; }
  // Makes row of all rows the current and only selected one, shown.
  void selectRow(std::int64_t row);

  // Sorts by column, ascending first, the other way when it is already sorted by it.
  void sortByColumn(int column);
  // Selects the next row that matches the find field's text.
  void findNext();
  // Writes the selected rows, or every row when none is selected, to a CSV
  // file the user names.
  void exportLines();
  // The selected rows as tab-separated text, one line per row, to the clipboard.
  void copySelection();
  // The current row's read-out, as a click on its line copies it.
  void copyReadout();

  // Rows are being found or sorted.
  bool isBusy() const { return job_ != nullptr; }
  // The rows shown and their source.
  LinesTableModel* model() const { return model_; }
  QTableView* table() const { return table_; }
  QLineEdit* findField() const { return find_; }
  // The scroll bar over every row; its value is the row at the top.
  QScrollBar* rowScrollBar() const { return scroll_; }
  QString countText() const { return count_->text(); }

 signals:
  // The user made record's row the current one.
  void lineSelected(std::int64_t record);
  // The rows of the last view or sort asked for are shown (or failed).
  void rowsShown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startJob(RowsJob::Work work);
  void jobEnded();
  void showCount();
  void showSortIndicator();
  // The selected rows of all rows, in order; all rows when allWhenNone and
  // none is selected.
  std::vector<RowRanges::Range> selectedRanges(bool allWhenNone) const;

  // Paging (lines_window_rows.cpp).
  void connectRows();
  // After new rows: no selection, the top row first, the scroll bar's range.
  void startRows();
  // The top row of all rows and the last one on screen.
  std::int64_t topRow() const;
  std::int64_t bottomRow() const;
  // Moves the page when the rows on screen come near its edge.
  void followViewScroll();
  // Shows row of all rows at the top (the scroll bar moved).
  void showTopRow(std::int64_t row);
  // Moves the page where it holds row well inside it, then shows row.
  void showRow(std::int64_t row);
  void movePage(std::int64_t start);
  // Selects the rows of selected_ in the page, and its current row.
  void selectInPage();
  void updateScrollRange();
  // The view's selection changed by the user: selected_ follows.
  void followSelection(const QItemSelection& selected, const QItemSelection& deselected);
  // Keys the view would do within its page only: Ctrl+Home, Ctrl+End (with
  // Shift: extending the selection), Ctrl+A.
  bool rowKey(const QKeyEvent& key);

  UserPrompts& prompts_;
  LinesTableModel* model_;
  QTableView* table_;
  QScrollBar* scroll_;
  QLabel* count_;
  QLineEdit* find_;
  QProgressBar* progress_;
  QToolButton* cancel_;
  QPushButton* export_;
  QTimer* progressTimer_;
  View view_;  // asked for: shown, or coming from the running job
  int sortColumn_ = -1;
  SortDirection sortDirection_ = SortDirection::Ascending;
  std::unique_ptr<RowsJob> job_;
  QString message_;         // an error or cancel of the last job
  bool selecting_ = false;  // the program selects a row: no lineSelected()
  RowRanges selected_;      // over all rows
  std::int64_t currentRow_ = -1;
  bool paging_ = false;  // the page moves: the view's changes are not the user's
  bool pageMoveDue_ = false;
};

}  // namespace nelvo
