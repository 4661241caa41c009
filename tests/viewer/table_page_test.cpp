// The selection and page of a table whose view holds only a page of its rows.
#include "viewer/table_page.h"

#include <gtest/gtest.h>

#include "viewer/row_ranges.h"

namespace nelvo {
namespace {

using Ranges = std::vector<RowRanges::Range>;

TEST(RowRanges, AddingMergesOverlappingAndTouchingRanges) {
  RowRanges rows;
  rows.add(10, 20);
  rows.add(30, 40);
  rows.add(0, 2);
  EXPECT_EQ(rows.ranges(), (Ranges{{0, 2}, {10, 20}, {30, 40}}));
  // Ranges are inclusive at both ends and kept sorted. A range that overlaps or sits next to
  // another joins it, so [21,29] fills the gap between [10,20] and [30,40].
  rows.add(21, 29);  // touches both neighbours
  EXPECT_EQ(rows.ranges(), (Ranges{{0, 2}, {10, 40}}));
  // A row number of 45 billion checks that ranges are held past 32 bits. A range that covers the
  // others swallows them.
  rows.add(1, 45'000'000'000);
  EXPECT_EQ(rows.ranges(), (Ranges{{0, 45'000'000'000}}));
  rows.add(5, 4);  // empty
  EXPECT_EQ(rows.ranges().size(), 1u);
}

TEST(RowRanges, RemovingSplitsAndTrims) {
  RowRanges rows;
  rows.add(0, 100);
  rows.add(200, 300);
  // Since ends are inclusive, removing [50,60] from [0,100] leaves [0,49] and [61,100].
  rows.remove(50, 60);
  EXPECT_EQ(rows.ranges(), (Ranges{{0, 49}, {61, 100}, {200, 300}}));
  // A removal that spans a gap trims both ranges it touches: [61,100] becomes [61,89] and
  // [200,300] becomes [251,300].
  rows.remove(90, 250);
  EXPECT_EQ(rows.ranges(), (Ranges{{0, 49}, {61, 89}, {251, 300}}));
  rows.remove(0, 49);
  // Removing rows that are not held changes nothing.
  rows.remove(1000, 2000);
  EXPECT_EQ(rows.ranges(), (Ranges{{61, 89}, {251, 300}}));
  EXPECT_TRUE(rows.contains(61));
  EXPECT_TRUE(rows.contains(300));
  EXPECT_FALSE(rows.contains(60));
  EXPECT_FALSE(rows.contains(100));
  // within clips the held ranges to the window [80,260]. A window that lies over a gap gives no
  // ranges.
  EXPECT_EQ(rows.within(80, 260), (Ranges{{80, 89}, {251, 260}}));
  EXPECT_EQ(rows.within(90, 250), Ranges{});
}

TEST(TablePage, CentresOnTheRowsShownWithinTheList) {
  const std::int64_t total = 46'000'000;
  // A page near the list's start cannot begin before row 0.
  EXPECT_EQ(pageStartFor(0, 20, total), 0);
  // The page is centred on the middle of the shown rows. Rows 20,000,000 to 20,000,020 have the
  // middle 20,000,010, and the page starts half a page before it.
  EXPECT_EQ(pageStartFor(20'000'000, 20'000'020, total), 20'000'010 - kPageRows / 2);
  // Near the list's end, the start is pulled back so that the page ends at the last row.
  EXPECT_EQ(pageStartFor(total - 20, total - 1, total), total - kPageRows);
  EXPECT_EQ(pageStartFor(0, 20, 100), 0);  // the whole list is one page
  EXPECT_EQ(pageRowCount(100), 100);
  // A 100-row list is shown whole, while a list of 46 million rows is cut to kPageRows.
  EXPECT_EQ(pageRowCount(total), kPageRows);
}

TEST(TablePage, KeepsRowsAwayFromItsEdgesButNotTheListsEnds) {
  const std::int64_t total = 46'000'000;
  const std::int64_t start = 1'000'000;
  const std::int64_t end = start + kPageRows;
  struct Case {
    std::int64_t start, top, bottom;
    bool keeps;
  };
  for (const Case& c : {
           // Rows are kept only when they lie at least kPageMargin rows inside both page edges.
           // For the bottom, that means no lower than end minus kPageMargin minus 1, since end is
           // one past the page. One row closer to an edge, or outside the page, and the rows are
           // not kept.
           Case{start, start + kPageMargin, start + kPageMargin + 20, true},
           Case{start, start + kPageMargin - 1, start + kPageMargin + 20, false},
           Case{start, end - kPageMargin - 21, end - kPageMargin - 1, true},
           Case{start, end - kPageMargin - 20, end - kPageMargin, false},
           Case{start, start - 30, start - 10, false},
           Case{0, 0, 20, true},                                  // the list's first rows
           Case{total - kPageRows, total - 21, total - 1, true},  // its last rows
       }) {
    EXPECT_EQ(pageKeeps(c.start, c.top, c.bottom, total), c.keeps) << c.start << " " << c.top;
  }
  // A page covering all 100 rows keeps rows 90 to 99 at its end.
  EXPECT_TRUE(pageKeeps(0, 90, 99, 100));
}

}  // namespace
}  // namespace nelvo
