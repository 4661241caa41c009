/*
 * Tests findLineRecords, which returns the records whose wavenumber and molecule both equal the
 * ones asked for, and the errors it throws. sharedWavenumbers puts records of molecules 1, 3 and 2
 * at 1004.5, so matches there depend on the molecule. The CO2 record's own intensity and energy
 * show which record came back.
 */
#include "linelist/line_lookup.h"

#include <gtest/gtest.h>

#include "linelist/errors.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::records;
using testing::TempDir;

// Ten lines at 1000..1009, two of them (H2O and O3) sharing 1004, and a CO2
// line at 1004 with another intensity.
std::string sharedWavenumbers() {
  std::vector<testing::Line> lines;
  for (int i = 0; i < 10; ++i) lines.push_back({.wavenumber = std::to_string(1000 + i) + ".5"});
  // Index 5 is right after the loop's 1004.5 line, so the list stays in wavenumber order.
  lines.insert(
      lines.begin() + 5,
      {{.wavenumber = "1004.5", .molecule = "3"},
       {.wavenumber = "1004.5", .intensity = "0.5E-20", .energy = "99.5", .molecule = "2"}});
  return records(lines);
}

TEST(FindLineRecords, FindsEveryRecordOfTheMoleculeAtTheWavenumber) {
  TempDir dir;
  const std::string path = dir.write("lines.reduced", sharedWavenumbers());
  struct Case {
    double wavenumber;
    int molecule;
    std::size_t found;
  };
  for (const Case& c : {Case{1000.5, 1, 1}, Case{1009.5, 1, 1}, Case{1004.5, 1, 1},
                        Case{1004.5, 3, 1}, Case{1004.5, 2, 1}, Case{1004.5, 4, 0},
                        Case{999.0, 1, 0}, Case{1010.0, 1, 0}, Case{1004.0, 1, 0}}) {
    EXPECT_EQ(findLineRecords(path, c.wavenumber, c.molecule).size(), c.found)
        << c.wavenumber << " " << c.molecule;
  }
  const std::vector<LineRecord> co2 = findLineRecords(path, 1004.5, 2);
  ASSERT_EQ(co2.size(), 1u);
  EXPECT_EQ(co2[0].intensity, 0.5e-20);
  EXPECT_EQ(co2[0].energy, 99.5);
  EXPECT_EQ(co2[0].airHalfWidth, 0.07);
}

TEST(FindLineRecords, AFileThatVanishedOrHoldsNoNumberThrows) {
  TempDir dir;
  EXPECT_THROW(findLineRecords(dir.path("gone.reduced"), 1000.5, 1), FileError);
  const std::string path =
      dir.write("bad.reduced", records({{.wavenumber = "1000.5"}, {.wavenumber = "x"}}));
  // Looking for 2000.0, above every line, makes the search reach the record 'x' and throw.
  EXPECT_THROW(findLineRecords(path, 2000.0, 1), ConversionError);
}

}  // namespace
}  // namespace nelvo
