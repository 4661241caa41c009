#pragma once

// What the scans' fuzz targets compare between two scans of the same input:
// the points, bit for bit, and how the scan ended.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace nelvo::fuzz {

// The bounds an input's header picks its range from: the limits, zeros of
// both signs, and values on, between and beside the usual wavenumbers.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
inline constexpr double kBounds[] = {-kInfinity, -1e300, -1, -0.0, 0,   0.5,    1,     2,
                                     9.5,        10,     20, 99.5, 100, 1000.5, 1e300, kInfinity};

struct Point {
  int molecule;
  double x;
  double y;
};

struct Outcome {
  std::vector<Point> points;
  std::int64_t count = 0;
  std::string errorKind;  // empty when the scan returned
  std::string errorText;
};

inline bool sameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool samePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].molecule != b[i].molecule || !sameBits(a[i].x, b[i].x) || !sameBits(a[i].y, b[i].y)) {
      return false;
    }
  }
  return true;
}

}  // namespace nelvo::fuzz
