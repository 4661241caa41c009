#pragma once

// A point sink that keeps every point a scan delivers, in the order delivered.
#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "linelist/line_scan.h"

namespace nelvo::testing {

struct CollectedPoint {
  int molecule;
  double x;
  double y;
  // Equal only when both values are the very same doubles, bit for bit.
  bool operator==(const CollectedPoint& other) const {
    return molecule == other.molecule &&
           std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(other.x) &&
           std::bit_cast<std::uint64_t>(y) == std::bit_cast<std::uint64_t>(other.y);
  }
};

inline std::ostream& operator<<(std::ostream& out, const CollectedPoint& point) {
  const auto precision = out.precision(std::numeric_limits<double>::max_digits10);
  out << '{' << point.molecule << ", " << point.x << ", " << point.y << '}';
  out.precision(precision);
  return out;
}

class CollectingSink : public PointSink {
 public:
  void addPoint(int molecule, double x, double y) override { points.push_back({molecule, x, y}); }
  std::vector<CollectedPoint> points;
};

}  // namespace nelvo::testing
