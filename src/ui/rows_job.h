#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <thread>

#include "linelist/lines_in_view.h"

namespace nelvo {

// Work on the rows of the table of lines in view (finding the lines in view,
// sorting them) on a worker thread, so that the windows stay responsive, with
// the progress and Cancel of a plot's scan. ended() is emitted on the object's
// thread once the worker is done; the results are valid from then on.
class RowsJob : public QObject {
  Q_OBJECT

 public:
  using Work = std::function<LinesInView(WorkProgress&)>;

  explicit RowsJob(Work work);
  // Cancels a running job and waits for the worker.
  ~RowsJob() override;
  RowsJob(const RowsJob&) = delete;
  RowsJob& operator=(const RowsJob&) = delete;

  void start();
  void cancel() { progress_.cancel = true; }
  // The share of the work done, 0 to 1.
  double progress() const;

  // After ended(): the rows (none after a cancel or an error), whether a
  // cancel ended the work, the error that ended it.
  LinesInView& rows() { return rows_; }
  bool wasCancelled() const { return cancelled_; }
  std::exception_ptr error() const { return error_; }

 signals:
  void ended();

 private:
  Work work_;
  WorkProgress progress_;
  LinesInView rows_;
  bool cancelled_ = false;
  std::exception_ptr error_;
  std::thread worker_;
};

}  // namespace nelvo
