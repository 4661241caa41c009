#include "chart/point_pixel_ranks.h"

#include <algorithm>
#include <bit>
#include <span>
#include <tuple>
#include <utility>

namespace nelvo {
namespace {

constexpr int kBlockBits = 8;
constexpr std::int64_t kBlockSize = std::int64_t{1} << kBlockBits;

// The image row (0 at the top) a value falls in, or -1 for a value off the value axis (NaN
// offsets included).
template <typename ValueScale>
int rowOf(const ValueScale& values, double v, int height) {
  const double offset = values.offset(v);
  if (!(offset >= 0.0 && offset <= static_cast<double>(height))) return -1;
  return height - 1 - pixelOf(offset, height);
}

// The rows (first <= last) that values of `extrema` can fall in on a monotonic value scale;
// first > last if none.
template <typename ValueScale>
std::pair<int, int> rowSpan(const ValueScale& values, const ValueExtrema& extrema, int height) {
  const double low = values.offset(extrema.minimum);
  const double high = values.offset(extrema.maximum);
  const double top = static_cast<double>(height);
  if (high < 0.0 || low > top) return {1, 0};
  return {height - 1 - pixelOf(std::min(high, top), height),
          height - 1 - pixelOf(std::max(low, 0.0), height)};
}

void setRow(std::uint64_t* rows, int row) {
  rows[row >> 6] |= std::uint64_t{1} << (row & 63);
}

bool hasRow(const std::uint64_t* rows, int row) {
  return (rows[row >> 6] >> (row & 63)) & 1;
}

// out := the rows within kRadius rows of a row of in.
template <int kRadius>
void widenRows(const std::uint64_t* in, std::uint64_t* out, std::size_t words) {
  static_assert(kRadius > 0 && kRadius < 64);
  for (std::size_t w = 0; w < words; ++w) {
    const std::uint64_t before = w > 0 ? in[w - 1] : 0;
    const std::uint64_t here = in[w];
    const std::uint64_t after = w + 1 < words ? in[w + 1] : 0;
    std::uint64_t bits = here;
    for (int k = 1; k <= kRadius; ++k)
      bits |= here << k | here >> k | before >> (64 - k) | after << (64 - k);
    out[w] = bits;
  }
}

// The first index in [from, to) whose point lies in a column right of `column`, the point at
// from - 1 lying in it; columnOf must not decrease along the points. Searches outwards from the
// guess from + hint - 1, so a column about as long as the previous one costs a few reads close
// together.
template <typename ColumnOf>
std::int64_t columnEnd(const PointStore& store, std::int64_t from, std::int64_t to, int column,
                       std::int64_t hint, ColumnOf columnOf) {
  if (from >= to) return to;
  auto beyond = [&](std::int64_t i) { return columnOf(store.at(i).x) > column; };
  const std::int64_t guess = std::min(from + std::max<std::int64_t>(hint, 1) - 1, to - 1);
  std::int64_t low = from;  // every index below low lies in the column
  std::int64_t high = to;   // high == to or lies beyond
  if (beyond(guess)) {
    high = guess;
    for (std::int64_t step = 1; high - step >= from; step *= 2) {
      if (!beyond(high - step)) {
        low = high - step + 1;
        break;
      }
      high -= step;
    }
  } else {
    low = guess + 1;
    for (std::int64_t step = 1; low + step - 1 < to; step *= 2) {
      if (beyond(low + step - 1)) {
        high = low + step - 1;
        break;
      }
      low += step;
    }
  }
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (beyond(middle))
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

// Whether every row from first to last (inclusive) is set in rows, or every such row that is set
// in `wanted` if that is given.
bool hasRows(const std::uint64_t* rows, int first, int last,
             const std::uint64_t* wanted = nullptr) {
  for (int row = first; row <= last;) {
    const int bit = row & 63;
    const int count = std::min(64 - bit, last - row + 1);
    std::uint64_t mask = (count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1) << bit;
    if (wanted) mask &= wanted[row >> 6];
    if ((rows[row >> 6] & mask) != mask) return false;
    row += count;
  }
  return true;
}

std::uint32_t baseRank(int column, int height) {
  return 1 + static_cast<std::uint32_t>(column) * static_cast<std::uint32_t>(height + 1);
}

}  // namespace

bool PointPixelRanks::rank(const PointStore& store, const AxisPixels& keys,
                           const AxisPixels& values, std::vector<std::uint32_t>& ranks) {
  const int width = keys.pixels();
  const int height = values.pixels();
  const std::size_t rankWidth = static_cast<std::size_t>(width + 2 * kMargin);
  ranks.assign(rankWidth * static_cast<std::size_t>(height + 2 * kMargin), 0);
  const std::int64_t begin = store.lowerBound(keys.lower());
  const std::int64_t end = store.upperBound(keys.upper());
  if (begin >= end) return false;
  followStore(store, values);
  return keys.withScale([&](auto keyScale) {
    return values.withScale([&](auto valueScale) {
      if constexpr (decltype(keyScale)::kMonotonic)
        return rankByColumns(store, begin, end, keyScale, valueScale, width, height, ranks);
      else
        return rankEachPoint(store, begin, end, keyScale, valueScale, width, height, ranks);
    });
  });
}

void PointPixelRanks::followStore(const PointStore& store, const AxisPixels& values) {
  const std::size_t words = static_cast<std::size_t>(values.pixels() + 63) / 64;
  if (!blockMapping_ || !blockMapping_->sameMapping(values) ||
      blockGeneration_ != store.generation() || words != words_) {
    // The rows found before stand for other pixels now: a new epoch forgets them all in O(1).
    blockMapping_ = values;
    blockGeneration_ = store.generation();
    if (words != words_) blockRows_.clear();
    words_ = words;
    if (++epoch_ == 0) {
      std::fill(blockEpoch_.begin(), blockEpoch_.end(), 0);
      epoch_ = 1;
    }
  }
  // Appending completes blocks but changes none that was complete.
  const std::size_t blocks = static_cast<std::size_t>(store.size() >> kBlockBits);
  blockEpoch_.resize(blocks, 0);
  blockRows_.resize(blocks * words_);
}

void PointPixelRanks::exposedRows(const std::uint64_t* nextRows, int height,
                                  std::uint64_t* exposed) {
  widened_.resize(words_);
  widenRows<kMargin>(nextRows, widened_.data(), words_);
  for (std::uint64_t& word : widened_) word = ~word;
  if (height % 64 != 0) widened_.back() &= (std::uint64_t{1} << (height % 64)) - 1;
  widenRows<kMargin>(widened_.data(), exposed, words_);
}

bool PointPixelRanks::enoughRowsFound(const std::uint64_t* rows, int first, int last, int height,
                                      const std::uint64_t* exactRows) {
  if (first > last) return true;
  widened_.resize(words_);
  widenRows<kMargin>(rows, widened_.data(), words_);
  if (!hasRows(widened_.data(), std::max(0, first - kMargin), std::min(height - 1, last + kMargin)))
    return false;
  return !exactRows || hasRows(rows, first, last, exactRows);
}

template <typename ValueScale>
void PointPixelRanks::addRowsHit(const PointStore& store, ColumnPoints& column, ValueScale values,
                                 int height, const std::uint64_t* exactRows, std::uint64_t* rows) {
  const std::int64_t begin = column.begin;
  const std::int64_t end = column.end;
  auto addPoints = [&](std::int64_t from, std::int64_t to, std::uint64_t* into) {
    for (std::int64_t i = from; i < to;) {
      const std::span<const ChartPoint> run = store.contiguous(i, to);
      i += static_cast<std::int64_t>(run.size());
      for (const ChartPoint& p : run) {
        // A column's blocks lie one after another but each fills a page of its own, and the
        // processor's prefetching starts over at every page: the reads ahead keep the next
        // page's points on their way.
        __builtin_prefetch(&p + 64);
        if (const int row = rowOf(values, p.y, height); row >= 0) setRow(into, row);
      }
    }
  };
  // On a monotonic value scale, points whose value range spans only rows already hit add nothing;
  // the store's pyramid tells that range for a block of its lowest level without reading them.
  constexpr std::int64_t kSkipSpan = RangeExtremaPyramid::kFanOut;
  auto addsNothing = [&](std::int64_t from, std::int64_t to) {
    const auto [first, last] = rowSpan(values, store.yExtrema(from, to), height);
    return first > last || hasRows(rows, first, last);
  };
  auto addNewRows = [&](std::int64_t from, std::int64_t to) {
    if constexpr (!ValueScale::kMonotonic) return addPoints(from, to, rows);
    if (from >= to || addsNothing(from, to)) return;
    for (std::int64_t i = from; i < to;) {
      const std::int64_t next = std::min(to, (i + kSkipSpan) & ~(kSkipSpan - 1));
      if (!addsNothing(i, next)) addPoints(i, next, rows);
      i = next;
    }
  };
  const std::int64_t firstBlock = (begin + kBlockSize - 1) >> kBlockBits;
  const std::int64_t endBlock = end >> kBlockBits;
  if (firstBlock >= endBlock) {
    addPoints(begin, end, rows);
    column.allRowsFound = true;
    return;
  }
  // Once the rows found show everything the column's squares can show (enoughRowsFound), the rest
  // of its points add nothing that is seen, so the rows of the blocks after that are neither
  // needed nor found.
  auto complete = [&] {
    return ValueScale::kMonotonic &&
           enoughRowsFound(rows, column.firstRow, column.lastRow, height, exactRows);
  };
  for (std::int64_t block = firstBlock; block < endBlock && !complete(); ++block) {
    const std::size_t b = static_cast<std::size_t>(block);
    std::uint64_t* blockRows = blockRows_.data() + b * words_;
    if (blockEpoch_[b] != epoch_) {
      if constexpr (ValueScale::kMonotonic)
        if (addsNothing(block << kBlockBits, (block + 1) << kBlockBits)) continue;
      std::fill(blockRows, blockRows + words_, 0);
      addPoints(block << kBlockBits, (block + 1) << kBlockBits, blockRows);
      blockEpoch_[b] = epoch_;
    }
    for (std::size_t w = 0; w < words_; ++w) rows[w] |= blockRows[w];
  }
  if (complete()) return;
  addNewRows(begin, firstBlock << kBlockBits);
  addNewRows(endBlock << kBlockBits, end);
  column.allRowsFound = true;
}

template <typename KeyScale, typename ValueScale>
bool PointPixelRanks::rankByColumns(const PointStore& store, std::int64_t begin, std::int64_t end,
                                    KeyScale keys, ValueScale values, int width, int height,
                                    std::vector<std::uint32_t>& ranks) {
  const std::size_t words = words_;
  auto columnOf = [&](double x) { return pixelOf(keys.offset(x), width); };

  // The points and the rows hit of each column.
  columns_.assign(static_cast<std::size_t>(width), ColumnPoints{});
  columnRows_.assign(static_cast<std::size_t>(width + 1) * words, 0);
  bool anyHit = false;
  for (std::int64_t i = begin, hint = 1; i < end;) {
    const int column = columnOf(store.at(i).x);
    const std::int64_t next = columnEnd(store, i + 1, end, column, hint, columnOf);
    const std::size_t c = static_cast<std::size_t>(column);
    std::uint64_t* rows = columnRows_.data() + c * words;
    ColumnPoints& points = columns_[c];
    points = {i, next, 0, height - 1};
    if constexpr (ValueScale::kMonotonic) {
      // The column's extreme values are values of its points: their rows are hit.
      const ValueExtrema extrema = store.yExtrema(i, next);
      std::tie(points.firstRow, points.lastRow) = rowSpan(values, extrema, height);
      for (const double v : {extrema.minimum, extrema.maximum})
        if (const int row = rowOf(values, v, height); row >= 0) setRow(rows, row);
    }
    addRowsHit(store, points, values, height, nullptr, rows);
    for (std::size_t w = 0; w < words && !anyHit; ++w) anyHit = rows[w] != 0;
    hint = next - i;
    i = next;
  }
  if (!anyHit) return false;

  // A square drawn for column c is covered by those of column c + 1 wherever that column hits a
  // row within kMargin rows, and the squares of c itself are then only seen at its edge, where
  // only whether c hits a row within kMargin counts: the rows found so far settle that. In the
  // rows exposed by c + 1 (exposedRows) every row c hits must be known, and the order of c's
  // first hits decides the picture. Going from the right, the rows of c + 1 are final when those
  // of c are completed.
  std::vector<std::uint64_t> exposed(words), pending(words);
  decisiveRows_.resize(static_cast<std::size_t>(width) * words);
  for (int column = width - 1; column >= 0; --column) {
    const std::size_t c = static_cast<std::size_t>(column);
    ColumnPoints& points = columns_[c];
    std::uint64_t* rows = columnRows_.data() + c * words;
    exposedRows(rows + words, height, exposed.data());
    if constexpr (ValueScale::kMonotonic) {
      if (points.begin < points.end && !points.allRowsFound &&
          !hasRows(rows, points.firstRow, points.lastRow, exposed.data()))
        addRowsHit(store, points, values, height, exposed.data(), rows);
    }
    std::uint64_t* decisive = decisiveRows_.data() + c * words;
    for (std::size_t w = 0; w < words; ++w) decisive[w] = rows[w] & exposed[w];
  }

  // Every rank of a column lies above those of the columns before it: the column's base, or
  // above it by the first-hit order of a decisive row. The base ranks first, row by row, so the
  // ranks are written in the order they are stored; without a branch, as which rows a column
  // found has no pattern to predict.
  const std::size_t rankWidth = static_cast<std::size_t>(width + 2 * kMargin);
  std::uint32_t* const cells = ranks.data() + kMargin * rankWidth + kMargin;
  std::vector<std::uint64_t> rowWords(static_cast<std::size_t>(width));
  for (std::size_t w = 0; w < words; ++w) {
    for (std::size_t c = 0; c < rowWords.size(); ++c)
      rowWords[c] = columnRows_[c * words + w] & ~decisiveRows_[c * words + w];
    const int rowsInWord = std::min(64, height - static_cast<int>(w * 64));
    for (int bit = 0; bit < rowsInWord; ++bit) {
      std::uint32_t* const rowCells = cells + (w * 64 + static_cast<std::size_t>(bit)) * rankWidth;
      for (int column = 0; column < width; ++column) {
        const std::uint32_t plain = (rowWords[static_cast<std::size_t>(column)] >> bit) & 1;
        rowCells[column] = (0u - plain) & baseRank(column, height);
      }
    }
  }
  // Then the decisive rows, by the order of first hits among them, from the column's points.
  order_.resize(static_cast<std::size_t>(height));
  for (int column = 0; column < width; ++column) {
    const std::size_t c = static_cast<std::size_t>(column);
    const std::uint64_t* decisive = decisiveRows_.data() + c * words;
    int decisiveCount = 0;
    for (std::size_t w = 0; w < words; ++w) {
      pending[w] = decisive[w];
      decisiveCount += std::popcount(decisive[w]);
    }
    std::uint32_t hits = 0;
    for (std::int64_t i = columns_[c].begin; decisiveCount > 0;) {
      const std::span<const ChartPoint> run = store.contiguous(i, columns_[c].end);
      i += static_cast<std::int64_t>(run.size());
      for (const ChartPoint& p : run) {
        const int row = rowOf(values, p.y, height);
        if (row < 0 || !hasRow(pending.data(), row)) continue;
        pending[static_cast<std::size_t>(row >> 6)] &= ~(std::uint64_t{1} << (row & 63));
        order_[static_cast<std::size_t>(row)] = ++hits;
        if (--decisiveCount == 0) break;
      }
    }
    for (std::size_t w = 0; w < words; ++w) {
      for (std::uint64_t bits = decisive[w]; bits != 0; bits &= bits - 1) {
        const int row = static_cast<int>(w * 64) + std::countr_zero(bits);
        cells[static_cast<std::size_t>(row) * rankWidth + c] =
            baseRank(column, height) + order_[static_cast<std::size_t>(row)];
      }
    }
  }
  return true;
}

template <typename KeyScale, typename ValueScale>
bool PointPixelRanks::rankEachPoint(const PointStore& store, std::int64_t begin, std::int64_t end,
                                    KeyScale keys, ValueScale values, int width, int height,
                                    std::vector<std::uint32_t>& ranks) {
  const std::size_t rankWidth = static_cast<std::size_t>(width + 2 * kMargin);
  std::uint32_t* const cells = ranks.data() + kMargin * rankWidth + kMargin;
  std::uint32_t hits = 0;
  for (std::int64_t i = begin; i < end;) {
    const std::span<const ChartPoint> run = store.contiguous(i, end);
    i += static_cast<std::int64_t>(run.size());
    for (const ChartPoint& p : run) {
      const int row = rowOf(values, p.y, height);
      if (row < 0) continue;
      const int column = pixelOf(keys.offset(p.x), width);
      std::uint32_t& cell =
          cells[static_cast<std::size_t>(row) * rankWidth + static_cast<std::size_t>(column)];
      if (cell == 0) cell = ++hits;
    }
  }
  return hits > 0;
}

}  // namespace nelvo
