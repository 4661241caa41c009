#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "chart/series_fill.h"
#include "linelist/line_scan.h"
#include "linelist/molecule.h"

namespace nelvo {

// Takes a scan's lines into one SeriesFill per molecule, off the chart, to be
// handed to the chart's series whole (LineChart::adoptPoints) when the scan ends.
class MoleculeFillSink : public PointSink {
 public:
  explicit MoleculeFillSink(std::array<SeriesFill, kMoleculeCount>& fills) : fills_(fills) {}

  void addPoint(int molecule, double x, double y) override {
    fills_[static_cast<std::size_t>(molecule - 1)].add(x, y);
  }
  void addPoints(std::span<const ScanPoint> points) override {
    for (const ScanPoint& point : points) {
      fills_[static_cast<std::size_t>(point.molecule - 1)].add(point.x, point.y);
    }
  }

 private:
  std::array<SeriesFill, kMoleculeCount>& fills_;
};

}  // namespace nelvo
