#include "plot/plot_scan.h"

#include <QMetaObject>

#include "plot/molecule_fill_sink.h"

namespace nelvo {

namespace {

// Ends a scan early when its plot is cancelled.
struct ScanCancelled {};

// Tells how far the scan has come, and ends it when it is cancelled.
struct ScanWatch {
  const std::atomic<bool>& cancel;
  std::atomic<std::int64_t>& passed;
  std::atomic<std::int64_t>& records;

  void recordsPassed(std::int64_t passedNow, std::int64_t recordsNow) const {
    records.store(recordsNow, std::memory_order_relaxed);
    passed.store(passedNow, std::memory_order_relaxed);
    if (cancel.load(std::memory_order_relaxed)) throw ScanCancelled{};
  }
};

// Takes the scan's lines into the fills, counting them.
class FillSink : public MoleculeFillSink {
 public:
  FillSink(MoleculeFills& fills, double countBelow, const ScanWatch& watch)
      : MoleculeFillSink(fills, countBelow), watch_(watch) {}

  void linesOutOfOrder(std::int64_t afterLine) override { outOfOrderAfter = afterLine; }
  std::int64_t outOfOrderAfter = 0;

  void recordsPassed(std::int64_t passed, std::int64_t records) override {
    watch_.recordsPassed(passed, records);
  }

 private:
  ScanWatch watch_;
};

// Notes the molecule of every line and keeps none, telling the census's progress.
class CensusSink : public MoleculeCensusSink {
 public:
  CensusSink(MoleculesMet& met, const ScanWatch& watch) : MoleculeCensusSink(met), watch_(watch) {}

  void recordsPassed(std::int64_t passed, std::int64_t records) override {
    watch_.recordsPassed(passed, records);
  }

 private:
  ScanWatch watch_;
};

}  // namespace

PlotScan::PlotScan(std::string path, const ScanRequest& request, double countBelow)
    : path_(std::move(path)), request_(request), countBelow_(countBelow) {}

std::unique_ptr<PlotScan> PlotScan::census(std::string path) {
  auto scan = std::make_unique<PlotScan>(std::move(path), moleculeCensusRequest());
  scan->census_ = true;
  return scan;
}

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
  const ScanWatch watch{cancelRequested_, passed_, records_};
  FillSink sink(fills_, countBelow_, watch);
  CensusSink census(met_, watch);
  try {
    scanLines(path_, request_, census_ ? static_cast<PointSink&>(census) : sink);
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
