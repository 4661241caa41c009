// The index of the lines in view: the span of a wavenumber range, the records
// of some molecules, and the index sort with its ties, cancel and errors.
#include "linelist/lines_in_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "linelist/errors.h"
#include "linelist/line_record.h"
#include "linelist/row_order.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::Line;
using testing::records;
using testing::TempDir;

// Equal intensities at records 1, 3 and 4, and equal energies at 0 and 2, so
// that a sort shows whether ties keep wavenumber order.
const std::vector<Line> kLines = {
    {"1000.5", "0.2E-20", "50", "1"}, {"1001", "0.1E-20", "70", "2"},
    {"1001", "0.3E-20", "50", "3"},   {"1002.25", "0.1E-20", "10", "1"},
    {"1003", "0.1E-20", "90", "2"},   {"1004", "0.5E-20", "20", "3"}};

// The key of a field that the reader of a reduced record reads.
RecordKey fieldKey(double (*read)(std::string_view)) {
  // The record number is ignored; the key comes from the field in the record text.
  return [read](std::string_view record, std::int64_t) { return read(record); };
}

std::vector<std::int64_t> recordsOf(const LinesInView& view) {
  std::vector<std::int64_t> listed;
  for (std::int64_t row = 0; row < view.size(); ++row) listed.push_back(view.recordAt(row));
  return listed;
}

// Members are built in declaration order, so dir exists before file writes and maps kLines inside
// it; progress holds the done count and the cancel flag that the long operations use.
struct LinesInViewTest : ::testing::Test {
  TempDir dir;
  MappedRecords file{dir.write("lines.reduced", records(kLines))};
  WorkProgress progress;
};

TEST_F(LinesInViewTest, RangeIsTheSpanOfItsRecordsBoundsIncluded) {
  struct Case {
    double lower, upper;
    std::vector<std::int64_t> expected;
  };
  for (const Case& c : std::vector<Case>{{1001, 1002.25, {1, 2, 3}},
                                         {0, 1e9, {0, 1, 2, 3, 4, 5}},
                                         {1001.5, 1002, {}},
                                         {1004.5, 2000, {}},
                                         {1004, 1004, {5}}}) {
    // The view is the run of records with lower <= wavenumber <= upper: both lines at 1001 are in
    // 1001..1002.25, 1004..1004 holds only record 5, and 1001.5..1002 falls between lines.
    const LinesInView view = recordsBetween(file, c.lower, c.upper);
    EXPECT_EQ(recordsOf(view), c.expected) << c.lower << ".." << c.upper;
    EXPECT_TRUE(view.inFileOrder());
  }
}

TEST_F(LinesInViewTest, MoleculesFilterTheSpanAndRowsAreFoundBack) {
  const LinesInView view =
      recordsOfMolecules(file, recordsBetween(file, 1000.5, 1003), {true, false, true}, progress);
  EXPECT_EQ(recordsOf(view), (std::vector<std::int64_t>{0, 2, 3}));
  EXPECT_EQ(progress.done, 5);
  // rowOf maps a record back to its row, -1 when the view lacks it; in the span 1001..1003 rows
  // start at record 1, so record 2 is row 1.
  EXPECT_EQ(view.rowOf(3), 2);
  EXPECT_EQ(view.rowOf(1), -1);
  EXPECT_EQ(recordsBetween(file, 1001, 1003).rowOf(2), 1);
  EXPECT_EQ(recordsBetween(file, 1001, 1003).rowOf(5), -1);
}

TEST_F(LinesInViewTest, SortsByAColumnEitherWayTiesInWavenumberOrder) {
  const LinesInView all = recordsBetween(file, 0, 1e9);
  const RecordKey intensity = fieldKey(recordIntensity);
  const RecordKey energy = fieldKey(recordEnergy);
  struct Case {
    const RecordKey* key;
    SortDirection direction;
    std::vector<std::int64_t> expected;
  };
  // Intensity keys are 0.1E-20 at records 1, 3 and 4, then 0.2E-20 at 0, 0.3E-20 at 2 and 0.5E-20
  // at 5; descending reverses the keys but the tie stays 1, 3, 4, and the energy tie of 0 and 2 at
  // 50 stays 0, 2 both ways.
  for (const Case& c :
       std::vector<Case>{{&intensity, SortDirection::Ascending, {1, 3, 4, 0, 2, 5}},
                         {&intensity, SortDirection::Descending, {5, 2, 0, 1, 3, 4}},
                         {&energy, SortDirection::Ascending, {3, 5, 0, 2, 1, 4}},
                         {&energy, SortDirection::Descending, {4, 1, 0, 2, 5, 3}}}) {
    WorkProgress sortProgress;
    const LinesInView sorted = sortedRows(file, all, *c.key, c.direction, sortProgress);
    EXPECT_EQ(recordsOf(sorted), c.expected);
    EXPECT_FALSE(sorted.inFileOrder());
    // Sorting six rows counts 12 as done.
    EXPECT_EQ(sortProgress.done, 12);
    EXPECT_EQ(sorted.rowOf(c.expected[2]), 2);
  }
}

// Keys below and above zero, and both zeros, in value order either way.
TEST_F(LinesInViewTest, KeysOfEitherSignSortInValueOrder) {
  const LinesInView all = recordsBetween(file, 0, 1e9);
  const RecordKey key = [](std::string_view record, std::int64_t) {
    // Records 1 and 2: -0 and +0, which are equal: a tie in record order.
    const double shifted = recordWavenumber(record) - 1001.0;
    return shifted == 0 && recordMolecule(record) == 2 ? -0.0 : shifted;
  };
  // Record 1 (-0) stays before record 2 (+0) in both directions, so the sign of zero does not
  // order the keys.
  for (const auto& [direction, expected] :
       {std::pair{SortDirection::Ascending, std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}},
        std::pair{SortDirection::Descending, std::vector<std::int64_t>{5, 4, 3, 1, 2, 0}}}) {
    WorkProgress sortProgress;
    EXPECT_EQ(recordsOf(sortedRows(file, all, key, direction, sortProgress)), expected);
  }
}

TEST_F(LinesInViewTest, SortsTheRowsOfAFilteredView) {
  const LinesInView some =
      recordsOfMolecules(file, recordsBetween(file, 0, 1e9), {false, true, true}, progress);
  WorkProgress sortProgress;
  // Molecules 2 and 3 leave records 1, 2, 4 and 5, with energies 70, 50, 90 and 20, so ascending
  // gives 5, 2, 1, 4.
  EXPECT_EQ(recordsOf(sortedRows(file, some, fieldKey(recordEnergy), SortDirection::Ascending,
                                 sortProgress)),
            (std::vector<std::int64_t>{5, 2, 1, 4}));
}

TEST_F(LinesInViewTest, CancelAndFieldErrorsEndTheWork) {
  const LinesInView all = recordsBetween(file, 0, 1e9);
  // With cancel set beforehand, both the sort and the molecule filter throw Cancelled.
  progress.cancel = true;
  EXPECT_THROW(sortedRows(file, all, fieldKey(recordIntensity), SortDirection::Ascending, progress),
               Cancelled);
  EXPECT_THROW(recordsOfMolecules(file, all, {true, true, true}, progress), Cancelled);

  // A new progress, since the first one still asks to cancel.
  WorkProgress fresh;
  // The key is told each record's number, which its error can name.
  const RecordKey failing = [](std::string_view record, std::int64_t k) {
    // Only the line at 1003, record 4, throws, and the test looks for '4' in the message that
    // reaches the caller.
    if (recordWavenumber(record) == 1003) throw ConversionError::notAFloat(std::to_string(k));
    return 0.0;
  };
  try {
    sortedRows(file, all, failing, SortDirection::Ascending, fresh);
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& error) {
    EXPECT_NE(std::string(error.what()).find("'4'"), std::string::npos) << error.what();
  }
}

// Many rows, so that both threads and the merge do their share.
TEST(LinesInViewSort, ManyRowsComeOutInKeyOrderWithTiesInRecordOrder) {
  TempDir dir;
  const MappedRecords file(dir.write("many.reduced", testing::manyLines(50000)));
  const LinesInView all = recordsBetween(file, 0, 1e9);
  // Keys repeat every 7 records: ties are many.
  const RecordKey key = [](std::string_view record, std::int64_t) {
    // Adding 0.5 before the cast rounds to the nearest hundredth, so a wavenumber held just below
    // its decimal value still gives that count; keys run 0 to 6.
    const auto hundredths = static_cast<long>(recordWavenumber(record) * 100 + 0.5);
    return static_cast<double>(hundredths % 7);
  };
  WorkProgress progress;
  const LinesInView sorted = sortedRows(file, all, key, SortDirection::Descending, progress);
  ASSERT_EQ(sorted.size(), 50000);
  MappedRecords::Buffer buffer;
  // lastKey starts above every key and lastRecord below every record, so row 0 always passes.
  double lastKey = 1e9;
  std::int64_t lastRecord = -1;
  for (std::int64_t row = 0; row < sorted.size(); ++row) {
    const std::int64_t record = sorted.recordAt(row);
    const double k = key(file.record(record, buffer), record);
    // Keys must fall from row to row, or stay equal with rising record numbers.
    ASSERT_TRUE(k < lastKey || (k == lastKey && record > lastRecord)) << "row " << row;
    lastKey = k;
    lastRecord = record;
  }
}

}  // namespace
}  // namespace nelvo
