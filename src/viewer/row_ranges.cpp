/*
 * Keeps a sorted vector of disjoint, non-touching inclusive ranges; each operation binary-searches
 * to the first range ending at or after a row and then walks only the ranges that can overlap.
 */
#include "viewer/row_ranges.h"

#include <algorithm>

namespace nelvo {

namespace {

// The first range that ends at or after row.
std::vector<RowRanges::Range>::const_iterator firstEndingFrom(
    const std::vector<RowRanges::Range>& ranges, std::int64_t row) {
  // The binary search holds because the ranges are sorted and disjoint, so their last values rise.
  return std::lower_bound(
      ranges.begin(), ranges.end(), row,
      [](const RowRanges::Range& range, std::int64_t r) { return range.last < r; });
}

}  // namespace

void RowRanges::add(std::int64_t first, std::int64_t last) {
  if (last < first) return;
  // The ranges that overlap or touch first..last merge with it.
  auto begin = firstEndingFrom(ranges_, first - 1);
  auto end = begin;
  while (end != ranges_.end() && end->first <= last + 1) {
    first = std::min(first, end->first);
    last = std::max(last, end->last);
    ++end;
  }
  const auto at = ranges_.erase(begin, end);
  ranges_.insert(at, Range{first, last});
}

void RowRanges::remove(std::int64_t first, std::int64_t last) {
  if (last < first) return;
  std::vector<Range> kept;
  auto begin = firstEndingFrom(ranges_, first);
  auto end = begin;
  while (end != ranges_.end() && end->first <= last) {
    // A range partly outside first..last keeps its outer pieces: removing 4..5 from {1,9} leaves
    // {1,3} and {6,9}.
    if (end->first < first) kept.push_back({end->first, first - 1});
    if (end->last > last) kept.push_back({last + 1, end->last});
    ++end;
  }
  const auto at = ranges_.erase(begin, end);
  ranges_.insert(at, kept.begin(), kept.end());
}

bool RowRanges::contains(std::int64_t row) const {
  const auto at = firstEndingFrom(ranges_, row);
  return at != ranges_.end() && at->first <= row;
}

std::vector<RowRanges::Range> RowRanges::within(std::int64_t first, std::int64_t last) const {
  std::vector<Range> cut;
  for (auto at = firstEndingFrom(ranges_, first); at != ranges_.end() && at->first <= last; ++at) {
    cut.push_back({std::max(at->first, first), std::min(at->last, last)});
  }
  return cut;
}

}  // namespace nelvo
