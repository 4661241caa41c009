#include "chart/range_extrema_pyramid.h"

#include <algorithm>

#include "chart/point_store.h"

namespace nelvo {

void RangeExtremaPyramid::clear() {
  levels_.clear();
  covered_ = 0;
  generation_ = 0;
}

void RangeExtremaPyramid::update(const PointStore& store) {
  if (generation_ != store.generation()) {
    clear();
    generation_ = store.generation();
  }
  const std::int64_t n = store.size();
  if (n == covered_) return;

  // Level 0 from the points: recompute the block that was partial, then the new ones.
  std::int64_t firstBlock = covered_ >> kFanOutBits;
  std::int64_t blocks = (n + kFanOut - 1) >> kFanOutBits;
  std::int64_t below = n;  // entries of the level below
  for (std::size_t level = 0; below > 1; ++level) {
    if (levels_.size() <= level) levels_.emplace_back();
    std::vector<ValueExtrema>& entries = levels_[level];
    entries.resize(static_cast<std::size_t>(blocks));
    for (std::int64_t block = firstBlock; block < blocks; ++block) {
      ValueExtrema e;
      const std::int64_t begin = block << kFanOutBits;
      const std::int64_t end = std::min(begin + kFanOut, below);
      if (level == 0) {
        for (std::int64_t i = begin; i < end; ++i) e.include(store.at(i).y);
      } else {
        const std::vector<ValueExtrema>& lower = levels_[level - 1];
        for (std::int64_t i = begin; i < end; ++i) e.include(lower[static_cast<std::size_t>(i)]);
      }
      entries[static_cast<std::size_t>(block)] = e;
    }
    below = blocks;
    firstBlock >>= kFanOutBits;
    blocks = (blocks + kFanOut - 1) >> kFanOutBits;
  }
  covered_ = n;
}

ValueExtrema RangeExtremaPyramid::query(const PointStore& store, std::int64_t begin,
                                        std::int64_t end) const {
  ValueExtrema result;
  begin = std::max<std::int64_t>(begin, 0);
  end = std::min(end, covered_);
  if (begin >= end) return result;

  // Read the unaligned ends at the current level, then go one level up for the aligned middle.
  auto scan = [&](std::size_t level, std::int64_t from, std::int64_t to) {
    if (level == 0) {
      for (std::int64_t i = from; i < to; ++i) result.include(store.at(i).y);
    } else {
      const std::vector<ValueExtrema>& entries = levels_[level - 1];
      for (std::int64_t i = from; i < to; ++i) result.include(entries[static_cast<std::size_t>(i)]);
    }
  };
  std::size_t level = 0;  // 0: the points, k: levels_[k - 1]
  while (true) {
    const std::int64_t alignedBegin = (begin + kFanOut - 1) & ~(kFanOut - 1);
    const std::int64_t alignedEnd = end & ~(kFanOut - 1);
    if (level == levels_.size() || alignedBegin >= alignedEnd) {
      scan(level, begin, end);
      return result;
    }
    scan(level, begin, alignedBegin);
    scan(level, alignedEnd, end);
    begin = alignedBegin >> kFanOutBits;
    end = alignedEnd >> kFanOutBits;
    ++level;
  }
}

std::int64_t RangeExtremaPyramid::memoryBytes() const {
  std::int64_t bytes = 0;
  for (const auto& entries : levels_)
    bytes += static_cast<std::int64_t>(entries.capacity() * sizeof(ValueExtrema));
  return bytes;
}

}  // namespace nelvo
