#include "rows_job.h"

#include <QMetaObject>

namespace nelvo {

RowsJob::RowsJob(Work work) : work_(std::move(work)) {}

RowsJob::~RowsJob() {
  cancel();
  if (worker_.joinable()) worker_.join();
}

void RowsJob::start() {
  worker_ = std::thread([this] {
    try {
      rows_ = work_(progress_);
    } catch (const Cancelled&) {
      cancelled_ = true;
    } catch (...) {
      error_ = std::current_exception();
    }
    // The worker is joined on the object's thread before ended() is emitted,
    // so that whoever handles it may delete the job.
    QMetaObject::invokeMethod(
        this,
        [this] {
          worker_.join();
          emit ended();
        },
        Qt::QueuedConnection);
  });
}

double RowsJob::progress() const {
  const std::int64_t total = progress_.total;
  return total > 0 ? static_cast<double>(progress_.done) / static_cast<double>(total) : 0.0;
}

}  // namespace nelvo
