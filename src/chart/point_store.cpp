/*
 * Keeps a series' points in fixed chunks from chunk_memory, following extrema, x order and a
 * generation as points arrive, and feeds the range-extrema pyramid. Appends fill the last chunk
 * and add a chunk at each chunk boundary; a point out of x order only clears sorted_. prepare()
 * then trims the last chunk, stable-sorts through ChunkIterator and updates the pyramid, which
 * lowerBound(), upperBound() and yExtrema() need. Sorting and clearing take a fresh generation, so
 * anything keyed by it sees the change.
 */
#include "chart/point_store.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <type_traits>
#include <utility>

#include "chart/chunk_memory.h"

namespace nelvo {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A generation no store has had, on any thread.
std::uint64_t newGeneration() {
  // Relaxed order suffices because only distinct values matter; the first call returns 1, so 0 is
  // never handed out.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Random access over the chunked points, so the standard algorithms sort and search in place.
class ChunkIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = ChartPoint;
  using difference_type = std::int64_t;
  using pointer = ChartPoint*;
  using reference = ChartPoint&;

  ChunkIterator() = default;
  ChunkIterator(const std::vector<PointChunk>* chunks, std::int64_t index)
      : chunks_(chunks), index_(index) {}

  reference operator*() const { return (*this)[0]; }
  pointer operator->() const { return &**this; }
  // The high bits of the index pick the chunk and the low kChunkBits bits the slot: index 131073
  // is chunk 1, slot 1. The reference is writable, which std::stable_sort needs.
  reference operator[](difference_type n) const {
    const std::int64_t i = index_ + n;
    return (*chunks_)[static_cast<std::size_t>(i >> PointStore::kChunkBits)]
                     [i & (PointStore::kChunkSize - 1)];
  }
  ChunkIterator& operator++() { return ++index_, *this; }
  ChunkIterator operator++(int) { return {chunks_, index_++}; }
  ChunkIterator& operator--() { return --index_, *this; }
  ChunkIterator operator--(int) { return {chunks_, index_--}; }
  ChunkIterator& operator+=(difference_type n) { return index_ += n, *this; }
  ChunkIterator& operator-=(difference_type n) { return index_ -= n, *this; }
  friend ChunkIterator operator+(ChunkIterator it, difference_type n) { return it += n; }
  friend ChunkIterator operator+(difference_type n, ChunkIterator it) { return it += n; }
  friend ChunkIterator operator-(ChunkIterator it, difference_type n) { return it -= n; }
  friend difference_type operator-(const ChunkIterator& a, const ChunkIterator& b) {
    return a.index_ - b.index_;
  }
  friend bool operator==(const ChunkIterator& a, const ChunkIterator& b) {
    return a.index_ == b.index_;
  }
  // Only the index is compared, so both iterators must walk the same chunks.
  friend auto operator<=>(const ChunkIterator& a, const ChunkIterator& b) {
    return a.index_ <=> b.index_;
  }

 private:
  const std::vector<PointChunk>* chunks_ = nullptr;
  std::int64_t index_ = 0;
};

}  // namespace

PointStore::PointStore() : generation_(newGeneration()) {
  resetExtrema();
}

PointStore::~PointStore() = default;

void PointStore::append(std::span<const ChartPoint> points) {
  while (!points.empty()) {
    // This also makes the first chunk when the store is empty (size_ 0).
    if ((size_ & (kChunkSize - 1)) == 0) addChunk();
    // With size_ 131000 the last chunk has 72 free slots, so at most 72 points go in this piece.
    const std::size_t room = static_cast<std::size_t>(kChunkSize - (size_ & (kChunkSize - 1)));
    const std::span<const ChartPoint> piece = points.first(std::min(room, points.size()));
    ChartPoint* const out = chunks_.back().get() + (size_ & (kChunkSize - 1));
    // One pass that copies and follows the extrema, each point read once.
    double lastX = lastX_, minX = minX_, maxX = maxX_, minY = minY_, maxY = maxY_;
    bool sorted = true;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const ChartPoint p = piece[i];
      out[i] = p;
      // Equal x counts as in order.
      sorted &= p.x >= lastX;
      lastX = p.x;
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    // Only cleared here; sortByX() and clear() set it again.
    if (!sorted) sorted_ = false;
    lastX_ = lastX;
    minX_ = minX;
    maxX_ = maxX;
    minY_ = minY;
    maxY_ = maxY;
    size_ += static_cast<std::int64_t>(piece.size());
    points = points.subspan(piece.size());
  }
  // The pyramid takes the points while they are in the processor's cache; points out of order
  // are sorted later, which builds it anew.
  if (sorted_) pyramid_.update(*this);
}

void PointStore::resetExtrema() {
  // The infinities let the first point replace every extremum, and any first x counts as in order.
  lastX_ = -kInfinity;
  minX_ = kInfinity;
  maxX_ = -kInfinity;
  minY_ = kInfinity;
  maxY_ = -kInfinity;
}

static_assert(PointStore::kChunkSize * sizeof(ChartPoint) == kChunkBytes);
// allocateChunk gives raw memory, so points must need no construction.
static_assert(std::is_trivially_default_constructible_v<ChartPoint>);

void PointChunkRelease::operator()(ChartPoint* chunk) const noexcept {
  releaseChunk(chunk);
}

void PointStore::addChunk() {
  // A store that outgrows its first chunk is likely to grow much more: later chunks are taken
  // whole at once.
  const bool eager = !chunks_.empty();
  // The first chunk is not taken eagerly.
  chunks_.push_back(PointChunk(static_cast<ChartPoint*>(allocateChunk(eager))));
}

void PointStore::clear() {
  chunks_.clear();
  // Also gives back the vector's own buffer.
  chunks_.shrink_to_fit();
  size_ = 0;
  // Reset so the next prepare() trims the new last chunk.
  trimmedAt_ = 0;
  sorted_ = true;
  resetExtrema();
  generation_ = newGeneration();
  pyramid_.clear();
}

void PointStore::swap(PointStore& other) noexcept {
  using std::swap;
  swap(chunks_, other.chunks_);
  swap(size_, other.size_);
  swap(sorted_, other.sorted_);
  swap(lastX_, other.lastX_);
  swap(minX_, other.minX_);
  swap(maxX_, other.maxX_);
  swap(minY_, other.minY_);
  swap(maxY_, other.maxY_);
  swap(generation_, other.generation_);
  swap(trimmedAt_, other.trimmedAt_);
  swap(pyramid_, other.pyramid_);
}

void PointStore::sortByX() {
  ChunkIterator first(&chunks_, 0);
  // Stable, so points of equal x keep their append order.
  std::stable_sort(first, first + size_,
                   [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
  sorted_ = true;
  // After the sort the last point has the largest x.
  lastX_ = maxX_;  // later points must not come below any stored one
  generation_ = newGeneration();
}

void PointStore::prepare() {
  // Trims only when points came since the last trim: size 131077 over 2 chunks leaves 5 points, so
  // 80 bytes are kept.
  if (size_ != trimmedAt_ && !chunks_.empty()) {
    const std::int64_t inLastChunk =
        size_ - static_cast<std::int64_t>(chunks_.size() - 1) * kChunkSize;
    trimChunk(chunks_.back().get(), static_cast<std::size_t>(inLastChunk) * sizeof(ChartPoint));
    trimmedAt_ = size_;
  }
  if (!sorted_) sortByX();
  pyramid_.update(*this);
}

std::int64_t PointStore::lowerBound(double x) const {
  ChunkIterator first(&chunks_, 0);
  // A binary search, valid only on sorted points.
  return std::partition_point(first, first + size_, [x](const ChartPoint& p) { return p.x < x; }) -
         first;
}

std::int64_t PointStore::upperBound(double x) const {
  ChunkIterator first(&chunks_, 0);
  return std::partition_point(first, first + size_, [x](const ChartPoint& p) { return p.x <= x; }) -
         first;
}

std::span<const ChartPoint> PointStore::contiguous(std::int64_t begin, std::int64_t end) const {
  begin = std::max<std::int64_t>(begin, 0);
  end = std::min(end, size_);
  if (begin >= end) return {};
  const std::int64_t offset = begin & (kChunkSize - 1);
  // begin 131070, end 131080 gives offset 131070 and length 2: the run stops at the chunk's end.
  const std::int64_t length = std::min(end - begin, kChunkSize - offset);
  return {chunks_[static_cast<std::size_t>(begin >> kChunkBits)].get() + offset,
          static_cast<std::size_t>(length)};
}

std::int64_t PointStore::memoryBytes() const {
  // Every chunk counts whole, trimmed pages included.
  return static_cast<std::int64_t>(chunks_.size()) * kChunkSize *
             static_cast<std::int64_t>(sizeof(ChartPoint)) +
         pyramid_.memoryBytes();
}

}  // namespace nelvo
