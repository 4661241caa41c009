// The table's rows of a catalogue: its columns, its cells, its export (every
// field, as `nelvo lines --quantity all` writes them), the molecules shown,
// sorting, and find in the assignment.
#include "viewer/catalogue_row_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linelist/errors.h"
#include "linelist/line_list_form.h"
#include "support/catalogue_fixture.h"
#include "viewer/line_find.h"

namespace nelvo {
namespace {

using testing::file160;
using testing::Line160;
using testing::line160;
using testing::line252;
using testing::TempDir;

// H2O (two isotopologues), CO and CO2, in wavenumber order; one line's quanta
// hold a comma, which the export quotes.
std::string catalogue() {
  // The CO line gets its own global quanta, blank upper local quanta and lower local quanta
  // holding a comma, so row(2) has an empty cell and csvRow(2) an empty field and a quoted one.
  Line160 monoxide = line160("5", "1", "2044.250000", "4.000E-19", "20.5000");
  monoxide.upperGlobal = "v=1";
  monoxide.lowerGlobal = "v=0";
  monoxide.upperLocal = "";
  monoxide.lowerLocal = "R(3),e";
  return file160({line160("1", "1", "2041.288360", "1.571E-21", "1059.8353"),
                  line160("2", "1", "2043.000000", "3.000E-21", "400.0000"), monoxide,
                  line160("1", "2", "2045.000000", "5.000E-22", "500.0000")});
}

MoleculeSelection allMolecules() {
  MoleculeSelection all;
  // Every entry true, so linesInView filters out no molecule.
  all.fill(true);
  return all;
}

// Members are initialised in declaration order and each uses those above it: the file exists
// before source opens it, and all is scanned from source and progress as each test starts.
struct CatalogueRowsTest : ::testing::Test {
  TempDir dir;
  std::string path = dir.write("lines.par", catalogue());
  // Record length 161: the 160 columns and a one-byte line end.
  LineListShape shape{LineListForm::Columns160, 161};
  CatalogueRowSource source{path, shape, {}};
  WorkProgress progress;
  LinesInView all = source.linesInView(0, 1e9, allMolecules(), progress);

  // Every column's cell of one record, in column order, to compare a whole row at once.
  std::vector<std::string> row(std::int64_t record) const {
    std::vector<std::string> cells;
    for (int c = 0; c < static_cast<int>(source.columns().size()); ++c) {
      cells.push_back(source.cellText(record, c));
    }
    return cells;
  }
};

TEST_F(CatalogueRowsTest, RowsShowTheIsotopologueAndTheTrimmedQuanta) {
  ASSERT_EQ(all.size(), 4);
  EXPECT_EQ(source.columns().size(), 9U);
  EXPECT_EQ(source.columns()[5].title, "Upper global quanta");
  EXPECT_EQ(source.columns()[5].kind, ColumnKind::Text);
  // Quanta cells keep their inner spaces, "8  6  3", while readout collapses them to "8 6 3".
  EXPECT_EQ(row(0), (std::vector<std::string>{"2041.28836", "H2(16O)", "1.571E-21", "1059.8353",
                                              "0.052", "0 1 0", "0 0 0", "8  6  3", "7  5  2"}));
  // 2044.250000 and 4.000E-19 are shown as 2044.25 and 4E-19.
  EXPECT_EQ(row(2), (std::vector<std::string>{"2044.25", "(12C)(16O)", "4E-19", "20.5", "0.052",
                                              "v=1", "v=0", "", "R(3),e"}));
  EXPECT_EQ(source.cellText(3, CatalogueRowSource::kIsotopologue), "H2(18O)");
  const LineRecord line = source.line(1);
  EXPECT_EQ(line.molecule, 2);
  EXPECT_EQ(line.wavenumber, 2043.0);
  EXPECT_EQ(line.intensity, 3e-21);
  // Both wavenumber and molecule must match: 2045.0 is an H2O line, molecule 1, so molecule 2
  // gives -1.
  EXPECT_EQ(source.recordOfLine(2045.0, 1), 3);
  EXPECT_EQ(source.recordOfLine(2045.0, 2), -1);
  EXPECT_EQ(source.readout(0),
            "H2(16O) 2041.28836 cm-1, S 1.571E-21 cm/molecule, E\" 1059.8353 cm-1, "
            "air HW 0.052 cm-1/atm, 0 1 0 <- 0 0 0, 8 6 3 <- 7 5 2");
}

TEST_F(CatalogueRowsTest, ExportHasEveryFieldAsTheToolWritesIt) {
  EXPECT_EQ(source.csvHeader(),
            "wavenumber,molecule,isotopologue,intensity,einstein_a,air_half_width,"
            "self_half_width,energy,n_air,shift,upper_global,lower_global,upper_local,"
            "lower_local\n");
  // The export names the molecule, writes the intensity with a lowercase e and adds fields the
  // table leaves out; those fields are equal in both rows because the fixture's lines are not
  // given them.
  EXPECT_EQ(source.csvRow(0),
            "2041.28836,H2O,H2(16O),1.571e-21,0.1234,0.052,0.3,1059.8353,0.76,-0.0021,"
            "0 1 0,0 0 0,8  6  3,7  5  2\n");
  // The empty upper local field is two adjacent commas; "R(3),e" is quoted because it holds the
  // separator.
  EXPECT_EQ(source.csvRow(2),
            "2044.25,CO,(12C)(16O),4e-19,0.1234,0.052,0.3,20.5,0.76,-0.0021,v=1,v=0,,\"R(3),e\"\n");
}

TEST_F(CatalogueRowsTest, ShownMoleculesBeyondTheThreeAndSorting) {
  MoleculeSelection shown{};
  // Index 4 is molecule 5 in the file: the selection is indexed by molecule number less one, as
  // carbonDioxide[1] below also shows.
  shown[4] = true;  // CO only
  const LinesInView carbonMonoxide = source.linesInView(2040, 2046, shown, progress);
  ASSERT_EQ(carbonMonoxide.size(), 1);
  EXPECT_EQ(carbonMonoxide.recordAt(0), 2);
  // Both ends are included: 2043 to 2044.25 holds the CO2 line at 2043 and the CO line at 2044.25.
  EXPECT_EQ(source.linesInView(2043, 2044.25, allMolecules(), progress).size(), 2);

  struct Case {
    int column;
    SortDirection direction;
    std::vector<std::int64_t> records;
  };
  // Isotopologue order {0, 3, 1, 2} follows molecule and isotopologue numbers (1/1, 1/2, 2/1,
  // 5/1), not the alphabet of the formulas; tied cells, such as the "0 1 0" upper quanta of
  // records 0, 1 and 3, keep file order in either direction.
  for (const Case& c : std::vector<Case>{
           {CatalogueRowSource::kIntensity, SortDirection::Descending, {2, 1, 0, 3}},
           {CatalogueRowSource::kIsotopologue, SortDirection::Ascending, {0, 3, 1, 2}},
           {CatalogueRowSource::kUpperGlobal, SortDirection::Ascending, {0, 1, 3, 2}},
           {CatalogueRowSource::kLowerLocal, SortDirection::Descending, {2, 0, 1, 3}}}) {
    // sortedBy returns a new order and leaves all unchanged, so every case starts from file order.
    const LinesInView sorted = source.sortedBy(all, c.column, c.direction, progress);
    std::vector<std::int64_t> records;
    for (std::int64_t row = 0; row < sorted.size(); ++row) records.push_back(sorted.recordAt(row));
    EXPECT_EQ(records, c.records) << "column " << c.column;
  }
}

// A field that is no number stops a sort with the error of the scans, which
// names the line of the file.
TEST(CatalogueRows, ASortStopsAtAFieldThatIsNoNumberNamingItsLine) {
  TempDir dir;
  // The second intensity is no number; linesInView must not parse it, or the test would throw
  // before the sort.
  const std::string path =
      dir.write("lines.par", file160({line160("1", "1", "2041.288360", "1.571E-21", "10.0"),
                                      line160("2", "1", "2043.000000", "3.0x0E-21", "20.0")}));
  const CatalogueRowSource source(path, {LineListForm::Columns160, 161}, {});
  WorkProgress progress;
  const LinesInView all = source.linesInView(0, 1e9, allMolecules(), progress);
  try {
    source.sortedBy(all, CatalogueRowSource::kIntensity, SortDirection::Ascending, progress);
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& error) {
    // rfind at position 0 matches only at the start, so this checks that the message begins with
    // the prefix.
    EXPECT_EQ(std::string(error.what()).rfind("Line 2, intensity:", 0), 0U) << error.what();
  }
}

TEST_F(CatalogueRowsTest, FindLooksInTheAssignment) {
  // The search starts after the given row, so -1 starts at the first; "7  5  2" is in records 0
  // and 1, giving 0 from -1 and 1 from 0.
  EXPECT_EQ(findNextRow(source, all, -1, findQuery("R(3)")), 2);
  EXPECT_EQ(findNextRow(source, all, -1, findQuery("7  5  2")), 0);
  EXPECT_EQ(findNextRow(source, all, 0, findQuery("7  5  2")), 1);
  // Cells besides the quanta are searched too: the isotopologue here, the wavenumber below.
  EXPECT_EQ(findNextRow(source, all, -1, findQuery("(12C)(16O)2")), 1);
  EXPECT_EQ(findNextRow(source, all, -1, findQuery("2045")), 3);
  EXPECT_EQ(findNextRow(source, all, -1, findQuery("J=9")), -1);
}

TEST(CatalogueRows, TheFullWidthFormWithCrLfLineEnds) {
  TempDir dir;
  const std::string text = line252("2041.288360", "1.571E-21", "1059.8353", "1", "1") + "\r\n" +
                           line252("2043.000000", "3.000E-21", "400.0000", "2", "1") + "\r\n";
  // 254 is the 252 columns and CR LF; the span 2042 to 2050 leaves only the second line.
  const CatalogueRowSource source(dir.write("lines.par", text), {LineListForm::Columns252, 254},
                                  {});
  WorkProgress progress;
  const LinesInView all = source.linesInView(2042, 2050, allMolecules(), progress);
  ASSERT_EQ(all.size(), 1);
  EXPECT_EQ(source.cellText(all.recordAt(0), CatalogueRowSource::kIsotopologue), "(12C)(16O)2");
  EXPECT_EQ(source.cellText(all.recordAt(0), CatalogueRowSource::kLowerLocal), "7  5  2");
}

// A file saved without a line end after its last line keeps that line: in the
// span, in the molecules' filter, in a sort and in its cells.
TEST(CatalogueRows, TheLastLineWithoutItsLineEnd) {
  struct Case {
    const char* lineEnd;
    const char* lastEnd;
    LineListShape shape;
  };
  const std::string first = line252("2041.288360", "1.571E-21", "1059.8353", "1", "1");
  const std::string last = line252("2043.000000", "3.000E-21", "400.0000", "2", "1");
  // In each case the last line is shorter than the record length: it lacks its line end, or has
  // only the CR of CR LF.
  for (const Case& c : {Case{"\n", "", {LineListForm::Columns252, 253}},
                        Case{"\r\n", "", {LineListForm::Columns252, 254}},
                        Case{"\r\n", "\r", {LineListForm::Columns252, 254}}}) {
    TempDir dir;
    const CatalogueRowSource source(dir.write("lines.par", first + c.lineEnd + last + c.lastEnd),
                                    c.shape, {});
    WorkProgress progress;
    const LinesInView all = source.linesInView(0, 1e9, allMolecules(), progress);
    ASSERT_EQ(all.size(), 2) << c.shape.lineLength << " " << std::string(c.lastEnd).size();
    MoleculeSelection carbonDioxide{};
    carbonDioxide[1] = true;
    const LinesInView shown = source.linesInView(0, 1e9, carbonDioxide, progress);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(source.cellText(shown.recordAt(0), CatalogueRowSource::kIsotopologue), "(12C)(16O)2");
    const LinesInView sorted =
        source.sortedBy(all, CatalogueRowSource::kIntensity, SortDirection::Descending, progress);
    // Descending intensity puts the short last record first (3E-21 above 1.571E-21), so its field
    // was read in full.
    EXPECT_EQ(sorted.recordAt(0), 1);
  }
}

}  // namespace
}  // namespace nelvo
