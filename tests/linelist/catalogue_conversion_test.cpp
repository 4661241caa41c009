// Conversion of the 160-column catalogue form, the form detection, the check
// that every record reads back, and the refusal of what is no line list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "linelist/converter.h"
#include "linelist/errors.h"
#include "linelist/line_scan.h"
#include "linelist/number_text.h"
#include "support/collecting_sink.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using std::string_literals::operator""s;
using testing::readFile;
using testing::rightAligned;
using testing::TempDir;

// The fields of a 160-column line that the converter reads, as text.
struct CatalogueLine {
  // Each default is the text a case gets for a field it does not name, so molecule 1 with these
  // four numbers is the usual line that every expected record starts from.
  std::string molecule = "1";
  std::string wavenumber = "2000.395000";
  std::string intensity = "1.234E-20";
  std::string halfWidth = ".0750";
  std::string energy = "123.4567";
};

// A whole 160-column line, the fields the converter drops filled as a
// catalogue fills them.
std::string columns160(const CatalogueLine& line) {
  // The pieces give 67 columns: molecule 2, one isotopologue digit, wavenumber 12, intensity 10,
  // fixed 10, half-width 5, fixed 5, energy 10, fixed 12. The read fields therefore end at column
  // 55, which is why the short-line test cuts at 54 and 55.
  std::string text = rightAligned(line.molecule, 2) + "1" + rightAligned(line.wavenumber, 12) +
                     rightAligned(line.intensity, 10) + " 3.456E-02" +
                     rightAligned(line.halfWidth, 5) + ".0912" + rightAligned(line.energy, 10) +
                     "0.75-.002000";
  text += "          0 1 0          0 0 0  5  2  3        4  2  2      ";  // 68-127
  text += "465554 5 8 2 2 1    11.0    9.0";                               // 128-158
  // Padding to 160 makes every line the width of the form, whatever the pieces above add up to.
  text.resize(160, ' ');
  return text;
}

// Every line gets end, the last one too; tests that need an unended file cut the final end off
// themselves.
std::string lines(const std::vector<CatalogueLine>& source, const char* end = "\r\n") {
  std::string text;
  for (const CatalogueLine& line : source) text += columns160(line) + end;
  return text;
}

// Pairs the counts convertLineList returns with the whole written output read back as text.
struct Converted {
  ConversionCount count;
  std::string output;
};

// Each call overwrites source.par and out.reduced in the same directory, so one TempDir serves
// several conversions; if convertLineList throws, the output is never read.
Converted convert(const TempDir& dir, const std::string& source,
                  SourceForm form = SourceForm::Detect) {
  const std::string path = dir.write("source.par", source);
  Converted result;
  result.count = convertLineList(path, dir.path("out.reduced"), form);
  result.output = readFile(dir.path("out.reduced"));
  return result;
}

TEST(ConvertColumns160, MovesEachFieldAsTextIntoItsPositions) {
  TempDir dir;
  // Each record is 46 bytes: wavenumber in 1-12, intensity in 13-23, half-width in 24-29, energy
  // in 30-39, molecule right-aligned in 40-44, then CR LF. Texts are carried over as written, so
  // ".0750" stays ".0750"; only "9.999e-30" changes, to a capital E. The one-digit exponent
  // "5.0E-5" and the ten-character "1.23456E-7" end at column 22 with a space after, while
  // "1.234E-20" ends at 23.
  const struct {
    const char* name;
    CatalogueLine line;
    std::string record;
  } cases[] = {
      // Positions:  1-12          13-23         24-29     30-39        40-44 and CR LF
      {"usual shape", {}, " 2000.395000"s + "  1.234E-20" + " .0750" + "  123.4567" + "    1\r\n"},
      {"small letter, CO2",
       {.molecule = "2", .intensity = "9.999e-30"},
       " 2000.395000"s + "  9.999E-30" + " .0750" + "  123.4567" + "    2\r\n"},
      {"short exponent, O3",
       {.molecule = "3", .intensity = "5.0E-5", .energy = "0.0000"},
       " 2000.395000"s + "    5.0E-5 " + " .0750" + "    0.0000" + "    3\r\n"},
      {"long mantissa",
       {.intensity = "1.23456E-7"},
       " 2000.395000"s + "1.23456E-7 " + " .0750" + "  123.4567" + "    1\r\n"},
      {"wavenumber filling its columns",
       {.wavenumber = "12345.678901", .halfWidth = "1.234"},
       "12345.678901"s + "  1.234E-20" + " 1.234" + "  123.4567" + "    1\r\n"},
  };
  // Detection has to pick the 160-column form from this single line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Converted result = convert(dir, lines({c.line}));
    EXPECT_EQ(result.output, c.record);
    EXPECT_EQ(result.count.converted, 1);
    EXPECT_EQ(result.count.form, SourceForm::Columns160);
  }
}

// Reproduces a fault: a 160-column file became records that no scan could read,
// reported as success.
TEST(ConvertColumns160, SkipsOtherMoleculesAndRecordsThatWouldNotReadBack) {
  TempDir dir;
  const std::vector<CatalogueLine> source = {
      {.molecule = "1"},
      {.molecule = "5"},
      {.molecule = "2", .intensity = "1.234-100"},  // no letter: the reader cannot take it
      {.molecule = "6"},
      {.molecule = "3", .wavenumber = "2001.5,0"},
      {.molecule = "12"},
      {.molecule = "5"},
      {.molecule = "2", .energy = "1.2E+3"},  // an exponent reads as a number too
      {.molecule = "x"},
  };
  const Converted result = convert(dir, lines(source));
  EXPECT_EQ(result.count.converted, 2);
  EXPECT_EQ(result.count.otherMolecules[5], 2);
  EXPECT_EQ(result.count.otherMolecules[6], 1);
  EXPECT_EQ(result.count.otherMolecules[12], 1);
  EXPECT_EQ(result.count.unreadable, 3);
  EXPECT_EQ(result.count.firstUnreadableLine, 3);
  // Only the two converted lines are written, 46 bytes each, so nothing of a skipped line reaches
  // the output.
  EXPECT_EQ(result.output.size(), 2u * 46u);
  // The report gives each other molecule with its count and the 1-based number of the first
  // unreadable line.
  EXPECT_EQ(conversionReport(result.count),
            "2 lines have been converted.\n"
            "4 lines of other molecules were skipped (5: 2, 6: 1, 12: 1).\n"
            "3 lines whose numbers would not read back were skipped (the first is line 3).");
}

TEST(ConvertColumns160, LfAndCrLfGiveTheSameRecords) {
  TempDir dir;
  const std::vector<CatalogueLine> source = {{}, {.molecule = "2", .wavenumber = "2001.0"}};
  // Records end in CR LF whatever the source line ends, so the CR LF run is the reference for both
  // LF variants.
  const std::string crLf = convert(dir, lines(source, "\r\n")).output;
  EXPECT_EQ(convert(dir, lines(source, "\n")).output, crLf);
  // Two 160-character lines with LF make 322 bytes; keeping 321 drops the final LF, and the
  // unended last line still converts.
  EXPECT_EQ(convert(dir, lines(source, "\n").substr(0, 321)).output, crLf);  // no final end
  EXPECT_EQ(crLf.size(), 2u * 46u);
}

TEST(ConvertColumns160, ShortLinesAreSkippedAndCounted) {
  TempDir dir;
  const std::string line = columns160({});
  // The lines are a full line, 54 characters, 55 characters and an empty line. The 55-character
  // line holds every read field and converts; the 54-character line and the empty line are the 2
  // skipped.
  const Converted result =
      convert(dir, line + "\n" + line.substr(0, 54) + "\n" + line.substr(0, 55) + "\n\n");
  EXPECT_EQ(result.count.converted, 2);
  EXPECT_EQ(result.count.skipped, 2);
  EXPECT_EQ(conversionReport(result.count),
            "2 lines have been converted.\n2 lines shorter than 55 characters were skipped.");
}

// Lines of the three molecules with numbers of every shape the catalogue
// writes: source, then reduced list, then a scan gives the source's values.
TEST(ConvertColumns160, ScansReadBackTheSourcesNumbers) {
  // A fixed seed makes the 3000 lines the same on every run.
  std::mt19937 random(9);
  std::vector<CatalogueLine> source;
  for (int i = 0; i < 3000; ++i) {
    char wavenumber[32], intensity[32], energy[32];
    // Steps of 3.123457 outgrow noise below 0.001, so wavenumbers rise with i; the index-by-index
    // comparison below relies on points coming back in file order.
    std::snprintf(wavenumber, sizeof wavenumber, "%.6f",
                  10.0 + i * 3.123457 + random() % 1000 * 1e-6);
    // Mantissas of 0.001 to 9.000 times 10 to the -18 down to -37, printed with %.3E, give texts
    // from 1.000E-40 to 9.000E-18 with two-digit exponents.
    std::snprintf(
        intensity, sizeof intensity, "%.3E",
        (1 + random() % 9000) * 1e-3 * std::pow(10.0, -static_cast<int>(random() % 20) - 18));
    std::snprintf(energy, sizeof energy, "%.4f", random() % 100'000'000 * 1e-4);
    // Molecules 1 to 3 only, so all 3000 lines convert.
    source.push_back({std::to_string(1 + random() % 3), wavenumber, intensity, ".0750", energy});
  }
  TempDir dir;
  const std::string path = dir.write("lines.par", lines(source));
  ASSERT_EQ(convertLineList(path, dir.path("lines.reduced")).converted, 3000);

  for (const ScanQuantity quantity : {ScanQuantity::Intensities, ScanQuantity::Energies}) {
    testing::CollectingSink sink;
    scanLines(dir.path("lines.reduced"), {0.0, 1e9, quantity, {true, true, true}, 1.0}, sink);
    ASSERT_EQ(sink.points.size(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
      SCOPED_TRACE(columns160(source[i]));
      // Equality is exact: the scanned double must be the very value that reading the source text
      // directly yields.
      EXPECT_EQ(sink.points[i].molecule, readInteger(source[i].molecule));
      EXPECT_EQ(sink.points[i].x, readFloat(source[i].wavenumber));
      EXPECT_EQ(sink.points[i].y,
                readFloat(quantity == ScanQuantity::Intensities ? source[i].intensity
                                                                : source[i].energy));
    }
  }
}

TEST(ConvertLineList, RecognisesTheFormByItsFirstLine) {
  TempDir dir;
  // The full-width sample is also 160 characters. Its molecule, 2, ends at column 129, the
  // short-line limit the report gives outside the 160-column form.
  const std::string full = " 1000.123456 0.1234E-20 .07001234.56789" + std::string(84, 'q') +
                           "     2" + std::string(31, ' ');
  // A first line of molecule 7 is skipped, not converted, yet it still sets the detected form;
  // only the line after it converts.
  const std::string catalogue = columns160({.molecule = "7"});  // another molecule
  const struct {
    const char* name;
    std::string source;
    SourceForm form;
  } cases[] = {
      {"full-width", full + "\r\n", SourceForm::FullWidth},
      {"160-column", columns160({}) + "\r\n", SourceForm::Columns160},
      {"160-column, other molecule first", catalogue + "\n" + columns160({}) + "\n",
       SourceForm::Columns160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Converted result = convert(dir, c.source);
    EXPECT_EQ(result.count.form, c.form);
    EXPECT_EQ(result.count.converted, 1);
  }
  // A forced form reads every line in that form.
  EXPECT_EQ(convert(dir, full + "\n" + columns160({}), SourceForm::Columns160).count.converted, 1);
  EXPECT_EQ(convert(dir, full + "\n" + columns160({}), SourceForm::FullWidth).count.unreadable, 1);
}

TEST(ConvertLineList, AllLinesOfOtherMoleculesFail) {
  TempDir dir;
  try {
    // Converting no line of molecules 1 to 3 is an error, not a zero count; the message is the
    // report followed by a closing sentence.
    convert(dir, lines({{.molecule = "6"}, {.molecule = "6"}}));
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& error) {
    EXPECT_EQ(std::string(error.what()),
              "0 lines have been converted.\n2 lines of other molecules were skipped (6: 2).\n"
              "No line of H2O, CO2 or O3 was found; nothing was written.");
  }
  // No output file is created either.
  EXPECT_FALSE(std::filesystem::exists(dir.path("out.reduced")));
}

// Reproduces a fault: any text file was "converted" and reported as success.
TEST(ConvertLineList, WhatIsNoLineListFailsAndWritesNothing) {
  TempDir dir;
  const std::string reduced = testing::records({{}, {.wavenumber = "1001.0"}});
  const std::string longLine(100, 'w');
  const struct {
    const char* name;
    std::string source;
    SourceForm form;
    std::string quoted;
  } cases[] = {
      {"text", "hello\r\nworld\n", SourceForm::Detect, "hello"},
      {"reduced list", reduced, SourceForm::Detect, reduced.substr(0, 44)},
      {"reduced list as 160-column", reduced, SourceForm::Columns160, reduced.substr(0, 44)},
      {"160-column as full-width", lines({{}}), SourceForm::FullWidth,
       columns160({}).substr(0, 80) + "..."},
      {"one empty line", "\n", SourceForm::Detect, ""},
      {"a CR only", "\r", SourceForm::Detect, ""},
      {"long text line", longLine + "\n", SourceForm::Detect, longLine.substr(0, 80) + "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = dir.write("lines.txt", c.source);
    // The target is filled in advance so the test can see that a refused conversion leaves earlier
    // output untouched.
    const std::string target = dir.write("lines.reduced", "earlier output");
    try {
      convertLineList(source, target, c.form);
      ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + source +
                                               "' is neither a full-width nor a 160-column line "
                                               "list (line 1: " +
                                               c.quoted + ")");
    }
    EXPECT_EQ(readFile(target), "earlier output");
    // Exactly two entries, the source and the target, remain, so a refusal leaves no further file
    // in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("")),
                            std::filesystem::directory_iterator()),
              2);
  }
}

TEST(ConversionReport, ListsOnlyWhatHappened) {
  // Each step adds counts and expects only the matching sentences; counts left at zero produce no
  // sentence.
  ConversionCount count;
  count.converted = 864;
  EXPECT_EQ(conversionReport(count), "864 lines have been converted.");
  // Outside the 160-column form, the short-line limit in the sentence reads 129.
  count.skipped = 3;
  EXPECT_EQ(conversionReport(count),
            "864 lines have been converted.\n3 lines shorter than 129 characters were skipped.");
  count.otherMolecules[0] = 1;
  count.otherMolecules[47] = 2;
  count.unreadable = 1;
  count.firstUnreadableLine = 12;
  // Setting the form moves the limit to 55. The other-molecule sentence, summing 1 and 2 into 3,
  // comes before the short-line one.
  count.form = SourceForm::Columns160;
  EXPECT_EQ(conversionReport(count),
            "864 lines have been converted.\n"
            "3 lines of other molecules were skipped (0: 1, 47: 2).\n"
            "3 lines shorter than 55 characters were skipped.\n"
            "1 lines whose numbers would not read back were skipped (the first is line 12).");
}

}  // namespace
}  // namespace nelvo
