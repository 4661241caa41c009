#pragma once

#include <cstdint>

#include "chart/point_store.h"

namespace nelvo {

// Whole-series facts about the y values of one PointStore, each found in one pass over the points
// and kept until the store changes (points appended, removed or reordered), so asking again after
// every replot costs nothing.
class SeriesValueSummary {
 public:
  // The smallest y above 0; +infinity when no point has one. O(1) when the store's minimum is
  // above 0.
  double smallestPositiveY(const PointStore& points);
  // How many points have a y below value (NaN compares as nothing below). Kept for the last value
  // asked.
  std::int64_t countBelow(const PointStore& points, double value);

 private:
  struct Key {
    std::uint64_t generation = 0;  // 0: nothing kept
    std::int64_t size = 0;
    bool operator==(const Key&) const = default;
  };
  static Key keyOf(const PointStore& points) { return {points.generation(), points.size()}; }

  Key positiveKey_;
  double smallestPositive_ = 0;
  Key belowKey_;
  double belowValue_ = 0;
  std::int64_t below_ = 0;
};

}  // namespace nelvo
