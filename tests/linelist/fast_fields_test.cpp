#include "linelist/fast_fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "linelist/number_text.h"

namespace nelvo {
namespace {

using std::string_literals::operator""s;

constexpr int kFixedLength = 12;
constexpr int kScientificLength = 11;

// A field in memory after 32 bytes of filler, as it sits in a record; the
// readers load the 16 bytes that end with the field.
template <typename Reader>
std::optional<double> readFast(Reader& reader, const std::string& field,
                               const std::string& filler) {
  EXPECT_EQ(field.size(), Reader::kLength) << "a test field of the wrong length";
  const std::string memory = filler + field;
  double value = 0;
  if (!reader.read(memory.data() + memory.size(), value)) return std::nullopt;
  return value;
}

// What the scans read with the general reader: fixed-point fields untrimmed,
// scientific ones trimmed.
std::optional<double> readGeneral(const std::string& field, bool trim) {
  double value = 0;
  if (!tryReadFloat(trim ? trimmed(field) : std::string_view(field), value)) return std::nullopt;
  return value;
}

std::string printable(const std::string& text) {
  std::string out = "'";
  for (const unsigned char c : text) {
    out += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "\\x" + std::to_string(c);
  }
  return out + "'";
}

// A fast reading must be the general one, bit for bit; a field the general
// reader rejects must be left to it, by read() and by accepts().
template <typename Reader>
void expectAgreement(Reader& reader, const std::string& field, bool trim, const std::string& filler,
                     int* fastCount = nullptr) {
  // A field accepted without its value must be one the general reader takes.
  const std::string memory = filler + field;
  if (reader.accepts(memory.data() + memory.size())) {
    ASSERT_TRUE(readGeneral(field, trim).has_value())
        << "accepted, not a number: " << printable(field);
  }
  const std::optional<double> fast = readFast(reader, field, filler);
  if (!fast) return;
  if (fastCount) ++*fastCount;
  const std::optional<double> general = readGeneral(field, trim);
  ASSERT_TRUE(general.has_value()) << "read fast, but not a number: " << printable(field);
  ASSERT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(*general))
      << printable(field);
}

const std::string kDigitFiller(32, '7');

TEST(FastFieldReaders, ReadTheUsualShapesAsTheGeneralReaderDoes) {
  if (!kFastFieldReaders) GTEST_SKIP() << "no fast readers on this processor";
  const std::string fixed[] = {" 1102.444898", "   0.000001 ", "123456789012", "      1000. ",
                               "          .5", "           7", "99999.999999", " 500.000169 "};
  const std::string scientific[] = {" 0.2825E-19", "0.2825e-019", " 1.5E+3    ", "   12E5    ",
                                    " .5E-1     ", "5.E2       ", "0.0000E-20 ", " 9.999E-99 "};
  for (const std::string& field : fixed) {
    FixedPointFieldReader<kFixedLength> reader;
    SCOPED_TRACE(printable(field));
    EXPECT_EQ(readFast(reader, field, kDigitFiller), readGeneral(field, false));
  }
  for (const std::string& field : scientific) {
    ScientificFieldReader<kScientificLength> reader;
    SCOPED_TRACE(printable(field));
    EXPECT_EQ(readFast(reader, field, kDigitFiller), readGeneral(field, true));
  }
}

TEST(FastFieldReaders, LeaveOtherShapesToTheGeneralReader) {
  const std::string fixed[] = {"     -1102.5", "     +1102.5",  "\t1000.000000", "1000.00000\t ",
                               "    1,000.25", "    1000 .25",  "     1.2.3  ",  "            ",
                               "     1E5    ", "  12.5\0     "s};
  const std::string scientific[] = {"0.1234D-19 ", "-0.1234E-19", "0.1234E-19\t", "       E-19",
                                    "0.1234E    ", "0.1234E-   ", "0.1234E1234",  "0.12 4E-19 ",
                                    "0.1234E-1 9", "1E5E5      ", "0.1234EE-19",  "0.12.4E-19 "};
  for (const std::string& field : fixed) {
    FixedPointFieldReader<kFixedLength> reader;
    EXPECT_FALSE(readFast(reader, field, kDigitFiller)) << printable(field);
  }
  for (const std::string& field : scientific) {
    ScientificFieldReader<kScientificLength> reader;
    EXPECT_FALSE(readFast(reader, field, kDigitFiller)) << printable(field);
  }
}

// A reader keeps the layout of the last field; a field that differs in any
// byte other than a digit's value must not be read with it.
TEST(FastFieldReaders, NoticeALayoutChangeBetweenFields) {
  if (!kFastFieldReaders) GTEST_SKIP() << "no fast readers on this processor";
  struct Step {
    std::string field;
    bool fast;  // in a shape the fast reader takes
  };
  const Step fixed[] = {{"   12.345678", true},  {"   98.765432", true}, {"   123.45678", true},
                        {"  -12.345678", false}, {"   12.34567 ", true}, {"  1 2.345678", false},
                        {"   12.345678", true}};
  const Step scientific[] = {{" 0.2825E-19", true}, {" 0.2825E+19", true},  {" 0.2825E-1 ", true},
                             {" 0.2825e-19", true}, {" 0.282.E-19", false}, {"  .2825E-19", true},
                             {" 0.2825E-19", true}};
  FixedPointFieldReader<kFixedLength> fixedReader;
  for (const Step& step : fixed) {
    SCOPED_TRACE(printable(step.field));
    EXPECT_EQ(readFast(fixedReader, step.field, kDigitFiller),
              step.fast ? readGeneral(step.field, false) : std::nullopt);
  }
  ScientificFieldReader<kScientificLength> scientificReader;
  for (const Step& step : scientific) {
    SCOPED_TRACE(printable(step.field));
    EXPECT_EQ(readFast(scientificReader, step.field, kDigitFiller),
              step.fast ? readGeneral(step.field, true) : std::nullopt);
  }
}

// Random fields in runs: a shape, then fields of that shape with fresh digits
// (the reader reuses its layout), some with one character changed.
class RandomFields {
 public:
  explicit RandomFields(std::uint64_t seed) : random_(seed) {}

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Spaces, digits and at most one point, right-aligned or with trailing spaces.
  std::string fixedShape(int length) {
    const int digits = pick(0, length);
    std::string number(static_cast<std::size_t>(digits), '#');
    if (pick(0, 5) != 0) number.insert(static_cast<std::size_t>(pick(0, digits)), ".");
    if (static_cast<int>(number.size()) > length) number.pop_back();
    return padded(number, length);
  }

  // Mantissa, letter, optional sign, 1..4 exponent digits.
  std::string scientificShape(int length) {
    std::string number(static_cast<std::size_t>(pick(0, 6)), '#');
    if (pick(0, 4) != 0)
      number.insert(static_cast<std::size_t>(pick(0, static_cast<int>(number.size()))), ".");
    number += pick(0, 1) ? 'E' : 'e';
    const int sign = pick(0, 3);
    if (sign == 1) number += '-';
    if (sign == 2) number += '+';
    number += std::string(static_cast<std::size_t>(pick(1, 4)), '#');
    if (static_cast<int>(number.size()) > length) number.resize(static_cast<std::size_t>(length));
    return padded(number, length);
  }

  // The shape with each '#' a random digit.
  std::string withDigits(std::string shape) {
    for (char& c : shape) {
      if (c == '#') c = static_cast<char>('0' + pick(0, 9));
    }
    return shape;
  }

  // One character replaced by one of those the readers must tell apart.
  std::string mutated(std::string field) {
    static const std::string kCharacters = " 0123456789.eE+-D,\t\r\n\0\x7f\xa0x"s;
    field[static_cast<std::size_t>(pick(0, static_cast<int>(field.size()) - 1))] =
        kCharacters[static_cast<std::size_t>(pick(0, static_cast<int>(kCharacters.size()) - 1))];
    return field;
  }

  // 32 bytes of anything, so that the bytes before a field are shown not to matter.
  std::string filler() {
    std::string bytes(32, ' ');
    for (char& c : bytes) c = static_cast<char>(pick(0, 255));
    return bytes;
  }

 private:
  std::string padded(const std::string& number, int length) {
    const int spaces = length - static_cast<int>(number.size());
    const int before = pick(0, 3) == 0 ? pick(0, spaces) : spaces;
    return std::string(static_cast<std::size_t>(before), ' ') + number +
           std::string(static_cast<std::size_t>(spaces - before), ' ');
  }

  std::mt19937_64 random_;
};

TEST(FastFieldReaders, AgreeWithTheGeneralReaderOnRandomFields) {
  RandomFields random(2015);
  FixedPointFieldReader<kFixedLength> fixedReader;
  ScientificFieldReader<kScientificLength> scientificReader;
  int fixedFast = 0;
  int scientificFast = 0;
  constexpr int kRuns = 20000;
  for (int run = 0; run < kRuns; ++run) {
    const std::string fixedShape = random.fixedShape(kFixedLength);
    const std::string scientificShape = random.scientificShape(kScientificLength);
    for (int i = 0; i < 20; ++i) {
      std::string fixed = random.withDigits(fixedShape);
      std::string scientific = random.withDigits(scientificShape);
      if (i % 4 == 3) {
        fixed = random.mutated(fixed);
        scientific = random.mutated(scientific);
      }
      expectAgreement(fixedReader, fixed, false, random.filler(), &fixedFast);
      expectAgreement(scientificReader, scientific, true, random.filler(), &scientificFast);
      if (HasFatalFailure()) return;
    }
  }
  // Most fields have a usual shape: the fast readers must have read many of them.
  if (kFastFieldReaders) {
    EXPECT_GT(fixedFast, kRuns * 10);
    EXPECT_GT(scientificFast, kRuns * 5);
  }
}

}  // namespace
}  // namespace nelvo
