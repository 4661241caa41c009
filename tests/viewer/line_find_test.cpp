// Find in the lines table, go to a wavenumber, and an exported chart's size.
#include "viewer/line_find.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/line_list_fixture.h"
#include "viewer/image_size.h"
#include "viewer/reduced_row_source.h"

namespace nelvo {
namespace {

using testing::records;
using testing::TempDir;

// A typed number covers every wavenumber that begins with its digits. The range runs from the
// value up to one unit of its last decimal place above it. For example, "1595.12" gives [1595.12,
// 1595.13), and "1595." counts as the whole number 1595.
TEST(FindQuery, ANumberStandsForTheWavenumbersItBegins) {
  struct Case {
    const char* typed;
    double from, below;
  };
  for (const Case& c : std::vector<Case>{{"1595", 1595, 1596},
                                         {" 1595.12 ", 1595.12, 1595.13},
                                         {"1595.", 1595, 1596},
                                         {"0.007", 0.007, 0.008}}) {
    const FindQuery query = findQuery(c.typed);
    EXPECT_TRUE(query.isNumber) << c.typed;
    EXPECT_EQ(query.from, c.from) << c.typed;
    EXPECT_EQ(query.below, c.below) << c.typed;
  }
  // Text that is not a plain decimal number is kept as text to search for. This includes a lone
  // point and a comma as the decimal separator.
  for (const char* text : {"H2O", "J=3", ".", "1595,12", ""}) {
    const FindQuery query = findQuery(text);
    EXPECT_FALSE(query.isNumber) << text;
    EXPECT_EQ(query.text, text);
  }
}

struct FindTest : ::testing::Test {
  TempDir dir;
  // The last field of each record is its molecule: records 0 to 4 hold molecules 1, 2, 1, 3, 2.
  // Records 1 and 2 both begin with 1001.12.
  ReducedRowSource source{dir.write("lines.reduced", records({{"1000.5", "0.1E-19", "1", "1"},
                                                              {"1001.12", "0.1E-19", "1", "2"},
                                                              {"1001.125", "0.1E-19", "1", "1"},
                                                              {"1001.13", "0.1E-19", "1", "3"},
                                                              {"1002", "0.1E-19", "1", "2"}})),
                          {}};
  WorkProgress progress;
  // This view holds every record, since 0 to 1e9 spans them all and all three molecules are
  // ticked.
  LinesInView all = source.linesInView(0, 1e9, {true, true, true}, progress);
};

TEST_F(FindTest, FindsTheNextMatchGoingRoundInAnyOrder) {
  struct Case {
    const char* typed;
    std::int64_t after;
    std::int64_t expected;            // the record found in wavenumber order
    std::int64_t expectedByMolecule;  // and in the view sorted by molecule
  };
  // An "after" of -1 starts from the top, and a result of -1 means no match. The search wraps past
  // the last row. For example, "1001" after record 3 tries record 4 (1002), wraps to record 0
  // (1000.5) and finds record 1. In the molecule view, record 3 sits on the last row, so the
  // search wraps to row 0 (record 0) and then row 1 shows record 2 (1001.125).
  const std::vector<Case> cases = {
      {"1001.12", -1, 1, 2}, {"1001.12", 1, 2, 2}, {"1001.12", 2, 1, 1},
      {"1001.13", 0, 3, 3},  {"1001", 3, 1, 2},    {"999", -1, -1, -1},
      {"CO2", 1, 4, 4},      {"CO2", 4, 1, 1},     {"N2O", -1, -1, -1}};
  WorkProgress sortProgress;
  // The same finds in a view sorted by molecule, whose rows 0-4 are records 0, 2, 1, 4, 3:
  // "after" is a record, the row showing it.
  const LinesInView byMolecule =
      source.sortedBy(all, ReducedRowSource::kMolecule, SortDirection::Ascending, sortProgress);
  for (const Case& c : cases) {
    EXPECT_EQ(findNextRow(source, all, c.after, findQuery(c.typed)), c.expected)
        << c.typed << " after " << c.after;
    // The test turns records into rows of the sorted view before the search, and turns the found
    // row back into its record afterwards. This lets both views share one table of expected
    // records.
    const std::int64_t after = c.after < 0 ? -1 : byMolecule.rowOf(c.after);
    const std::int64_t found = findNextRow(source, byMolecule, after, findQuery(c.typed));
    EXPECT_EQ(found < 0 ? -1 : byMolecule.recordAt(found), c.expectedByMolecule)
        << c.typed << " after " << c.after << " by molecule";
  }
}

TEST(GoTo, CentresTheWavenumberKeepingTheWidth) {
  // The range 1000 to 1100 is 100 wide, so 1500 gets 50 on each side.
  const AxisRange range = centredOn(1500, 1000, 1100);
  EXPECT_EQ(range.minimum, 1450);
  EXPECT_EQ(range.maximum, 1550);
}

TEST(ImageSize, ReadsWidthByHeight) {
  EXPECT_EQ(imageSize("1200x800")->width, 1200);
  // Spaces around the numbers and a capital X are accepted.
  EXPECT_EQ(imageSize(" 1200 X 800 ")->height, 800);
  // The refused forms are a missing side, a zero side, a fraction, a third number and a side of
  // 99999.
  for (const char* bad : {"1200", "x800", "0x10", "12.5x10", "1200x800x2", "99999x10", ""}) {
    EXPECT_FALSE(imageSize(bad)) << bad;
  }
}

}  // namespace
}  // namespace nelvo
