/*
 * Answers two whole-series questions about y values in three steps. A shortcut uses the store's
 * extrema, then an answer kept from before is reused when its key of generation and size still
 * matches, then a full pass runs over the store's contiguous runs. Appending points or changing
 * the generation alters the key, so the kept answer goes stale.
 */
#include "chart/series_value_summary.h"

#include <limits>
#include <span>

namespace nelvo {

double SeriesValueSummary::smallestPositiveY(const PointStore& points) {
  if (points.empty()) return std::numeric_limits<double>::infinity();
  if (points.minY() > 0) return points.minY();
  if (positiveKey_ == keyOf(points)) return smallestPositive_;
  double smallest = std::numeric_limits<double>::infinity();
  for (std::int64_t i = 0; i < points.size();) {
    // A run may end before the last point, so the loop advances by each run's length until all
    // points are seen.
    const std::span<const ChartPoint> run = points.contiguous(i, points.size());
    for (const ChartPoint& p : run)
      if (p.y > 0 && p.y < smallest) smallest = p.y;
    i += static_cast<std::int64_t>(run.size());
  }
  positiveKey_ = keyOf(points);
  smallestPositive_ = smallest;
  return smallest;
}

std::int64_t SeriesValueSummary::countBelow(const PointStore& points, double value) {
  // The store's extrema answer without a pass when all points lie on one side.
  if (points.empty() || !(points.minY() < value)) return 0;
  if (points.maxY() < value) return points.size();
  if (belowKey_ == keyOf(points) && belowValue_ == value) return below_;
  std::int64_t count = 0;
  for (std::int64_t i = 0; i < points.size();) {
    const std::span<const ChartPoint> run = points.contiguous(i, points.size());
    for (const ChartPoint& p : run) count += p.y < value;
    i += static_cast<std::int64_t>(run.size());
  }
  belowKey_ = keyOf(points);
  belowValue_ = value;
  below_ = count;
  return count;
}

}  // namespace nelvo
