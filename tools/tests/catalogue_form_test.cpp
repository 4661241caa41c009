// The 160-column catalogue form: its columns, line ends and other molecules.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "generated_text.h"
#include "linelist/converter.h"
#include "linelist/number_text.h"
#include "support/temp_dir.h"
#include "synthetic_lines.h"

namespace nelvo::generator {
namespace {

// Sets the four values the tests vary; the range, line end and share of other molecules keep their
// defaults (500..5000 cm-1, the form's default end, 0 %).
GeneratorOptions options(LineModel model, LineForm form, std::int64_t lines, std::uint64_t seed) {
  GeneratorOptions result;
  result.model = model;
  result.form = form;
  result.lines = lines;
  result.seed = seed;
  return result;
}

// Whether text has the shape of pattern: '9' a digit, '#' a digit or a space,
// 's' a sign, any other character itself.
bool matches(std::string_view text, std::string_view pattern) {
  // A length mismatch fails at once, so a field shifted by one column never passes.
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool digit = c >= '0' && c <= '9';
    switch (pattern[i]) {
      case '9':
        if (!digit) return false;
        break;
      case '#':
        if (!digit && c != ' ') return false;
        break;
      case 's':
        if (c != '+' && c != '-') return false;
        break;
      // Any other pattern character must appear literally, such as the 'E', '.', '-' and spaces in
      // " 9.999E-99".
      default:
        if (c != pattern[i]) return false;
    }
  }
  return true;
}

// Reads columns first..last, counted from 1, as a number with surrounding spaces trimmed, so
// fields of different width or padding compare by value.
double number(std::string_view line, std::size_t first, std::size_t last) {
  return readFloat(trimmed(positions(line, first, last)));
}

// The integer counterpart of number, used for molecule numbers and J values.
int integerAt(std::string_view line, std::size_t first, std::size_t last) {
  return readInteger(trimmed(positions(line, first, last)));
}

TEST(CatalogueForm, FirstUniformLineHasEveryFieldInItsColumns) {
  GeneratorOptions uniform = options(LineModel::Uniform, LineForm::Catalogue, 3, 1);
  const std::string text = generate(uniform);
  // 161 characters: the 160 columns of the first line and its LF, the catalogue form's default
  // end. Any change in draw order or formatting for seed 1 shows up here.
  EXPECT_EQ(text.substr(0, 161),
            " 11  700.814966 2.825E-20 1.639E-01.07820.255  210.24220.52-.002422          1 1 0"
            "          0 0 0 27  5 22       26  5 21      465554 5 8 2 5 8 2    55.0   53.0\n");
}

TEST(CatalogueForm, ColumnsHoldTheReducedFormsValues) {
  struct Field {
    std::size_t first, last;
    std::string_view pattern;
  };
  // The fixed-width fields, columns counted from 1.
  const Field fields[] = {
      {1, 2, "#9"},
      {3, 3, "9"},
      {4, 15, "####9.999999"},
      {16, 25, " 9.999E-99"},
      {26, 35, " 9.999Es99"},
      {36, 40, ".0999"},
      {41, 45, "9.999"},
      {46, 55, "####9.9999"},
      {56, 59, "0.99"},
      {60, 67, "-.009999"},
      {128, 133, "999999"},
      {146, 146, " "},
      {147, 153, "####9.9"},
      {154, 160, "####9.9"},
  };
  // Both models with the same seed and count, so catalogue line i and reduced record i describe
  // the same line.
  for (const LineModel model : {LineModel::Uniform, LineModel::Realistic}) {
    GeneratorOptions reduced = options(model, LineForm::Reduced, 2000, 11);
    GeneratorOptions catalogue = reduced;
    catalogue.form = LineForm::Catalogue;
    const std::string reducedText = generate(reduced);
    const std::string catalogueText = generate(catalogue);
    // 2000 lines of 160 columns plus LF.
    ASSERT_EQ(catalogueText.size(), 2000u * 161u);
    // Reduced records are 46 bytes, 44 characters and CR LF, so the two splits line up index by
    // index.
    const auto records = linesOf(reducedText, 46);
    const auto lines = linesOf(catalogueText, 161);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      const std::string_view record = records[i];
      SCOPED_TRACE(std::string(line));
      // No line end appears before column 161, so the text is exactly 160 columns wide.
      ASSERT_EQ(line.find_first_of("\r\n"), 160u);
      for (const Field& field : fields) {
        ASSERT_TRUE(matches(positions(line, field.first, field.last), field.pattern))
            << "columns " << field.first << "-" << field.last;
      }
      // The molecule, wavenumber text, intensity value, air half-width text and energy value must
      // equal the reduced record's.
      ASSERT_EQ(integerAt(line, 1, 2), integerAt(record, 44, 46));
      ASSERT_EQ(positions(line, 4, 15), positions(record, 1, 12));
      // Compared by value, because the two forms spell the same intensity differently: 0.2825E-19
      // in the reduced record and 2.825E-20 in the catalogue.
      ASSERT_EQ(number(line, 16, 25), number(record, 13, 23));
      ASSERT_EQ(positions(line, 36, 40), positions(record, 25, 29));
      // Compared by value, because the energy fields differ in width: F10.4 here and "%9.4f" in
      // the record.
      ASSERT_EQ(number(line, 46, 55), readFloat(positions(record, 30, 39)));
      ASSERT_GT(number(line, 26, 35), 0.0);
      // Quantum numbers: the upper and lower J in 98-100 and 113-115.
      const int upperJ = integerAt(line, 98, 100);
      const int lowerJ = integerAt(line, 113, 115);
      // J changes only by -1, 0 or +1.
      ASSERT_LE(std::abs(upperJ - lowerJ), 1);
      // Each statistical weight is at least 2J+1 for its level.
      ASSERT_GE(number(line, 147, 153), 2 * upperJ + 1);
      ASSERT_GE(number(line, 154, 160), 2 * lowerJ + 1);
    }
  }
}

TEST(CatalogueForm, LineEndsAreLfUnlessCrLfIsAsked) {
  struct Case {
    LineForm form;
    LineEnd end;
    std::string_view expected;
  };
  // Each case names a form and a requested line end, and gives the bytes expected after the text.
  // FormDefault gives LF for the catalogue form and CR LF for the full-width form.
  const Case cases[] = {
      {LineForm::Catalogue, LineEnd::FormDefault, "\n"},
      {LineForm::Catalogue, LineEnd::Lf, "\n"},
      {LineForm::Catalogue, LineEnd::CrLf, "\r\n"},
      {LineForm::Full, LineEnd::FormDefault, "\r\n"},
      {LineForm::Full, LineEnd::Lf, "\n"},
      {LineForm::Reduced, LineEnd::CrLf, "\r\n"},
  };
  for (const Case& c : cases) {
    GeneratorOptions chosen = options(LineModel::Realistic, c.form, 50, 3);
    chosen.lineEnd = c.end;
    // validate returns an empty text when it accepts the options, so a leading '\0' means
    // accepted.
    ASSERT_EQ(*validate(chosen), '\0');
    const std::size_t bytes = lineBytes(chosen);
    ASSERT_EQ(bytes, textLength(c.form) + c.expected.size());
    // The same options with CR LF serve as a reference: the line end may change only the bytes
    // after the text.
    GeneratorOptions plain = chosen;
    plain.lineEnd = LineEnd::CrLf;
    const std::string text = generate(chosen);
    const std::string crLfText = generate(plain);
    const auto lines = linesOf(text, bytes);
    const auto crLfLines = linesOf(crLfText, lineBytes(plain));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].substr(textLength(c.form)), c.expected);
      ASSERT_EQ(lines[i].substr(0, textLength(c.form)), crLfLines[i].substr(0, textLength(c.form)));
    }
  }
  // Reduced records with LF are refused, because that form always ends in CR LF.
  GeneratorOptions reducedLf = options(LineModel::Uniform, LineForm::Reduced, 5, 1);
  reducedLf.lineEnd = LineEnd::Lf;
  EXPECT_NE(*validate(reducedLf), '\0');
}

TEST(CatalogueForm, OtherMoleculesTakeTheirShareAndChangeNothingElse) {
  struct Case {
    LineForm form;
    std::size_t moleculeFirst, moleculeLast;  // columns of the molecule number
    int highest;
  };
  // The catalogue form holds molecules up to 12 in columns 1-2; the reduced form holds one digit
  // in column 44, so at most 9.
  const Case cases[] = {{LineForm::Catalogue, 1, 2, 12}, {LineForm::Reduced, 44, 44, 9}};
  for (const Case& c : cases) {
    // 20000 lines let the 25 % share be checked within 1.5 percentage points.
    GeneratorOptions plain = options(LineModel::Uniform, c.form, 20000, 5);
    GeneratorOptions mixed = plain;
    mixed.otherMoleculesPercent = 25;
    const std::size_t bytes = lineBytes(plain);
    const std::string plainText = generate(plain);
    const std::string mixedText = generate(mixed);
    const auto plainLines = linesOf(plainText, bytes);
    const auto mixedLines = linesOf(mixedText, bytes);
    std::set<int> others;
    std::size_t relabelled = 0;
    for (std::size_t i = 0; i < plainLines.size(); ++i) {
      const int molecule = integerAt(mixedLines[i], c.moleculeFirst, c.moleculeLast);
      // A line that was not relabelled must be byte-identical to the plain run, which shows that
      // the relabelling draws leave the source's values alone.
      if (molecule == integerAt(plainLines[i], c.moleculeFirst, c.moleculeLast)) {
        ASSERT_EQ(mixedLines[i], plainLines[i]);
        continue;
      }
      ASSERT_GE(molecule, 4);
      ASSERT_LE(molecule, c.highest);
      others.insert(molecule);
      ++relabelled;
      // Putting the plain molecule field back must give the plain line again, so relabelling
      // changed nothing else.
      std::string restored(mixedLines[i]);
      restored.replace(
          c.moleculeFirst - 1, c.moleculeLast - c.moleculeFirst + 1,
          plainLines[i].substr(c.moleculeFirst - 1, c.moleculeLast - c.moleculeFirst + 1));
      ASSERT_EQ(restored, plainLines[i]);
    }
    // The binomial standard deviation is sqrt(0.25*0.75/20000), about 0.3 %, so 1.5 % leaves a
    // wide margin.
    EXPECT_NEAR(static_cast<double>(relabelled) / 20000.0, 0.25, 0.015);
    // Every other molecule number appears at least once: 9 numbers (4..12) in the catalogue form,
    // 6 (4..9) in the reduced form.
    EXPECT_EQ(others.size(), static_cast<std::size_t>(c.highest - 3));
  }
  GeneratorOptions tooMany = options(LineModel::Uniform, LineForm::Catalogue, 5, 1);
  tooMany.otherMoleculesPercent = 101;
  EXPECT_NE(*validate(tooMany), '\0');
}

// Each conversion test gets its own temporary folder.
class CatalogueConversion : public ::testing::Test {
 protected:
  nelvo::testing::TempDir folder;
};

TEST_F(CatalogueConversion, ConvertsToRecordsWithTheReducedFormsValues) {
  for (const LineModel model : {LineModel::Uniform, LineModel::Realistic}) {
    GeneratorOptions catalogue = options(model, LineForm::Catalogue, 3000, 21);
    catalogue.otherMoleculesPercent = 10;
    GeneratorOptions reduced = catalogue;
    reduced.form = LineForm::Reduced;
    const std::string source = folder.path("lines.par");
    // Binary mode keeps the LF line ends byte for byte.
    std::ofstream(source, std::ios::binary) << generate(catalogue);

    const ConversionCount count = convertLineList(source, source + ".reduced");
    EXPECT_EQ(count.form, SourceForm::Columns160);
    EXPECT_EQ(count.skipped + count.unreadable, 0);
    // Lines of other molecules are counted apart from converted ones, and together the two counts
    // cover all 3000 lines.
    EXPECT_EQ(count.converted + count.otherMoleculeLines(), 3000);
    EXPECT_NEAR(static_cast<double>(count.otherMoleculeLines()) / 3000.0, 0.10, 0.03);

    // The same lines as the reduced form of the options, less those of other molecules.
    const std::string reducedText = generate(reduced);
    std::vector<std::string_view> expected;
    for (const std::string_view record : linesOf(reducedText, 46))
      if (integerAt(record, 44, 46) <= 3) expected.push_back(record);
    const std::string converted = nelvo::testing::readFile(source + ".reduced");
    const auto records = linesOf(converted, 46);
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      SCOPED_TRACE(std::string(expected[i]));
      // Wavenumber and air half-width must match as text, intensity and energy by value.
      ASSERT_EQ(positions(records[i], 1, 12), positions(expected[i], 1, 12));
      ASSERT_EQ(number(records[i], 13, 23), number(expected[i], 13, 23));
      ASSERT_EQ(positions(records[i], 25, 29), positions(expected[i], 25, 29));
      ASSERT_EQ(readFloat(positions(records[i], 30, 39)),
                readFloat(positions(expected[i], 30, 39)));
      ASSERT_EQ(integerAt(records[i], 44, 46), integerAt(expected[i], 44, 46));
    }
  }
}

}  // namespace
}  // namespace nelvo::generator
