#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace nelvo {

class PointStore;

// The smallest and largest value of a range; empty() when the range held no value.
struct ValueExtrema {
  double minimum = std::numeric_limits<double>::infinity();
  double maximum = -std::numeric_limits<double>::infinity();

  bool empty() const { return minimum > maximum; }
  void include(double value) {
    if (value < minimum) minimum = value;
    if (value > maximum) maximum = value;
  }
  void include(const ValueExtrema& other) {
    if (other.minimum < minimum) minimum = other.minimum;
    if (other.maximum > maximum) maximum = other.maximum;
  }
};

// Levels of detail over the y values of a PointStore: level k holds the extrema of blocks of
// 32^(k+1) consecutive points. A query over any index range reads at most 62 entries per level,
// so it costs O(log n) whatever the range's length. Memory: about half a byte per point.
class RangeExtremaPyramid {
 public:
  static constexpr int kFanOutBits = 5;
  static constexpr std::int64_t kFanOut = std::int64_t{1} << kFanOutBits;

  // Brings the levels up to date with the store's points. Points appended since the last update
  // cost O(new points); after the store was cleared or reordered everything is rebuilt.
  void update(const PointStore& store);
  // Extrema of the y values of points [begin, end) of the store the pyramid was last updated
  // with; the range is clipped to the points covered. Empty for an empty range.
  ValueExtrema query(const PointStore& store, std::int64_t begin, std::int64_t end) const;
  void clear();
  std::int64_t memoryBytes() const;

 private:
  // The entries of the lowest level, nearly all of the pyramid, in pieces of a fixed size: the
  // level grows with its store, update by update, without copying what it holds or leaving
  // copies behind.
  class PiecedLevel {
   public:
    static constexpr int kPieceBits = 12;
    static constexpr std::int64_t kPieceSize = std::int64_t{1} << kPieceBits;

    // Room for entries [0, size); entries added are unset.
    void grow(std::int64_t size);
    void clear() { pieces_.clear(); }
    ValueExtrema& operator[](std::int64_t i) {
      return pieces_[static_cast<std::size_t>(i >> kPieceBits)][i & (kPieceSize - 1)];
    }
    const ValueExtrema& operator[](std::int64_t i) const {
      return pieces_[static_cast<std::size_t>(i >> kPieceBits)][i & (kPieceSize - 1)];
    }
    std::int64_t memoryBytes() const;

   private:
    std::vector<std::unique_ptr<ValueExtrema[]>> pieces_;
  };

  // Level 0 and the levels above it; levelCount_ of them hold entries.
  PiecedLevel lowest_;
  std::vector<std::vector<ValueExtrema>> upper_;  // level k at upper_[k - 1]
  std::size_t levelCount_ = 0;
  std::int64_t covered_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace nelvo
