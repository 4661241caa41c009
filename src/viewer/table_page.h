#pragma once

#include <cstdint>

// The page of a long table that its view holds: the view's cost (a record per
// row in its header) stays that of a page whatever the row count, and the
// window moves the page under the view as it scrolls.
namespace nelvo {

inline constexpr std::int64_t kPageRows = 1 << 14;
// The page moves once the rows on screen come closer to its edge than this
// (the list's own ends aside), so that a key or a wheel turn never meets it.
inline constexpr std::int64_t kPageMargin = kPageRows / 4;

// The rows of a page of a list of total rows.
inline std::int64_t pageRowCount(std::int64_t total) {
  return total < kPageRows ? total : kPageRows;
}

// The first row of the page of a list of total rows centred on rows
// top..bottom.
std::int64_t pageStartFor(std::int64_t top, std::int64_t bottom, std::int64_t total);

// The page starting at start holds rows top..bottom at least kPageMargin rows
// from each edge that is not an end of the list.
bool pageKeeps(std::int64_t start, std::int64_t top, std::int64_t bottom, std::int64_t total);

}  // namespace nelvo
