// The CSV writer's pieces: the shortest number form and the buffered output.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "buffered_output.h"
#include "csv_rows.h"
#include "field_shortest.h"
#include "linelist/shortest_double.h"
#include "seven_digits.h"
#include "tool_errors.h"

namespace nelvo::cli {
namespace {

std::string toChars(double value) {
  char text[kShortestDoubleMaxLength];
  return {text, std::to_chars(text, text + sizeof(text), value).ptr};
}

std::string shortest(double value) {
  char text[kShortestDoubleMaxLength];
  return {text, writeShortest(value, text)};
}

TEST(ShortestDouble, WritesWhatToCharsWritesForAwkwardValues) {
  constexpr double kMin = std::numeric_limits<double>::min();
  constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();
  constexpr double kMax = std::numeric_limits<double>::max();
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          0.1,
                          0.3,
                          2.0 / 3.0,
                          1e-3,
                          1e-4,
                          1e-5,
                          1.5e-5,
                          0.001234,
                          123456.0,
                          1234567.0,
                          1e15,
                          1e16,
                          1e17,
                          1e21,
                          1e22,
                          1e23,
                          9007199254740992.0,
                          9007199254740993.0,
                          123456789012345680000.0,
                          12300000000000001048576.0,
                          5e-324,
                          kDenormMin,
                          2 * kDenormMin,
                          kMin,
                          kMin - kDenormMin,
                          kMax,
                          -kMax,
                          1.7976931348623157e308,
                          2.2250738585072014e-308,
                          0.1 + 0.2,
                          1.0 / 3.0,
                          100.0,
                          1e100,
                          1e-100,
                          1.234e-20,
                          9.335e-21,
                          1050.011931,
                          1003.125,
                          0.5,
                          12.5,
                          299792458.0,
                          4.35,
                          8.41e21,
                          5.0e-310,
                          4.9406564584124654e-324,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (const double value : cases) EXPECT_EQ(shortest(value), toChars(value)) << toChars(value);
}

TEST(ShortestDouble, WritesWhatToCharsWritesForRandomValues) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> decimalExponent(-330.0, 310.0);
  for (int i = 0; i < 300000; ++i) {
    // Half any bit pattern, half values spread evenly over the decades.
    const double value =
        i % 2 == 0 ? std::bit_cast<double>(random()) : std::pow(10.0, decimalExponent(random));
    ASSERT_EQ(shortest(value), toChars(value)) << toChars(value);
  }
}

// Numbers read from decimal text of up to 17 significant digits, as a line
// list's fields are, over the decades: the digits of the text, when they are
// few enough to come back, are the shortest.
TEST(ShortestDouble, WritesWhatToCharsWritesForDecimalsReadFromText) {
  std::mt19937_64 random(20261212);
  std::uniform_int_distribution<int> digitCount(1, 17);
  std::uniform_int_distribution<int> decimalExponent(-330, 310);
  for (int i = 0; i < 300000; ++i) {
    std::string text = std::to_string(random() % 9 + 1);
    for (int d = digitCount(random); d > 1; --d) text += static_cast<char>('0' + random() % 10);
    text += "e" + std::to_string(decimalExponent(random));
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    ASSERT_EQ(shortest(value), toChars(value)) << text;
    ASSERT_EQ(shortest(-value), toChars(-value)) << text;
  }
}

// writeFieldShortest on text, with the bytes after the field set to digits
// and exponent letters that would change the number if they were read.
char* fieldShortest(std::string_view text, char* out) {
  std::string field(text);
  field.resize(kFieldReadLength, '7');
  if (text.size() < kFieldReadLength) field[text.size()] = 'E';
  return writeFieldShortest(field.data(), text.size(), out);
}

TEST(FieldShortest, WritesTheFieldsNumberOrDeclines) {
  struct Case {
    const char* field;
    const char* written;  // nullptr: declined
  };
  const Case cases[] = {{"  500.000339", "500.000339"},
                        {" 0.1310E-29", "1.31e-30"},
                        {"8919.1317 ", "8919.1317"},
                        {"   .5000", "0.5"},
                        {"1500.0000", "1500"},
                        {"-0.0634", "-0.0634"},
                        {" 0.0001", "1e-04"},
                        {"5.", "5"},
                        {"12e+3", "12000"},
                        {"1E-300", "1e-300"},
                        {"0.00012345", "0.00012345"},
                        {"-7", "-7"},
                        {"1.5E+02", nullptr},
                        {"  0.0000", nullptr},
                        {"      ", nullptr},
                        {"1.2.3", nullptr},
                        {"12a", nullptr},
                        {"1E1234", nullptr},
                        {"+5", nullptr},
                        {"1 5", nullptr},
                        {"1e", nullptr},
                        {"1234567890123456", nullptr},
                        {"1e15", nullptr},
                        {"1e-301", nullptr},
                        {"-", nullptr},
                        {".", nullptr},
                        {"E5", nullptr}};
  for (const Case& c : cases) {
    char out[kShortestDoubleMaxLength];
    char* const end = fieldShortest(c.field, out);
    if (c.written == nullptr) {
      EXPECT_EQ(end, nullptr) << c.field;
    } else {
      ASSERT_NE(end, nullptr) << c.field;
      EXPECT_EQ(std::string(out, end), c.written) << c.field;
    }
  }
}

// Random plain decimals in every arrangement a field may have: what is written
// is what writeShortest writes for the double read from the field.
TEST(FieldShortest, WritesWhatWriteShortestWritesForRandomFields) {
  std::mt19937_64 random(20261213);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + pick(0, 9));
    return text;
  };
  int written = 0;
  constexpr int kFields = 200000;
  for (int i = 0; i < kFields; ++i) {
    std::string number = pick(0, 3) == 0 ? "-" : "";
    number += digits(pick(0, 7));
    if (pick(0, 3) != 0) number += "." + digits(pick(0, 8));
    if (pick(0, 2) == 0) {
      number += pick(0, 1) == 0 ? "E" : "e";
      number += std::string(1, "+-"[pick(0, 1)]).substr(0, static_cast<std::size_t>(pick(0, 1)));
      number += std::to_string(pick(0, 40));
    }
    if (number.size() > kFieldReadLength) continue;
    const std::size_t spaces = kFieldReadLength - number.size();
    const std::size_t before = static_cast<std::size_t>(pick(0, static_cast<int>(spaces)));
    const std::size_t after = static_cast<std::size_t>(pick(0, static_cast<int>(spaces - before)));
    const std::string field = std::string(before, ' ') + number + std::string(after, ' ');

    char out[kShortestDoubleMaxLength];
    char* const end = fieldShortest(field, out);
    if (end == nullptr) continue;
    ++written;
    double value = 0.0;
    const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    ASSERT_TRUE(error == std::errc() && rest == number.data() + number.size()) << field;
    ASSERT_EQ(std::string(out, end), shortest(value)) << "'" << field << "'";
  }
  EXPECT_GT(written, kFields / 2);  // the fields it declines are the unusual ones
}

// Fields of characters drawn from those a number is made of and a few it is
// not: whatever is taken is a whole plain decimal, written as its double is.
TEST(FieldShortest, TakesOnlyWholePlainDecimals) {
  std::mt19937_64 random(46);
  constexpr std::string_view kAlphabet = "0123456789000.. --+eEE\t\x80,x";
  int taken = 0;
  for (int i = 0; i < 300000; ++i) {
    std::string field(static_cast<std::size_t>(random() % (kFieldReadLength + 1)), ' ');
    for (char& c : field) c = kAlphabet[random() % kAlphabet.size()];
    char out[kShortestDoubleMaxLength];
    char* const end = fieldShortest(field, out);
    if (end == nullptr) continue;
    ++taken;
    const std::size_t first = field.find_first_not_of(' ');
    const std::size_t last = field.find_last_not_of(' ');
    ASSERT_NE(first, std::string::npos) << "'" << field << "'";
    const std::string number = field.substr(first, last - first + 1);
    double value = 0.0;
    const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    ASSERT_TRUE(error == std::errc() && rest == number.data() + number.size())
        << "'" << field << "'";
    ASSERT_EQ(std::string(out, end), shortest(value)) << "'" << field << "'";
  }
  EXPECT_GT(taken, 1000);
}

// A row from a record is the row from the point's numbers, whether its
// fields are written from the text or, where the field declines, from them.
TEST(FieldShortest, RecordRowsAreThePointRows) {
  struct Case {
    const char* record;
    ScanPoint point;
  };
  // 46-byte records: wavenumber, intensity, half width, energy, molecule, CR LF.
  const Case cases[] = {
      {"  500.000339 0.1310E-29 .06348919.1317     3\r\n", {500.000339, 1.31e-30, 3, 0}},
      {"  500.002529 0.1104E-21 .0704 334.4829     2\r\n", {500.002529, 1.104e-22, 2, 0}},
      {"  1.5E+02    1.5E+02    .0704 334.4829     1\r\n", {150.0, 150.0, 1, 0}},
      {"  500.000000 0.0000E+00 .0704 334.4829     1\r\n", {500.0, 0.0, 1, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(std::strlen(c.record), 46u);
    const ScanPoint& point = c.point;
    char fromRecord[kPointRowMaxLength];
    char fromPoint[kPointRowMaxLength];
    const RecordField intensity{12, 11};
    EXPECT_EQ(std::string(fromRecord, writeRecordRow(fromRecord, point, c.record, intensity)),
              std::string(fromPoint, writePointRow(fromPoint, point)))
        << c.record;
  }
}

std::string sevenDigits(double value) {
  char text[kSevenDigitsMaxLength];
  return {text, writeSevenDigits(value, text)};
}

std::string toCharsSevenDigits(double value) {
  char text[kSevenDigitsMaxLength];
  return {text,
          std::to_chars(text, text + sizeof(text), value, std::chars_format::scientific, 6).ptr};
}

TEST(SevenDigits, WritesWhatToCharsWritesForAwkwardValues) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {3.2045174e-22, "3.204517e-22"},
      {-1e5, "-1.000000e+05"},
      {0.0, "0.000000e+00"},
      {-0.0, "-0.000000e+00"},
      // Rounding up into the next decade.
      {9.9999996e-22, "1.000000e-21"},
      {9.9999995000001e-22, "1.000000e-21"},
      {9.9999994999999e-22, "9.999999e-22"},
      // Ties in decimal text: the doubles nearest to them lie above or below,
      // which decides; an exact tie (a binary fraction) rounds to even.
      {1.2345675e-21, "1.234568e-21"},
      {std::nextafter(1.2345675e-21, 0.0), nullptr},
      {1.2345685, "1.234568e+00"},
      {1.0000005, "1.000001e+00"},
      {1.2578125, "1.257812e+00"},
      {1.2578135, nullptr},
      {0.5, "5.000000e-01"},
      {1e-290, "1.000000e-290"},
      {1e290, "1.000000e+290"},
      {1e-300, "1.000000e-300"},
      {std::numeric_limits<double>::max(), "1.797693e+308"},
      {std::numeric_limits<double>::denorm_min(), "4.940656e-324"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) {
    if (c.text != nullptr) {
      EXPECT_EQ(sevenDigits(c.value), c.text);
    }
    EXPECT_EQ(sevenDigits(c.value), toCharsSevenDigits(c.value));
  }
  EXPECT_EQ(sevenDigits(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// Any bit pattern, values spread over the decades, and seven-digit ties read
// from text (the double nearest to a tie lies on either side of it).
TEST(SevenDigits, WritesWhatToCharsWritesForRandomValues) {
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> decimalExponent(-330.0, 310.0);
  std::uniform_int_distribution<int> tieExponent(-300, 300);
  for (int i = 0; i < 300000; ++i) {
    double value = 0.0;
    switch (i % 3) {
      case 0:
        value = std::bit_cast<double>(random());
        break;
      case 1:
        value = std::pow(10.0, decimalExponent(random));
        break;
      default: {
        const std::string text = std::to_string(1'000'000 + random() % 9'000'000) + "5e" +
                                 std::to_string(tieExponent(random));
        std::from_chars(text.data(), text.data() + text.size(), value);
      }
    }
    ASSERT_EQ(sevenDigits(value), toCharsSevenDigits(value)) << toCharsSevenDigits(value);
    ASSERT_EQ(sevenDigits(-value), toCharsSevenDigits(-value)) << toCharsSevenDigits(value);
  }
}

// A scaled row: the wavenumber as at 296 K (from the record's text, or the
// shortest form without it), the intensity with seven digits.
TEST(SevenDigits, ScaledRows) {
  const char* const record = "  500.002529 0.1104E-21 .0704 334.4829     2\r\n";
  const ScanPoint point{500.002529, 3.20451749e-22, 2, 0};
  char row[kPointRowMaxLength];
  EXPECT_EQ(std::string(row, writeScaledRow(row, point, record)), "500.002529,CO2,3.204517e-22\n");
  EXPECT_EQ(std::string(row, writeScaledRow(row, point, nullptr)), "500.002529,CO2,3.204517e-22\n");
}

TEST(BufferedOutput, GathersTextUntilFlushed) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  {
    BufferedOutput output(stream, 1024);
    for (int i = 0; i < 100; ++i) output.append("0123456789\n");  // more than the buffer holds
    output.append("end\n");
    output.flush();
  }
  std::rewind(stream);
  std::string text(2000, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), stream));
  std::fclose(stream);
  EXPECT_EQ(text.size(), 1104u);
  EXPECT_EQ(text.substr(text.size() - 15), "0123456789\nend\n");
}

TEST(BufferedOutput, AppendsTextLongerThanItsBuffer) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  std::string text;
  for (int i = 0; i < 300; ++i) text += std::to_string(i) + "\n";  // about 1100 bytes
  {
    BufferedOutput output(stream, 1024);
    output.append("first\n");
    output.append(text + text + text);
    output.flush();
  }
  std::rewind(stream);
  std::string written(8000, '\0');
  written.resize(std::fread(written.data(), 1, written.size(), stream));
  std::fclose(stream);
  EXPECT_EQ(written, "first\n" + text + text + text);
}

TEST(BufferedOutput, AFailedWriteThrowsAtOnce) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  BufferedOutput output(full, 1024);
  output.append("row\n");
  int appended = 0;
  try {
    for (; appended < 1000; ++appended) output.append("0123456789\n");
    FAIL() << "no error";
  } catch (const OutputError& error) {
    EXPECT_STREQ(error.what(), "standard output: No space left on device");
  }
  // The first write of a full buffer failed; nothing more was taken.
  EXPECT_LT(appended, 100);
  std::fclose(full);
}

}  // namespace
}  // namespace nelvo::cli
