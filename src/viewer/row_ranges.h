#pragma once

#include <cstdint>
#include <vector>

namespace nelvo {

// A set of rows of a table held as ranges of consecutive rows, whatever their
// number: the selection of a table whose view holds only a page of its rows.
class RowRanges {
 public:
  struct Range {
    std::int64_t first;
    std::int64_t last;  // inclusive
    friend bool operator==(const Range&, const Range&) = default;
  };

  void clear() { ranges_.clear(); }
  bool empty() const { return ranges_.empty(); }
  // Adds or takes out rows first..last (nothing when last < first).
  void add(std::int64_t first, std::int64_t last);
  void remove(std::int64_t first, std::int64_t last);
  bool contains(std::int64_t row) const;
  // The ranges in row order, none touching another.
  const std::vector<Range>& ranges() const { return ranges_; }
  // The ranges cut to the rows first..last.
  std::vector<Range> within(std::int64_t first, std::int64_t last) const;

 private:
  std::vector<Range> ranges_;
};

}  // namespace nelvo
