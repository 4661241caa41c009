// The table's rows of a reduced list: which lines a view holds, and how much
// of the file it reads to know them.
#include "viewer/reduced_row_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::Line;
using testing::records;
using testing::TempDir;

// The view of a range with H2O, CO2 and O3 shown is the span of its records,
// found by a search alone, however many lines the file holds; with fewer
// shown, every record of the span is read for its molecule.
TEST(ReducedRows, AViewOfTheThreeMoleculesReadsNoRecordForItsMolecule) {
  TempDir dir;
  const std::vector<Line> lines = {{"1000.5", "0.2E-20", "50", "1"},
                                   {"1001", "0.1E-20", "70", "2"},
                                   {"1002", "0.3E-20", "50", "3"},
                                   {"1003", "0.1E-20", "10", "1"}};
  const ReducedRowSource source(dir.write("lines.reduced", records(lines)), {});
  MoleculeSelection three{true, true, true};
  WorkProgress progress;
  const LinesInView all = source.linesInView(1000.6, 1003, three, progress);
  EXPECT_EQ(all.size(), 3);
  EXPECT_EQ(all.recordAt(0), 1);
  EXPECT_EQ(progress.done, 0);

  const LinesInView some = source.linesInView(1000.6, 1003, {true, false, true}, progress);
  ASSERT_EQ(some.size(), 2);
  EXPECT_EQ(some.recordAt(0), 2);
  EXPECT_EQ(progress.done, 3);
}

}  // namespace
}  // namespace nelvo
