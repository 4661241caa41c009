#pragma once

#include <QObject>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "chart/series_fill.h"
#include "linelist/line_scan.h"
#include "linelist/molecule.h"
#include "linelist/molecule_census.h"
#include "plot/molecule_fill_sink.h"

namespace nelvo {

// One plot's scan on a worker thread, so that the window stays responsive:
// the lines go into one SeriesFill per molecule, which the window hands to the
// chart when the scan has ended (LineChart::adoptPoints, O(1)). The fills are
// prepared for drawing (sorted, levels of detail built) on the worker too.
// ended() is emitted on the object's thread once the worker is done; the
// results below are valid from then on.
class PlotScan : public QObject {
  Q_OBJECT

 public:
  // Counts the delivered values below countBelow on the way (none with the
  // default), so that nobody has to go over the points again for it.
  PlotScan(std::string path, const ScanRequest& request,
           double countBelow = -std::numeric_limits<double>::infinity());
  // The scan that finds which molecules the line list at path holds: every
  // line of the file, of any molecule, is read and its molecule noted
  // (moleculesMet(), also while it runs); no line is kept. An error ends it as
  // a plot's scan ends, with the molecules met before it noted.
  static std::unique_ptr<PlotScan> census(std::string path);
  // Cancels a running scan and waits for the worker.
  ~PlotScan() override;
  PlotScan(const PlotScan&) = delete;
  PlotScan& operator=(const PlotScan&) = delete;

  void start();
  // Asks the worker to stop after its current block; the lines delivered so
  // far are kept, as after an error.
  void cancel() { cancelRequested_ = true; }
  bool isRunning() const { return running_; }
  // Blocks until the worker is done, for a caller that cannot wait for ended()
  // (the application is quitting); ended() is then not emitted.
  void waitUntilEnded();
  // The share of the file's records passed, 0 to 1.
  double progress() const;

  // After ended(): the lines delivered, whether a cancel ended the scan, the
  // error that ended it (null when none), and the filled points by molecule
  // number - 1.
  std::int64_t delivered() const { return delivered_; }
  std::int64_t deliveredBelow() const { return below_; }
  bool wasCancelled() const { return cancelled_; }
  std::exception_ptr error() const { return error_; }
  MoleculeFills& fills() { return fills_; }
  // The line after which the scan met a descending wavenumber; 0 when none.
  std::int64_t outOfOrderAfter() const { return outOfOrderAfter_; }
  // Whether this is a census, and the molecules it met so far.
  bool isCensus() const { return census_; }
  const MoleculesMet& moleculesMet() const { return met_; }

 signals:
  void ended();

 private:
  void run() noexcept;

  std::string path_;
  ScanRequest request_;
  double countBelow_;
  MoleculeFills fills_;
  std::atomic<bool> cancelRequested_ = false;
  std::atomic<std::int64_t> passed_ = 0;
  std::atomic<std::int64_t> records_ = 0;
  bool running_ = false;
  std::int64_t delivered_ = 0;
  std::int64_t below_ = 0;
  bool cancelled_ = false;
  std::int64_t outOfOrderAfter_ = 0;
  std::exception_ptr error_;
  bool census_ = false;
  MoleculesMet met_;
  std::thread worker_;
};

}  // namespace nelvo
