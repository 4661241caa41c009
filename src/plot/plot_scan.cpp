#include "plot/plot_scan.h"

#include <QMetaObject>

#include "plot/molecule_fill_sink.h"

namespace nelvo {

namespace {

// Ends a scan early when its plot is cancelled.
struct ScanCancelled {};

// Takes the scan's lines into the fills, counting them, and tells how far the scan has come.
class FillSink : public MoleculeFillSink {
 public:
  FillSink(std::array<SeriesFill, kMoleculeCount>& fills, double countBelow,
           const std::atomic<bool>& cancel, std::atomic<std::int64_t>& passed,
           std::atomic<std::int64_t>& records)
      : MoleculeFillSink(fills, countBelow), cancel_(cancel), passed_(passed), records_(records) {}

  void linesOutOfOrder(std::int64_t afterLine) override { outOfOrderAfter = afterLine; }
  std::int64_t outOfOrderAfter = 0;

  void recordsPassed(std::int64_t passed, std::int64_t records) override {
    records_.store(records, std::memory_order_relaxed);
    passed_.store(passed, std::memory_order_relaxed);
    if (cancel_.load(std::memory_order_relaxed)) throw ScanCancelled{};
  }

 private:
  const std::atomic<bool>& cancel_;
  std::atomic<std::int64_t>& passed_;
  std::atomic<std::int64_t>& records_;
};

}  // namespace

PlotScan::PlotScan(std::string path, const ScanRequest& request, double countBelow)
    : path_(std::move(path)), request_(request), countBelow_(countBelow) {}

PlotScan::~PlotScan() {
  cancel();
  if (worker_.joinable()) worker_.join();
}

void PlotScan::start() {
  running_ = true;
  worker_ = std::thread([this] { run(); });
}

void PlotScan::waitUntilEnded() {
  if (worker_.joinable()) worker_.join();
  running_ = false;
}

double PlotScan::progress() const {
  const std::int64_t records = records_.load(std::memory_order_relaxed);
  if (records <= 0) return 0.0;
  return static_cast<double>(passed_.load(std::memory_order_relaxed)) /
         static_cast<double>(records);
}

void PlotScan::run() noexcept {
  FillSink sink(fills_, countBelow_, cancelRequested_, passed_, records_);
  try {
    scanLines(path_, request_, sink);
  } catch (const ScanCancelled&) {
    cancelled_ = true;
  } catch (...) {
    error_ = std::current_exception();
  }
  delivered_ = sink.delivered();
  outOfOrderAfter_ = sink.outOfOrderAfter;
  below_ = sink.below();
  try {
    for (SeriesFill& fill : fills_) fill.prepare();
  } catch (...) {
    if (!error_) error_ = std::current_exception();
  }
  // The results are read on the object's thread once ended() arrives there.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!running_) return;  // waited for already
        waitUntilEnded();
        emit ended();
      },
      Qt::QueuedConnection);
}

}  // namespace nelvo
