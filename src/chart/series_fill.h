#pragma once

#include <cmath>
#include <cstdint>

#include "chart/point_store.h"

namespace nelvo {

// The largest coordinate magnitude a chart axis can show, with room for a range from its
// negative to its positive (QCustomPlot refuses limits or spans of 1E250 and more).
inline constexpr double kLargestDrawable = 1e249;

// Whether a chart axis can place the coordinate: false for NaN, the infinities and magnitudes
// of kLargestDrawable and more.
inline bool isDrawable(double coordinate) {
  return std::fabs(coordinate) < kLargestDrawable;
}

// The points of one series made away from the chart, on any thread, and handed to it at once
// with LineChart::adoptPoints(). Points that no axis could place are counted, not stored, as
// LineChart::addPoint() does.
class SeriesFill {
 public:
  void add(double x, double y) {
    if (isDrawable(x) && isDrawable(y)) {
      points_.append(x, y);
    } else {
      ++undrawable_;
    }
  }
  // Sorts the points and builds their levels of detail, so that the chart draws them without
  // that work.
  void prepare() { points_.prepare(); }

  PointStore& points() { return points_; }
  const PointStore& points() const { return points_; }
  std::int64_t undrawable() const { return undrawable_; }
  void setUndrawable(std::int64_t count) { undrawable_ = count; }

 private:
  PointStore points_;
  std::int64_t undrawable_ = 0;
};

}  // namespace nelvo
