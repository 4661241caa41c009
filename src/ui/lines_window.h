#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "linelist/molecule.h"
#include "lines_table_model.h"
#include "rows_job.h"
#include "user_prompts.h"

namespace nelvo {

// The "Lines in view" window: a separate, non-modal window beside the main
// one, listing the lines the chart shows (its wavenumber range, the shown
// molecules) in a table read from the file on demand. A click on a header
// sorts by that column (again: the other way), on a worker with progress and
// Cancel; Ctrl+F finds, Enter copies a row's read-out, Ctrl+C the selection as
// tab-separated text, "Export lines..." writes CSV.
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
  // The selected rows in order; all rows when allWhenNone and none is selected.
  std::vector<int> selectedRows(bool allWhenNone) const;

  UserPrompts& prompts_;
  LinesTableModel* model_;
  QTableView* table_;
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
};

}  // namespace nelvo
