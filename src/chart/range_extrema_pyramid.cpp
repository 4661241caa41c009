/*
 * Builds and reads a pyramid of y extrema over a PointStore. update() extends every level from
 * covered_ up to the store's size, and rebuilds them all when the store's generation changes.
 * query() scans the unaligned ends of a range at each level and climbs one level for the aligned
 * middle. Level 0 lives in the pieced lowest_, higher levels in upper_. A query must be given the
 * store the pyramid was last updated with, because its lowest step reads that store's points
 * directly.
 */
#include "chart/range_extrema_pyramid.h"

#include <algorithm>

#include "chart/point_store.h"

namespace nelvo {

void RangeExtremaPyramid::PiecedLevel::grow(std::int64_t size) {
  // Rounds up to whole pieces: a size of 4097 needs 2 pieces of 4096 entries.
  const std::size_t pieces = static_cast<std::size_t>((size + kPieceSize - 1) >> kPieceBits);
  // Pieces are only appended, never moved, so entries written by earlier updates stay where they
  // are.
  while (pieces_.size() < pieces)
    pieces_.push_back(std::make_unique_for_overwrite<ValueExtrema[]>(kPieceSize));
}

std::int64_t RangeExtremaPyramid::PiecedLevel::memoryBytes() const {
  return static_cast<std::int64_t>(pieces_.size()) * kPieceSize *
         static_cast<std::int64_t>(sizeof(ValueExtrema));
}

void RangeExtremaPyramid::clear() {
  lowest_.clear();
  upper_.clear();
  levelCount_ = 0;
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

  // Each level from the one below: recompute the block that was partial, then the new ones.
  std::int64_t firstBlock = covered_ >> kFanOutBits;
  // With covered_ 40 and n 100, firstBlock is 1 (points 32..63, partial before) and blocks is 4,
  // so blocks 1 to 3 are recomputed.
  std::int64_t blocks = (n + kFanOut - 1) >> kFanOutBits;
  std::int64_t below = n;  // entries of the level below
  // Stops once a level has a single entry; a store of one point builds no level, and query then
  // scans the store itself.
  for (std::size_t level = 0; below > 1; ++level) {
    auto fill = [&](auto& entries, auto&& entryBelow) {
      for (std::int64_t block = firstBlock; block < blocks; ++block) {
        ValueExtrema e;
        const std::int64_t begin = block << kFanOutBits;
        // The last block of a level may hold fewer than kFanOut entries.
        const std::int64_t end = std::min(begin + kFanOut, below);
        for (std::int64_t i = begin; i < end; ++i) e.include(entryBelow(i));
        entries[static_cast<std::size_t>(block)] = e;
      }
    };
    if (level == 0) {
      lowest_.grow(blocks);
      fill(lowest_, [&](std::int64_t i) { return store.at(i).y; });
    } else {
      // Adds at most one new level per pass; levels that already exist are resized and only their
      // blocks from firstBlock on are recomputed.
      if (upper_.size() < level) upper_.emplace_back();
      std::vector<ValueExtrema>& entries = upper_[level - 1];
      entries.resize(static_cast<std::size_t>(blocks));
      if (level == 1)
        fill(entries, [&](std::int64_t i) -> const ValueExtrema& { return lowest_[i]; });
      else
        fill(entries, [&](std::int64_t i) -> const ValueExtrema& {
          return upper_[level - 2][static_cast<std::size_t>(i)];
        });
    }
    levelCount_ = std::max(levelCount_, level + 1);
    below = blocks;
    // The block that was partial at the next level up is the one containing this level's partial
    // block.
    firstBlock >>= kFanOutBits;
    blocks = (blocks + kFanOut - 1) >> kFanOutBits;
  }
  covered_ = n;
}

ValueExtrema RangeExtremaPyramid::query(const PointStore& store, std::int64_t begin,
                                        std::int64_t end) const {
  ValueExtrema result;
  begin = std::max<std::int64_t>(begin, 0);
  // Points past covered_ have no entries yet, so a range reaching beyond them is clipped.
  end = std::min(end, covered_);
  if (begin >= end) return result;

  // Read the unaligned ends at the current level, then go one level up for the aligned middle.
  auto scan = [&](std::size_t level, std::int64_t from, std::int64_t to) {
    if (level == 0) {
      for (std::int64_t i = from; i < to; ++i) result.include(store.at(i).y);
    } else if (level == 1) {
      for (std::int64_t i = from; i < to; ++i) result.include(lowest_[i]);
    } else {
      const std::vector<ValueExtrema>& entries = upper_[level - 2];
      for (std::int64_t i = from; i < to; ++i) result.include(entries[static_cast<std::size_t>(i)]);
    }
  };
  std::size_t level = 0;  // 0: the points, 1: lowest_, k: upper_[k - 2]
  while (true) {
    // kFanOut is a power of two, so masking rounds: begin 5 and end 70 give 32 and 64, so entries
    // 5..31 and 64..69 are scanned here and block 1 is read one level up.
    const std::int64_t alignedBegin = (begin + kFanOut - 1) & ~(kFanOut - 1);
    const std::int64_t alignedEnd = end & ~(kFanOut - 1);
    // At the top level, or when no whole block fits inside the range, what remains is scanned
    // entry by entry.
    if (level == levelCount_ || alignedBegin >= alignedEnd) {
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

// The upper levels count by capacity, since vectors may hold more room than their entries.
std::int64_t RangeExtremaPyramid::memoryBytes() const {
  std::int64_t bytes = lowest_.memoryBytes();
  for (const auto& entries : upper_)
    bytes += static_cast<std::int64_t>(entries.capacity() * sizeof(ValueExtrema));
  return bytes;
}

}  // namespace nelvo
