/*
 * Tests reading catalogue files of 160 and 252 columns directly, without converting them first.
 * decodeCatalogueLine is checked field by field on one line of each form. Everything else goes
 * through scanLines into a CollectingSink, on fixture lines written to a TempDir, with
 * everything() as the request each test narrows. The tests cover molecule and isotopologue
 * selection, readRange and readRangeAndMolecules, line ends, errors naming line and field after
 * earlier points were delivered, bit agreement with readFortranNumberGeneral, refusal of
 * compressed files, equality with the converted reduced list, and per-isotopologue temperature
 * scaling.
 */
#include "linelist/catalogue_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "linelist/catalogue_line.h"
#include "linelist/converter.h"
#include "linelist/errors.h"
#include "linelist/fortran_number.h"
#include "linelist/line_list.h"
#include "linelist/line_scan.h"
#include "linelist/partition_sums.h"
#include "linelist/temperature_scaling.h"
#include "support/catalogue_field_texts.h"
#include "support/catalogue_fixture.h"
#include "support/collecting_sink.h"
#include "support/temp_dir.h"

namespace nelvo {
namespace {

using testing::CollectedPoint;
using testing::CollectingSink;
using testing::file160;
using testing::kCatalogueFieldTexts;
using testing::Line160;
using testing::line160;
using testing::line252;
using testing::TempDir;

// Returns the points in delivery order, so tests can compare whole vectors.
std::vector<CollectedPoint> scan(const std::string& path, ScanRequest request) {
  CollectingSink sink;
  scanLines(path, request, sink);
  return sink.points;
}

// Wavenumbers 0 to 1e6 and every molecule ticked, so only a test's own narrowing selects lines;
// other members stay as ScanRequest sets them.
ScanRequest everything(ScanQuantity quantity = ScanQuantity::Intensities) {
  ScanRequest request;
  request.lower = 0.0;
  request.upper = 1e6;
  request.quantity = quantity;
  request.ticked.fill(true);
  return request;
}

// Five lines in rising wavenumber with molecules 1, 5, 1, 12, 2. The second molecule-1 line is
// isotopologue 2, and the molecule-5 intensity has no exponent letter.
const std::vector<Line160> kMixed = {
    line160("1", "1", "1000.123456", "1.571E-21", "1059.8353"),
    line160("5", "1", "1000.500000", "2.700-164", "   3.8450"),
    line160("1", "2", "1001.000000", "4.000E-23", " 212.1564"),
    line160("12", "1", "1002.000000", "3.000E-22", " 100.0000"),
    line160("2", "1", "1003.000000", "5.000E-20", " 667.3800"),
};

TEST(CatalogueLine, DecodesEveryFieldOfEachForm) {
  const std::string text160 = kMixed[0].text();
  // line252 takes wavenumber, intensity, energy, molecule and isotopologue, so this is molecule 1,
  // isotopologue 2, hence H2(18O) below, while the 160-column line, isotopologue 1, gives H2(16O).
  const std::string text252 = line252("2041.288360", "1.571D-21", "1059.8353", "1", "2");
  const CatalogueLine from160 = decodeCatalogueLine(kColumns160Layout, text160, 1);
  const CatalogueLine from252 = decodeCatalogueLine(kColumns252Layout, text252, 1);
  // Fields not passed to line160 or line252 come from the fixture and must decode to the same
  // values in both forms.
  for (const CatalogueLine* line : {&from160, &from252}) {
    EXPECT_EQ(line->molecule, 1);
    EXPECT_EQ(line->intensity, 1.571e-21);
    EXPECT_EQ(line->einsteinA, 0.1234);
    EXPECT_EQ(line->airHalfWidth, 0.052);
    EXPECT_EQ(line->energy, 1059.8353);
    EXPECT_EQ(line->nAir, 0.76);
    EXPECT_EQ(line->shift, -0.0021);
    EXPECT_EQ(line->upperGlobal, "0 1 0");
    EXPECT_EQ(line->lowerGlobal, "0 0 0");
    EXPECT_EQ(line->upperLocal, "8  6  3");
    EXPECT_EQ(line->lowerLocal, "7  5  2");
  }
  EXPECT_EQ(from160.wavenumber, 1000.123456);
  EXPECT_EQ(from160.selfHalfWidth, 0.3);
  ASSERT_NE(from160.isotopologue, nullptr);
  EXPECT_EQ(from160.isotopologue->formula, "H2(16O)");
  EXPECT_EQ(from252.wavenumber, 2041.28836);
  EXPECT_EQ(from252.selfHalfWidth, 0.3);
  ASSERT_NE(from252.isotopologue, nullptr);
  EXPECT_EQ(from252.isotopologue->formula, "H2(18O)");

  Line160 bad = kMixed[0];
  bad.einsteinA = "1.2x4E-01";
  // The message carries the line number passed in, 7, and the whole field with its padding; the
  // rethrow lets EXPECT_THROW check the type as well.
  EXPECT_THROW(
      {
        try {
          decodeCatalogueLine(kColumns160Layout, bad.text(), 7);
        } catch (const ConversionError& error) {
          EXPECT_STREQ(error.what(),
                       "Line 7, Einstein A: ' 1.2x4E-01' is not a valid floating point value");
          throw;
        }
      },
      ConversionError);
}

TEST(CatalogueScan, DeliversEveryMoleculeAndReadsTheRange) {
  TempDir dir;
  // Each pass rewrites the file with LF or CR LF ends; the trace shows the end's length, 1 or 2.
  for (const std::string end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end.size());
    const std::string path = dir.write("mixed.par", file160(kMixed, end));
    EXPECT_EQ(scan(path, everything()), (std::vector<CollectedPoint>{{1, 1000.123456, 1.571e-21},
                                                                     {5, 1000.5, 2.7e-164},
                                                                     {1, 1001.0, 4e-23},
                                                                     {12, 1002.0, 3e-22},
                                                                     {2, 1003.0, 5e-20}}));
    // ticked counts from molecule 1: index 4 is molecule 5 and index 11 is molecule 12, so only
    // those lines return, with energies as y.
    ScanRequest some = everything(ScanQuantity::Energies);
    some.ticked = {};
    some.ticked[4] = true;   // CO
    some.ticked[11] = true;  // HNO3
    EXPECT_EQ(scan(path, some),
              (std::vector<CollectedPoint>{{5, 1000.5, 3.845}, {12, 1002.0, 100.0}}));
    ScanRequest minor = everything();
    // Only these pairs of molecule and isotopologue come back, though every molecule is ticked.
    minor.isotopologues = {{1, 2}, {5, 1}};
    EXPECT_EQ(scan(path, minor),
              (std::vector<CollectedPoint>{{5, 1000.5, 2.7e-164}, {1, 1001.0, 4e-23}}));

    LineListRange range;
    // countLines counts every line, whatever its molecule; nu1 and nu2 are the first and last
    // wavenumbers.
    readRange(path, range);
    EXPECT_EQ(range.countLines, 5);
    EXPECT_EQ(range.nu1, 1000.123456);
    EXPECT_EQ(range.nu2, 1003.0);
    // The same range, and the molecules of every line in number order.
    LineListRange withMolecules;
    // Each molecule comes back once and sorted, though the file holds 1, 5, 1, 12, 2.
    EXPECT_EQ(readRangeAndMolecules(path, withMolecules), (std::vector<int>{1, 2, 5, 12}));
    EXPECT_EQ(withMolecules.countLines, 5);
    EXPECT_EQ(withMolecules.nu1, 1000.123456);
    EXPECT_EQ(withMolecules.nu2, 1003.0);
  }
  // The last line without its line end is read too.
  std::string text = file160(kMixed);
  // Removes the final character of the file.
  text.pop_back();
  const std::string path = dir.write("unended.par", text);
  EXPECT_EQ(scan(path, everything()).size(), 5u);
  LineListRange range;
  readRange(path, range);
  EXPECT_EQ(range.countLines, 5);
  EXPECT_EQ(range.nu2, 1003.0);
}

TEST(CatalogueScan, Reads252ColumnLines) {
  TempDir dir;
  const std::string path =
      dir.write("full.par", line252("1000.000000", "1.000D-20", "10.0000", "1", "1") + "\n" +
                                line252("1001.000000", "2.000D-21", "20.0000", "5", "2") + "\n");
  EXPECT_EQ(scan(path, everything()),
            (std::vector<CollectedPoint>{{1, 1000.0, 1e-20}, {5, 1001.0, 2e-21}}));
}

// The scan's errors name the line and the field.
TEST(CatalogueScan, FailsNamingTheLineAndTheField) {
  TempDir dir;
  std::vector<Line160> badIntensity = kMixed;
  badIntensity[2].intensity = "4.0O0E-23";
  std::vector<Line160> badMolecule = kMixed;
  badMolecule[3].molecule = "x2";
  std::vector<Line160> badWavenumber = kMixed;
  badWavenumber[4].wavenumber = "1003.0OO000";
  std::string shortLine = file160(kMixed);
  shortLine.erase(3 * 161 + 150, 2);  // line 4 is two characters short
  std::string longLine = file160(kMixed);
  longLine.insert(2 * 161 + 150, "x");  // line 3 one character long
  std::string unendedShort = file160(kMixed);
  unendedShort.resize(unendedShort.size() - 11);

  const struct {
    std::string name;
    std::string bytes;
    std::size_t pointsBefore;
    std::string message;
  } cases[] = {
      {"intensity", file160(badIntensity), 2,
       "Line 3, intensity: ' 4.0O0E-23' is not a valid floating point value"},
      {"molecule", file160(badMolecule), 3, "Line 4, molecule: 'x2' is not a valid integer value"},
      {"wavenumber", file160(badWavenumber), 4,
       "Line 5, wavenumber: ' 1003.0OO000' is not a valid floating point value"},
      {"short", shortLine, 3, "Line 4 has 158 characters; lines of the 160-column form have 160"},
      {"long", longLine, 2,
       "Line 3 has more than 160 characters; lines of the 160-column form have 160"},
      {"unended", unendedShort, 4,
       "Line 5 has 150 characters; lines of the 160-column form have 160"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write(c.name + ".par", c.bytes);
    CollectingSink sink;
    try {
      scanLines(path, everything(), sink);
      ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
    EXPECT_EQ(sink.points.size(), c.pointsBefore);
  }
}

// Each field text, in the wavenumber or intensity of two lines among lines of
// the usual shapes, gives the general reader's answer through the scan: the
// value to the bit, or the error naming the first line that reads the field.
// The first of the two lines is not taken, its intensity not read; the fast
// readers may learn its shape there and read the second line with it. The
// lines after them are read as before.
TEST(CatalogueScan, ReadsEveryFieldShapeAsTheGeneralReader) {
  TempDir dir;
  ScanRequest request = everything();
  // Infinite bounds keep any wavenumber text in range, whatever its value.
  request.lower = -std::numeric_limits<double>::infinity();
  request.upper = std::numeric_limits<double>::infinity();
  request.ticked[1] = false;
  // Lines 4 and 5 hold the text; line 4 is of molecule 2, not taken.
  constexpr std::size_t kNotTaken = 3;
  constexpr std::size_t kTaken = 4;
  for (const LineListForm form : {LineListForm::Columns160, LineListForm::Columns252}) {
    const CatalogueLayout& layout = catalogueLayout(form);
    for (const bool inWavenumber : {true, false}) {
      const CatalogueField& field = inWavenumber ? layout.wavenumber : layout.intensity;
      for (const std::string& text : kCatalogueFieldTexts) {
        SCOPED_TRACE("'" + text + "' as " + std::string(field.name) + " of " +
                     std::to_string(layout.width) + " columns");
        std::string bytes;
        std::string odd;
        // Eight lines with wavenumbers 1000.000000 to 1007.000000 and intensities 1.000E-20 to
        // 1.000E-27, both using the line's index i.
        for (std::size_t i = 0; i < 8; ++i) {
          std::string wavenumber = "100" + std::to_string(i) + ".000000";
          std::string intensity = "1.000E-2" + std::to_string(i);
          const bool holdsText = i == kNotTaken || i == kTaken;
          if (holdsText) (inWavenumber ? wavenumber : intensity) = text;
          // Only the first of the two text lines is molecule 2, which the request leaves out.
          const std::string molecule = i == kNotTaken ? "2" : "1";
          const std::string line =
              form == LineListForm::Columns160
                  ? line160(molecule, "1", wavenumber, intensity, "10.0000").text()
                  : line252(wavenumber, intensity, "10.0000", molecule, "1");
          if (holdsText) odd = line;
          bytes += line + "\n";
        }
        const std::string path = dir.write("shapes.par", bytes);
        double general = 0.0;
        // The general reader's verdict on the field sets the expectation: a number means every
        // taken line scans, an error means the scan must throw.
        const bool isNumber =
            detail::readFortranNumberGeneral(field.in(odd.data()), layout.dExponents, general);
        const std::size_t failing = inWavenumber ? kNotTaken : kTaken;
        CollectingSink sink;
        try {
          scanLines(path, request, sink);
          ASSERT_TRUE(isNumber) << "no error";
          ASSERT_EQ(sink.points.size(), 7u);
          const CollectedPoint& point = sink.points[kTaken - 1];
          EXPECT_EQ(std::bit_cast<std::uint64_t>(inWavenumber ? point.x : point.y),
                    std::bit_cast<std::uint64_t>(general));
          EXPECT_EQ(sink.points.back().x, 1007.0);
          EXPECT_EQ(sink.points.back().y, 1e-27);
        } catch (const ConversionError& error) {
          ASSERT_FALSE(isNumber) << error.what();
          EXPECT_EQ(std::string(error.what()),
                    catalogueFieldError(failing + 1, field, field.in(odd.data())).what());
          EXPECT_EQ(sink.points.size(), kNotTaken);  // lines 1 to 3
        }
      }
    }
  }
}

TEST(CatalogueScan, RefusesACompressedFileSayingHowToUnpackIt) {
  TempDir dir;
  // The explicit length keeps the embedded zero bytes in the written file.
  const std::string path = dir.write("lines.par.gz", std::string("\x1f\x8b\x08\0\0\0\0\0", 8));
  CollectingSink sink;
  try {
    scanLines(path, everything(), sink);
    ADD_FAILURE() << "no error";
  } catch (const CompressedFileError& error) {
    EXPECT_EQ(error.what(), "'" + path + "' is compressed with gzip: unpack it first (gunzip -k '" +
                                path +
                                "'), or convert it to a reduced list (nelvo convert reads it as "
                                "it is)");
  }
}

// The three molecules give the same points from a catalogue as from the
// reduced list converted from it, at 296 K and scaled to another temperature.
TEST(CatalogueScan, GivesTheReducedListsAnswersForTheThreeMolecules) {
  TempDir dir;
  std::vector<Line160> lines;
  // Molecules cycle from 1 to 5. Molecules 1, 2 and 3 fall at i%5 of 0, 1 and 2, which is 61 + 60
  // + 60 = 181 lines, the count expected below.
  for (int i = 0; i <= 300; ++i) {
    const std::string molecule = std::to_string(1 + i % 5);
    char wavenumber[32];
    std::snprintf(wavenumber, sizeof wavenumber, "%.6f", 1000.0 + i * 0.371);
    char intensity[32];
    // For example, i = 1 gives 2.037E-20: a mantissa of 1 to 9 with three decimals and exponents
    // from -19 to -28.
    std::snprintf(intensity, sizeof intensity, "%d.%03dE-%02d", 1 + i % 9, (i * 37) % 1000,
                  19 + i % 10);
    char energy[32];
    std::snprintf(energy, sizeof energy, "%.4f", (i * 97 % 4000) + 0.1234);
    lines.push_back(line160(molecule, "1", wavenumber, intensity, energy));
  }
  const std::string catalogue = dir.write("lines.par", file160(lines));
  const std::string reduced = dir.path("lines.reduced");
  // The reduced list keeps only molecules 1 to 3, those 181 lines.
  convertLineList(catalogue, reduced, SourceForm::Columns160);

  ScanRequest request = everything();
  // The braced list ticks molecules 1 to 3 and sets the rest of the array to false.
  request.ticked = {true, true, true};
  for (const double kelvin : {296.0, 1500.0}) {
    for (const ScanQuantity quantity : {ScanQuantity::Intensities, ScanQuantity::Energies}) {
      SCOPED_TRACE(kelvin);
      request.quantity = quantity;
      // The scaling is rebuilt for each temperature from the ticked molecules; the two files must
      // give exactly equal points.
      request.temperature = temperatureScaling(kelvin, request.ticked);
      const std::vector<CollectedPoint> fromCatalogue = scan(catalogue, request);
      EXPECT_EQ(fromCatalogue.size(), 181u);
      EXPECT_EQ(fromCatalogue, scan(reduced, request));
    }
  }
  LineListRange fromCatalogue;
  LineListRange fromReduced;
  readRange(catalogue, fromCatalogue);
  readRange(reduced, fromReduced);
  // Both files begin and end with molecule-1 lines (i = 0 and i = 300), so their ranges match
  // although the catalogue holds more lines.
  EXPECT_EQ(fromCatalogue.nu1, fromReduced.nu1);
  EXPECT_EQ(fromCatalogue.nu2, fromReduced.nu2);
  // A reduced list, which holds the three molecules only, is not scanned for them.
  LineListRange withMolecules;
  // No molecule list comes back for a reduced list, yet the range is still filled.
  EXPECT_EQ(readRangeAndMolecules(reduced, withMolecules), std::nullopt);
  EXPECT_EQ(withMolecules.countLines, fromReduced.countLines);
  EXPECT_EQ(withMolecules.nu2, fromReduced.nu2);
}

TEST(CatalogueScan, ScalesEachIsotopologueByItsOwnPartitionSums) {
  TempDir dir;
  const std::string path =
      dir.write("iso.par", file160({line160("1", "1", "1000.000000", "1.000E-20", "100.0000"),
                                    line160("1", "2", "1000.000000", "1.000E-20", "100.0000")}));
  ScanRequest request = everything();
  // Only molecule 1 is ticked; the two lines share wavenumber, intensity and energy and differ
  // only in isotopologue.
  request.ticked = {true};
  request.temperature = temperatureScaling(1000.0, request.ticked);
  const std::vector<CollectedPoint> points = scan(path, request);
  ASSERT_EQ(points.size(), 2u);
  // The first point is exactly the scaling factor for these arguments times the 1e-20 intensity.
  const double principal = request.temperature.factor(1, 100.0, 1000.0) * 1e-20;
  EXPECT_EQ(points[0].y, principal);
  // Only Q differs between the two.
  const double ratio = (partitionSum({1, 2}, 296.0) / partitionSum({1, 2}, 1000.0)) /
                       (partitionSum({1, 1}, 296.0) / partitionSum({1, 1}, 1000.0));
  // The second point over the first equals isotopologue 2's Q(296)/Q(1000) over isotopologue 1's,
  // within 1e-12 to allow for rounding.
  EXPECT_NEAR(points[1].y / points[0].y, ratio, 1e-12);
  // A scan using one isotopologue's sums for both lines gives a ratio of 1, so it fails here even
  // if the two Q ratios happened to lie within 1e-12 of each other.
  EXPECT_NE(points[1].y, points[0].y);
}

}  // namespace
}  // namespace nelvo
