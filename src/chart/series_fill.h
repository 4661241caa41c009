#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "chart/point_store.h"

namespace nelvo {

// The largest coordinate magnitude the chart's axes can show, with room for a range from its
// negative to its positive (QCustomPlot refuses limits or spans of 1E250).
inline constexpr double kLargestDrawable = 1e249;

// Whether a point can be drawn: both coordinates finite and of magnitude below kLargestDrawable.
inline bool isDrawablePoint(double x, double y) {
  return std::fabs(x) < kLargestDrawable && std::fabs(y) < kLargestDrawable;  // false for NaN
}

// The points of one chart series gathered apart from the chart, on any thread, to be handed to it
// whole (LineChart::adoptPoints) in O(1). Follows the chart's rule for each point: a drawable one
// is stored, any other (isDrawablePoint) only counted. Used by one thread at a time.
//   SeriesFill fill;                       // on a worker
//   for (...) fill.add(x, y);
//   fill.prepare();
//   chart.adoptPoints(series, fill);       // on the chart's thread
class SeriesFill {
 public:
  // Amortised O(1), no allocation per point; points may come in any x order.
  void add(double x, double y) {
    if (!isDrawablePoint(x, y)) {
      ++undrawable_;
      return;
    }
    points_.append(x, y);
  }
  // Adds points that are all drawable (isDrawablePoint), as add() does, and counts `undrawable`
  // points given that were not.
  void addDrawable(std::span<const ChartPoint> points, std::int64_t undrawable) {
    points_.append(points);
    undrawable_ += undrawable;
  }
  // Sorts the points by x (stably) if some came out of order and builds their pyramid, so the
  // chart's next draw need not.
  void prepare() { points_.prepare(); }
  // Removes every point and zeroes the undrawable count.
  void clear() {
    points_.clear();
    undrawable_ = 0;
  }

  PointStore& points() { return points_; }
  const PointStore& points() const { return points_; }
  // The points given to add() that were not stored.
  std::int64_t undrawableCount() const { return undrawable_; }
  void setUndrawableCount(std::int64_t count) { undrawable_ = count; }

 private:
  PointStore points_;
  std::int64_t undrawable_ = 0;
};

}  // namespace nelvo
