/*
 * Tests scanLines, which walks a reduced file in record order and hands each line inside an
 * inclusive wavenumber range, of a ticked molecule, to a sink as molecule, wavenumber and the
 * chosen quantity times a scale, returning how many points it gave. The request helper ticks all
 * molecules and asks for unscaled intensities unless told otherwise. Records that would fail if
 * read are placed past the range or in unticked lines, so a passing test shows which fields the
 * scan reads and where it stops. The parameterized failures check the error text together with the
 * points delivered before it.
 */
#include "linelist/line_scan.h"

#include <gtest/gtest.h>

#include <vector>

#include "linelist/errors.h"
#include "support/collecting_sink.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::CollectedPoint;
using testing::CollectingSink;
using testing::Line;
using testing::records;
using testing::TempDir;

ScanRequest request(double lower, double upper, MoleculeSelection ticked = {true, true, true},
                    ScanQuantity quantity = ScanQuantity::Intensities, double scale = 1.0) {
  // The braces follow ScanRequest's member order, where quantity comes before ticked, not this
  // function's parameter order.
  return {lower, upper, quantity, ticked, scale};
}

std::vector<double> wavenumbers(const CollectingSink& sink) {
  std::vector<double> xs;
  for (const CollectedPoint& point : sink.points) xs.push_back(point.x);
  return xs;
}

// Five lines 10..50, one per molecule in turn, then a record that fails if read.
std::string fiveLinesThenGarbage() {
  return records({{.wavenumber = "10", .molecule = "1"},
                  {.wavenumber = "20", .molecule = "2"},
                  {.wavenumber = "30", .molecule = "3"},
                  {.wavenumber = "40", .molecule = "1"},
                  {.wavenumber = "50", .molecule = "2"},
                  {.wavenumber = "garbage"}});
}

TEST(ScanLines, BoundsAreInclusiveAndTheScanStopsAboveTheRange) {
  TempDir dir;
  const std::string path = dir.write("a.reduced", fiveLinesThenGarbage());
  const struct {
    double lower, upper;
    std::vector<double> expected;
  } cases[] = {
      {20, 40, {20, 30, 40}},  // both bounds taken
      {0, 49.9, {10, 20, 30, 40}},
      {40, 20, {}},  // lower above upper: nothing, stops at the first line above 20
      {5, 5, {}},
  };
  // Every range ends below the 'garbage' record, so a case passes only if the scan stops at the
  // first line above upper; for 0..49.9 that is the line at 50.
  for (const auto& c : cases) {
    CollectingSink sink;
    EXPECT_EQ(scanLines(path, request(c.lower, c.upper), sink),
              static_cast<std::int64_t>(c.expected.size()));
    EXPECT_EQ(wavenumbers(sink), c.expected) << c.lower << ".." << c.upper;
  }
}

TEST(ScanLines, TakesOnlyTickedMoleculesAndSkipsUnknownNumbers) {
  TempDir dir;
  // Molecule 2 is unticked, so its intensity 'not read' is never converted, and molecules 0, 4 and
  // 9 fall outside the three ticks and are skipped rather than refused.
  const std::string path =
      dir.write("a.reduced", records({{.wavenumber = "1", .molecule = "1"},
                                      {.wavenumber = "2", .intensity = "not read", .molecule = "2"},
                                      {.wavenumber = "3", .molecule = "3"},
                                      {.wavenumber = "4", .molecule = "0"},
                                      {.wavenumber = "5", .molecule = "4"},
                                      {.wavenumber = "6", .molecule = "9"}}));
  CollectingSink sink;
  // {true, false, true} ticks molecules 1 and 3.
  EXPECT_EQ(scanLines(path, request(0, 100, {true, false, true}), sink), 2);
  EXPECT_EQ(wavenumbers(sink), (std::vector<double>{1, 3}));

  CollectingSink none;
  EXPECT_EQ(scanLines(path, request(0, 100, {false, false, false}), none), 0);
}

TEST(ScanLines, DeliversScaledValuesOfTheChosenQuantity) {
  TempDir dir;
  const std::string path = dir.write("a.reduced", records({{.wavenumber = "1000.5",
                                                            .intensity = "0.1234E-19",
                                                            .energy = "  12.5",
                                                            .molecule = "3"}}));
  CollectingSink intensities;
  scanLines(path, request(0, 2000, {true, true, true}, ScanQuantity::Intensities, 1e25),
            intensities);
  ASSERT_EQ(intensities.points.size(), 1u);
  EXPECT_EQ(intensities.points[0].molecule, 3);
  EXPECT_EQ(intensities.points[0].x, 1000.5);
  // 0.1234E-19 scaled by 1e25 gives 1.234e5.
  EXPECT_DOUBLE_EQ(intensities.points[0].y, 1.234e5);

  CollectingSink energies;
  // Energies take the energy field '  12.5' as y, with the scale left at 1.
  scanLines(path, request(0, 2000, {true, true, true}, ScanQuantity::Energies), energies);
  EXPECT_EQ(energies.points, (std::vector<CollectedPoint>{{3, 1000.5, 12.5}}));
}

TEST(ScanLines, PartialLastRecordIsNeverRead) {
  TempDir dir;
  // The 7-byte tail 'garbage' is shorter than a record, so only the one whole record is scanned.
  const std::string path = dir.write("a.reduced", records({{.wavenumber = "1"}}) + "garbage");
  CollectingSink sink;
  EXPECT_EQ(scanLines(path, request(0, 100), sink), 1);
}

// Raw 46-byte records for the fields the fixture's builder cannot express.
std::string withField(std::string recordText, std::size_t first, const std::string& text) {
  // first is 1-based like the field positions; the text overwrites as many characters as it has,
  // so the record keeps its length.
  recordText.replace(first - 1, text.size(), text);
  return recordText;
}

struct ScanFailure {
  const char* name;
  std::string bytes;
  ScanRequest request;
  const char* message;
  // Points the sink must hold after the throw.
  std::size_t pointsKept;
};

void PrintTo(const ScanFailure& failure, std::ostream* out) {
  *out << failure.name;
}

class ScanLinesFailure : public ::testing::TestWithParam<ScanFailure> {};

TEST_P(ScanLinesFailure, StopsAtTheFailingRecordKeepingEarlierPoints) {
  TempDir dir;
  CollectingSink sink;
  try {
    scanLines(dir.write("bad.reduced", GetParam().bytes), GetParam().request, sink);
    FAIL() << "no error";
  } catch (const Error& error) {
    // The messages quote the field with control bytes escaped, a tab showing as \x09.
    EXPECT_STREQ(error.what(), GetParam().message);
  }
  EXPECT_EQ(sink.points.size(), GetParam().pointsKept);
}

// A line at 10 opens each file, so a case whose range takes it must keep that point after the
// error.
const std::string kGoodLine = testing::record({.wavenumber = "10"});

// Together the cases show what the scan reads: the wavenumber of every line it reaches, the
// molecule of each line in range before the tick test, and the intensity or energy only of taken
// lines.
INSTANTIATE_TEST_SUITE_P(
    Records, ScanLinesFailure,
    ::testing::Values(
        // Lines below the range still have their wavenumber read.
        ScanFailure{"BadWavenumberBeforeTheRange",
                    kGoodLine + records({{.wavenumber = "1O.5"}, {.wavenumber = "50"}}),
                    request(40, 60), "'        1O.5' is not a valid floating point value", 0},
        // The wavenumber field is read untrimmed: a tab is not a space.
        ScanFailure{"TabInWavenumber", kGoodLine + withField(testing::record({}), 1, "\t"),
                    request(0, 1e9), "'\\x091000.000000' is not a valid floating point value", 1},
        ScanFailure{"DExponentInATakenLine", kGoodLine + records({{.intensity = "0.1234D-19"}}),
                    request(0, 1e9), "'0.1234D-19' is not a valid floating point value", 1},
        ScanFailure{"BadMoleculeInAnUntickedLine",
                    kGoodLine + records({{.wavenumber = "11", .molecule = "x"}}),
                    request(0, 1e9, {true, false, false}), "'x' is not a valid integer value", 1},
        // Energies are read untrimmed: a tab in the field fails.
        ScanFailure{"TabInEnergy", kGoodLine + withField(testing::record({}), 30, "\t"),
                    request(0, 1e9, {true, true, true}, ScanQuantity::Energies),
                    "'\\x09234.5678 ' is not a valid floating point value", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanLines, MissingFileIsAFileError) {
  TempDir dir;
  CollectingSink sink;
  EXPECT_THROW(scanLines(dir.path("gone.reduced"), request(0, 1), sink), FileError);
}

}  // namespace
}  // namespace nelvo
