// A list out of wavenumber order, made elsewhere: told once by the scans and
// by opening, and nothing else changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linelist/line_list.h"
#include "linelist/record_blocks.h"
#include "linelist/scan_pipeline.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::Line;
using testing::TempDir;

// Counts the points it is given and keeps each line number passed to linesOutOfOrder, so a test
// sees how often and where a descent was reported.
class OrderSink : public PointSink {
 public:
  void addPoint(int, double, double) override { ++points; }
  void linesOutOfOrder(std::int64_t afterLine) override { told.push_back(afterLine); }
  std::int64_t points = 0;
  std::vector<std::int64_t> told;
};

std::string listOf(const std::vector<const char*>& wavenumbers) {
  std::vector<Line> lines;
  for (const char* wavenumber : wavenumbers) lines.push_back({.wavenumber = wavenumber});
  return testing::records(lines);
}

TEST(LineOrder, AScanTellsTheFirstDescentOnceInEveryBlockSize) {
  const struct {
    const char* name;
    std::vector<const char*> wavenumbers;
    double upper;
    std::vector<std::int64_t> told;
  } cases[] = {
      {"in order, equal wavenumbers", {"1.0", "2.0", "2.0", "3.0", "4.0"}, 10.0, {}},
      {"descent after line 3, another after 5",
       {"1.0", "2.0", "3.0", "1.5", "4.0", "0.5", "5.0"},
       10.0,
       {3}},
      {"descent after line 1", {"5.0", "1.0", "2.0", "3.0"}, 10.0, {1}},
      {"descent beyond the range's end is not read", {"1.0", "2.0", "9.0", "3.0"}, 5.0, {}},
  };
  // In the second case only the first of two descents is told; in the last, the scan stops at 9.0,
  // above upper 5.0, before the descent to 3.0.
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("lines.reduced", listOf(c.wavenumbers));
    // Blocks of 1, 2 and 3 records put each descent on and across block edges, and 16384 holds a
    // whole case in one block: the notice must not depend on where a block ends.
    for (const std::int64_t blockRecords : {1, 2, 3, 16384}) {
      // Mapped and plain read access must report alike.
      for (const auto access : {RecordBlocks::Access::Mapped, RecordBlocks::Access::Read}) {
        SCOPED_TRACE(blockRecords);
        OrderSink sink;
        ScanRequest request{.lower = 0.0, .upper = c.upper, .ticked = {true, true, true}};
        const std::int64_t count = scanLinesInBlocks(path, request, sink, blockRecords, access);
        EXPECT_EQ(sink.told, c.told);
        // The returned count must equal the points the sink was given.
        EXPECT_EQ(count, sink.points);
      }
    }
  }
}

TEST(LineOrder, OpeningFindsADescentWhenTheFirstWavenumberIsAboveTheLast) {
  TempDir dir;
  const struct {
    const char* name;
    std::vector<const char*> wavenumbers;
    std::int64_t after;
  } cases[] = {
      {"in order", {"1.0", "2.0", "3.0"}, 0},
      {"two files joined", {"3000.0", "3001.0", "3002.0", "2000.0", "2001.0", "2099.0"}, 3},
      {"descending", {"5.0", "4.0", "3.0", "2.0", "1.0"}, 1},
      {"two records", {"2.0", "1.0"}, 1},
      {"a middle descent with the ends in order", {"1.0", "5.0", "2.0", "6.0"}, 0},
  };
  // outOfOrderAfter compares only the ends: when the first wavenumber exceeds the last it holds
  // the line after which the first descent comes, else 0, so a descent between ordered ends is not
  // seen here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LineListRange range;
    readRange(dir.write("lines.reduced", listOf(c.wavenumbers)), range);
    EXPECT_EQ(range.outOfOrderAfter, c.after);
  }
  EXPECT_EQ(outOfOrderNotice(872),
            "Lines are not in wavenumber order after line 872: a plot may miss lines.");
}

}  // namespace
}  // namespace nelvo
