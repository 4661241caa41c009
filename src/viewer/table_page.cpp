/*
 * Decides which page of a long table the view holds: pageStartFor centres a page on the visible
 * rows, and pageKeeps says whether the current page may stay or must be recentred.
 */
#include "viewer/table_page.h"

#include <algorithm>

namespace nelvo {

std::int64_t pageStartFor(std::int64_t top, std::int64_t bottom, std::int64_t total) {
  const std::int64_t rows = pageRowCount(total);
  // Middle of the visible rows minus half a page, clamped into the list: top 20000, bottom 20040
  // and total 100000 give 20020 - 8192 = 11828; a list of one page or less always starts at 0.
  const std::int64_t start = top + (bottom - top) / 2 - rows / 2;
  return std::clamp<std::int64_t>(start, 0, total - rows);
}

bool pageKeeps(std::int64_t start, std::int64_t top, std::int64_t bottom, std::int64_t total) {
  const std::int64_t end = start + pageRowCount(total);  // one past the page
  if (top < start || bottom >= end) return false;
  const bool roomAbove = start == 0 || top - start >= kPageMargin;
  const bool roomBelow = end >= total || end - 1 - bottom >= kPageMargin;
  return roomAbove && roomBelow;
}

}  // namespace nelvo
