/*
 * Builds the "Lines in view" window and runs its row jobs. showView() and sortByColumn() start a
 * RowsJob that finds the rows on a worker and sorts them when a sort column is set; jobEnded()
 * hands the result to the model, resets paging and restores the current record. A timer shows
 * progress only for long work. Each user action goes through runGuarded, so an exception ends in
 * an error box. Copy, export and find read the model's source through the selection the window
 * keeps over all rows.
 */
#include "lines_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "error_guard.h"
#include "linelist/output_file.h"
#include "plot/qt_text.h"
#include "viewer/line_find.h"

namespace nelvo {

namespace {

// Work shorter than this shows no progress.
constexpr int kProgressDelayMs = 250;
// The timer first fires after kProgressDelayMs, then switches itself to this interval, so progress
// refreshes every 50 ms.
constexpr int kProgressIntervalMs = 50;

}  // namespace

LinesWindow::LinesWindow(UserPrompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), prompts_(prompts) {
  setObjectName(QStringLiteral("LinesInView"));
  setWindowTitle(QStringLiteral("Lines in view"));
  resize(640, 420);

  model_ = new LinesTableModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("LinesTable"));
  table_->setAccessibleName(QStringLiteral("Lines in view"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setWordWrap(false);
  table_->setCornerButtonEnabled(false);
  // Rows of one height and no per-row header; the view holds a page of the
  // rows and the window's scroll bar spans them all.
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Per-item scrolling makes the view's scroll value a page row, which topRow() adds to the page
  // start.
  table_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table_->horizontalHeader()->setDefaultSectionSize(120);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->horizontalHeader()->setSortIndicatorShown(false);
  table_->horizontalHeader()->setSectionsClickable(true);
  // The filter sees Enter, Ctrl+Home, Ctrl+End and Ctrl+A before the view, which would act within
  // its page only.
  table_->installEventFilter(this);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName(QStringLiteral("LinesScroll"));
  scroll_->setAccessibleName(QStringLiteral("Lines in view scroll bar"));
  scroll_->hide();

  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("LinesCount"));
  find_ = new QLineEdit(this);
  find_->setObjectName(QStringLiteral("LinesFind"));
  find_->setAccessibleName(QStringLiteral("Find"));
  find_->setPlaceholderText(QStringLiteral("Find (Ctrl+F): wavenumber or text"));
  find_->setToolTip(QStringLiteral(
      "A number finds the next line whose wavenumber starts with it; text is looked for in the "
      "assignment columns"));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("LinesProgress"));
  // A 0 to 1000 range maps progress() in tenths of a percent, e.g. 0.4567 becomes 456.
  progress_->setRange(0, 1000);
  progress_->setTextVisible(false);
  progress_->setMaximumWidth(120);
  progress_->hide();
  cancel_ = new QToolButton(this);
  cancel_->setObjectName(QStringLiteral("LinesCancel"));
  cancel_->setText(QStringLiteral("Cancel"));
  cancel_->hide();
  export_ = new QPushButton(QStringLiteral("Export lines..."), this);
  export_->setObjectName(QStringLiteral("btExportLines"));
  export_->setToolTip(
      QStringLiteral("Write the selected lines, or every line in view, to a CSV file"));

  auto* bar = new QHBoxLayout;
  bar->addWidget(count_, 1);
  bar->addWidget(progress_);
  bar->addWidget(cancel_);
  bar->addWidget(find_);
  bar->addWidget(export_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* rows = new QHBoxLayout;
  rows->setSpacing(0);
  rows->addWidget(table_, 1);
  rows->addWidget(scroll_);
  layout->addLayout(rows, 1);
  layout->addLayout(bar);

  progressTimer_ = new QTimer(this);
  connect(progressTimer_, &QTimer::timeout, this, [this] {
    progressTimer_->setInterval(kProgressIntervalMs);
    // A timeout that arrives after the job has ended shows nothing.
    if (!job_) return;
    progress_->setValue(static_cast<int>(job_->progress() * 1000));
    progress_->show();
    cancel_->show();
  });
  connect(cancel_, &QToolButton::clicked, this, [this] {
    if (job_) job_->cancel();
  });
  connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { runGuarded(prompts_, [this, column] { sortByColumn(column); }); });
  connectRows();
  connect(find_, &QLineEdit::returnPressed, this,
          [this] { runGuarded(prompts_, [this] { findNext(); }); });
  connect(export_, &QPushButton::clicked, this,
          [this] { runGuarded(prompts_, [this] { exportLines(); }); });

  // Each key becomes a window-wide action whose trigger calls the given member function through
  // runGuarded.
  const auto addKey = [this](const char* name, const QKeySequence& key, auto handler) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this,
            [this, handler] { runGuarded(prompts_, [this, handler] { (this->*handler)(); }); });
    addAction(action);
  };
  addKey("ActionCopyLines", QKeySequence::Copy, &LinesWindow::copySelection);
  addKey("ActionFindLine", QKeySequence::Find, &LinesWindow::findNext);
  showCount();
}

LinesWindow::~LinesWindow() = default;

void LinesWindow::showView(const View& view) {
  // view_ is set as soon as a job is asked for, so a view that is already coming is not asked for
  // twice.
  if (view == view_) return;
  view_ = view;
  // The sort is copied into the work by value, so that a later click does not change what a
  // running job does.
  const int column = sortColumn_;
  const SortDirection direction = sortDirection_;
  startJob([view, column, direction](WorkProgress& progress) {
    if (!view.source) return LinesInView();
    LinesInView rows = view.source->linesInView(view.lower, view.upper, view.shown, progress);
    // With no sort column, the rows keep the order linesInView returns.
    if (column < 0) return rows;
    return view.source->sortedBy(rows, column, direction, progress);
  });
}

void LinesWindow::startJob(RowsJob::Work work) {
  job_ = std::make_unique<RowsJob>(std::move(work));  // a running one is cancelled
  connect(job_.get(), &RowsJob::ended, this,
          [this] { runGuarded(prompts_, [this] { jobEnded(); }); });
  job_->start();
  // Clearing the message lets showCount() show the row count again after this job, unless the job
  // fails or is cancelled.
  message_.clear();
  progressTimer_->start(kProgressDelayMs);
  count_->setText(QStringLiteral("Finding the lines..."));
}

void LinesWindow::jobEnded() {
  // Moving the job out makes isBusy() false for the rest of this handler and destroys the job when
  // the handler returns.
  const std::unique_ptr<RowsJob> job = std::move(job_);
  progressTimer_->stop();
  progress_->hide();
  cancel_->hide();
  // On cancel the model keeps its former rows and selection untouched.
  if (job->wasCancelled()) {
    message_ = QStringLiteral("Cancelled: the table shows the lines as they were.");
  } else if (job->error()) {
    try {
      std::rethrow_exception(job->error());
    } catch (const std::exception& error) {
      message_ = fromBytes(error.what());
    }
    // After an error the table is emptied, with no columns.
    model_->show(nullptr, {});
    startRows();
  } else {
    // The current record is read before the model changes, since currentRow_ indexes the old rows;
    // selectRecord() then finds it in the new rows or clears the selection.
    const std::int64_t current = currentRecord();
    // A table with no columns has shown nothing before, so columns are sized only the first time
    // and widths the user set later are kept.
    const bool firstColumns = model_->columnCount() == 0;
    model_->show(view_.source, std::move(job->rows()));
    startRows();
    // Wide enough for the headers and the rows on screen (the view measures no others).
    if (firstColumns) table_->resizeColumnsToContents();
    if (current >= 0) selectRecord(current);
  }
  showSortIndicator();
  showCount();
  emit rowsShown();
}

void LinesWindow::showCount() {
  if (!message_.isEmpty()) {
    count_->setText(message_);
    return;
  }
  const std::int64_t rows = model_->rows().size();
  // For example 1 gives "1 line", while 0 and 2 give "0 lines" and "2 lines".
  count_->setText(rows == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(rows));
}

void LinesWindow::showSortIndicator() {
  QHeaderView* header = table_->horizontalHeader();
  header->setSortIndicatorShown(sortColumn_ >= 0);
  if (sortColumn_ >= 0) {
    header->setSortIndicator(sortColumn_, sortDirection_ == SortDirection::Ascending
                                              ? Qt::AscendingOrder
                                              : Qt::DescendingOrder);
  }
}

void LinesWindow::sortByColumn(int column) {
  if (!model_->source()) return;
  // A click on the sorted column flips the direction; a click on any other column starts
  // ascending, so three clicks on one column give ascending, descending, ascending.
  sortDirection_ = column == sortColumn_ && sortDirection_ == SortDirection::Ascending
                       ? SortDirection::Descending
                       : SortDirection::Ascending;
  sortColumn_ = column;
  const View view = view_;
  // Clearing view_ defeats the equality check in showView(), forcing a new job with the new sort.
  view_ = {};
  showView(view);
}

void LinesWindow::selectRecord(std::int64_t record) {
  const std::int64_t row = record >= 0 ? model_->rows().rowOf(record) : -1;
  // selecting_ keeps the currentRowChanged handler from emitting lineSelected() for this change.
  selecting_ = true;
  if (row < 0) {
    table_->clearSelection();
    selected_.clear();
  } else {
    selectRow(row);
  }
  selecting_ = false;
}

std::int64_t LinesWindow::currentRecord() const {
  return currentRow_ >= 0 && model_->source() ? model_->rows().recordAt(currentRow_) : -1;
}

void LinesWindow::findNext() {
  // Ctrl+F with an empty, unfocused field only focuses it; once there is text, or the field has
  // focus, it searches.
  if (!find_->hasFocus() && find_->text().isEmpty()) {
    find_->setFocus();
    return;
  }
  if (!model_->source()) return;
  // The search is given the current row so that it can look past it for the next match.
  const std::int64_t row = findNextRow(*model_->source(), model_->rows(), currentRow_,
                                       findQuery(find_->text().toStdString()));
  if (row < 0) {
    count_->setText(QStringLiteral("Not found: %1").arg(find_->text()));
    return;
  }
  // Restores the count after an earlier "Not found" message.
  showCount();
  selectRow(row);
}

std::vector<RowRanges::Range> LinesWindow::selectedRanges(bool allWhenNone) const {
  if (selected_.empty() && allWhenNone && model_->rows().size() > 0) {
    // With nothing selected and 500 rows, this gives the single range 0 to 499.
    return {{0, model_->rows().size() - 1}};
  }
  return selected_.ranges();
}

void LinesWindow::exportLines() {
  const LineRowSource* source = model_->source();
  if (!source) return;
  const std::optional<std::string> path =
      filePath(prompts_.askSaveFile({QStringLiteral("Export lines"), QStringLiteral("CSV files"),
                                     QStringLiteral("*.csv"), QDir::currentPath()}));
  if (!path) return;
  // The guard's destructor restores the cursor even when a write throws.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  OutputFile out(*path);
  std::string text = source->csvHeader();
  for (const RowRanges::Range& range : selectedRanges(true)) {
    for (std::int64_t row = range.first; row <= range.last; ++row) {
      text += source->csvRow(model_->rows().recordAt(row));
      // The text is flushed at each 1 MiB (1048576 bytes), so memory stays bounded however many
      // rows are exported.
      if (text.size() >= (1u << 20)) {
        out.write(text);
        text.clear();
      }
    }
  }
  out.write(text);
  // commit() runs only after every write succeeded; a throw above skips it.
  out.commit();
}

void LinesWindow::copySelection() {
  const LineRowSource* source = model_->source();
  if (!source) return;
  QString text;
  const int columns = model_->columnCount();
  for (const RowRanges::Range& range : selectedRanges(false)) {
    for (std::int64_t row = range.first; row <= range.last; ++row) {
      for (int column = 0; column < columns; ++column) {
        // Cells are separated by tabs and rows end with a newline, e.g. 2 rows of 3 columns give 2
        // lines with 2 tabs each.
        if (column > 0) text += QLatin1Char('\t');
        text += fromBytes(source->cellText(model_->rows().recordAt(row), column));
      }
      text += QLatin1Char('\n');
    }
  }
  // An empty selection leaves the clipboard as it was.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void LinesWindow::copyReadout() {
  const std::int64_t record = currentRecord();
  // currentRecord() is -1 whenever there is no source, so the dereference only runs with one.
  if (record >= 0) QApplication::clipboard()->setText(fromBytes(model_->source()->readout(record)));
}

bool LinesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const auto& keyEvent = *static_cast<QKeyEvent*>(event);
    if (keyEvent.key() == Qt::Key_Return || keyEvent.key() == Qt::Key_Enter) {
      // Returning true keeps the view from also acting on Enter.
      runGuarded(prompts_, [this] { copyReadout(); });
      return true;
    }
    // rowKey() returns true only for the keys it handled itself.
    if (rowKey(keyEvent)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace nelvo
