#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "chart/range_extrema_pyramid.h"

namespace nelvo {

struct ChartPoint {
  double x;
  double y;
};

// One chunk of a PointStore, given back (chunk_memory.h) when dropped.
struct PointChunkRelease {
  void operator()(ChartPoint* chunk) const noexcept;
};
using PointChunk = std::unique_ptr<ChartPoint[], PointChunkRelease>;

// The points of one chart series, kept in ascending x for drawing. Points live in fixed chunks of
// 128 Ki points (2 MiB, see chunk_memory.h), so appending is O(1) without reallocating or copying
// what is stored and without a page fault per page (16 bytes a point plus the pyramid's half).
// Points appended out of x order are sorted, stably, by prepare().
// A store is used by one thread at a time; it may be filled and prepared on one thread and then
// handed to another (swap()).
class PointStore {
 public:
  static constexpr int kChunkBits = 17;
  static constexpr std::int64_t kChunkSize = std::int64_t{1} << kChunkBits;

  PointStore();
  ~PointStore();
  PointStore(const PointStore&) = delete;
  PointStore& operator=(const PointStore&) = delete;

  // Points with a non-finite coordinate are ignored.
  void append(double x, double y) {
    if (!(x - x == 0.0) || !(y - y == 0.0)) return;  // NaN or infinity
    if ((size_ & (kChunkSize - 1)) == 0) addChunk();
    chunks_.back()[size_ & (kChunkSize - 1)] = ChartPoint{x, y};
    ++size_;
    if (x < lastX_) sorted_ = false;
    lastX_ = x;
    if (x < minX_) minX_ = x;
    if (x > maxX_) maxX_ = x;
    if (y < minY_) minY_ = y;
    if (y > maxY_) maxY_ = y;
  }
  // The same for a run of points, every coordinate finite: copied whole stretches at a time.
  void append(std::span<const ChartPoint> points);
  // Removes every point and releases the memory (to the pool of chunk_memory.h).
  void clear();
  // Exchanges the contents of two stores, pyramids included, in O(1).
  void swap(PointStore& other) noexcept;

  std::int64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const ChartPoint& at(std::int64_t i) const {
    return chunks_[static_cast<std::size_t>(i >> kChunkBits)][i & (kChunkSize - 1)];
  }
  // The points [begin, end) that follow begin in its chunk, as one contiguous run (the whole range
  // if it ends inside that chunk); empty if begin >= end. Walks a range with raw pointers:
  //   for (i = begin; i < end; i += run.size()) run = store.contiguous(i, end); ...
  // The range is cut to [0, size()).
  std::span<const ChartPoint> contiguous(std::int64_t begin, std::int64_t end) const;
  // Extrema over every point, in whatever order they came; meaningless while empty().
  double minX() const { return minX_; }
  double maxX() const { return maxX_; }
  double minY() const { return minY_; }
  double maxY() const { return maxY_; }

  // Sorts the points by x if some came out of order and brings the pyramid up to date; call
  // before lowerBound() and yExtrema(). Hands the unwritten pages of the last chunk back to the
  // system first, so the pyramid takes their room.
  void prepare();
  bool isSorted() const { return sorted_; }
  // The first index whose x is not below x (size() if none); needs prepared points.
  std::int64_t lowerBound(double x) const;
  // The first index whose x is above x (size() if none); needs prepared points.
  std::int64_t upperBound(double x) const;
  // Extrema of the y values of points [begin, end); needs prepared points.
  ValueExtrema yExtrema(std::int64_t begin, std::int64_t end) const {
    return pyramid_.query(*this, begin, end);
  }

  // Changes whenever stored points are removed or reordered (not on append). No two stores share
  // a generation, so one that took another's points by swap() shows a different one.
  std::uint64_t generation() const { return generation_; }
  std::int64_t memoryBytes() const;

 private:
  void addChunk();
  void sortByX();
  void resetExtrema();

  std::vector<PointChunk> chunks_;
  std::int64_t size_ = 0;
  bool sorted_ = true;
  double lastX_;
  double minX_, maxX_, minY_, maxY_;
  std::uint64_t generation_;
  std::int64_t trimmedAt_ = 0;  // size() when the last chunk was last trimmed
  RangeExtremaPyramid pyramid_;
};

}  // namespace nelvo
