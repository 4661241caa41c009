#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "chart/series_fill.h"
#include "linelist/line_scan.h"
#include "linelist/molecule.h"

namespace nelvo {

// One fill per molecule number a line list can hold, by molecule number - 1.
using MoleculeFills = std::array<SeriesFill, kMaxMoleculeNumber>;

// Takes a scan's lines into one SeriesFill per molecule, off the chart, to be
// handed to the chart's series whole (LineChart::adoptPoints) when the scan ends.
// Counts the lines delivered, and those whose value lies below a threshold.
//
// The scan's threads sort each run's points out by molecule ahead of its turn
// (prepareRun), so delivering a run copies whole stretches of points into the
// fills: the thread that delivers every run does the least of the work.
class MoleculeFillSink : public PointSink {
 public:
  explicit MoleculeFillSink(MoleculeFills& fills,
                            double countBelow = -std::numeric_limits<double>::infinity())
      : fills_(fills), countBelow_(countBelow) {}

  void addPoint(int molecule, double x, double y) override;
  void addPoints(std::span<const ScanPoint> points) override;
  bool prepareRun(std::span<const ScanPoint> points, const char* records,
                  PreparedRun& prepared) const override;
  void addPreparedRun(std::span<const ScanPoint> points, const char* records,
                      std::string_view prepared) override;

  std::int64_t delivered() const { return delivered_; }
  // The lines delivered whose value lies below the threshold given.
  std::int64_t below() const { return below_; }

 private:
  MoleculeFills& fills_;
  double countBelow_;
  std::int64_t delivered_ = 0;
  std::int64_t below_ = 0;
};

}  // namespace nelvo
