/*
 * Tests the number texts of the line list: reading floats and integers, trimming, taking fixed
 * positions, and writing floats. Float reading is checked case by case against its grammar, for
 * overflow and underflow judged by decimal magnitude, and against std::from_chars on random fields
 * and near the bounds of its exact path, comparing bit patterns so the sign of zero counts.
 * Integer reading, trimmed and positions each run a table of edge cases, and writeFloat is checked
 * for its 15-digit general form and for reading back within 15 digits.
 */
#include "linelist/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "linelist/errors.h"
#include "linelist/escaped_text.h"

namespace nelvo {
namespace {

using std::string_literals::operator""s;

constexpr double kMax = std::numeric_limits<double>::max();
// The largest finite double and the smallest positive one, a subnormal.
constexpr double kTiniest = std::numeric_limits<double>::denorm_min();

struct FloatCase {
  std::string text;
  std::optional<double> expected;  // nullopt: the text is not a number
};

// Trace form of a text: bytes outside 32..126 become \x and the byte's decimal value, so tabs and
// zero bytes show.
std::string printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      out += "\\x" + std::to_string(c);
    }
  }
  return "'" + out + "'";
}

// Every case of the grammar; values compared bit for bit, so the sign of zero counts.
TEST(ReadFloat, FollowsTheGrammar) {
  // Trailing spaces decide some edges: '1E- ' reads as 1 and '- ' as -0, yet '1E-' and '-' fail,
  // since only a sign that ends the text is refused.
  const FloatCase cases[] = {
      // plain numbers, spaces (code 32) on either side
      {"1", 1.0},
      {" 1000.123456", 1000.123456},
      {"1000.123456   ", 1000.123456},
      {"  -12.5  ", -12.5},
      {"+7", 7.0},
      {"5.", 5.0},
      {".5", 0.5},
      {"+.5", 0.5},
      {"-.5", -0.5},
      {"007.50", 7.5},
      {"-0", -0.0},
      {"0.1234E-19", 0.1234e-19},
      {" 0.1234e-19", 0.1234e-19},
      {"1E5", 1e5},
      {"1e+5", 1e5},
      {"2.5E-3", 2.5e-3},
      {"1E0000000000000000000000000005", 1e5},
      // mantissa without digits reads as zero with its sign
      {".", 0.0},
      {"-.", -0.0},
      {"+.", 0.0},
      {"- ", -0.0},
      {"+  ", 0.0},
      {" . ", 0.0},
      {"E5", 0.0},
      {"-.E7", -0.0},
      // an exponent letter without digits is ignored
      {"1E", 1.0},
      {"1e", 1.0},
      {"2.5E ", 2.5},
      {"1E- ", 1.0},
      // a sign that ends the text fails
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"  +", std::nullopt},
      {"1E+", std::nullopt},
      {"1E-", std::nullopt},
      // empty and blank texts fail
      {"", std::nullopt},
      {"   ", std::nullopt},
      // only code 32 counts as a space
      {"\t1", std::nullopt},
      {"1\t", std::nullopt},
      {"1\r\n", std::nullopt},
      {"\n1", std::nullopt},
      {"1\0"s, std::nullopt},
      // anything else outside the grammar
      {"1,5", std::nullopt},
      {"1,000.5", std::nullopt},
      {"1 000", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1D5", std::nullopt},
      {"0.1234d-19", std::nullopt},
      {"inf", std::nullopt},
      {"-INF", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"1E5.0", std::nullopt},
      {"1E--5", std::nullopt},
      {"1EE5", std::nullopt},
      {"1-", std::nullopt},
      {"1 .5", std::nullopt},
      {"- 1", std::nullopt},
      {"1e5x", std::nullopt},
      {"\xA0"
       "1",
       std::nullopt},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(printable(c.text));
    // 12345.0 marks the out value; a failed read must leave it as it was.
    double value = 12345.0;
    const bool ok = tryReadFloat(c.text, value);
    ASSERT_EQ(ok, c.expected.has_value());
    if (ok) {
      // Bit patterns tell -0.0 from 0.0, which an equality test on the doubles would not.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(*c.expected));
    } else {
      EXPECT_EQ(value, 12345.0) << "untouched on failure";
    }
  }
}

// Too large fails, too small becomes zero; decided by the decimal magnitude, so
// long mantissas and long exponents are judged by their value.
TEST(ReadFloat, OverflowFailsUnderflowGivesZero) {
  // 400 zeros go far past a double's digits: '1' and 400 zeros is 1E400 and fails, the same with
  // E-400 is exactly 1, and '0.', 400 zeros and '1' is 1E-401 and gives 0.
  const std::string zeros400(400, '0');
  // 2E-324 is below half of kTiniest, about 2.47E-324, so it rounds to zero; 1E-320 is a subnormal
  // and must come back as one.
  const FloatCase cases[] = {
      {"1.7976931348623157E308", kMax},
      {"-1.7976931348623157E308", -kMax},
      {"1.8E308", std::nullopt},
      {"1E309", std::nullopt},
      {"-1E400", std::nullopt},
      {"1E99999999999999999999999999", std::nullopt},
      {"1" + zeros400, std::nullopt},
      {"1" + zeros400 + "E-400", 1.0},
      {"0." + zeros400 + "1E401", 1.0},
      {zeros400 + "25", 25.0},
      {"4.9406564584124654E-324", kTiniest},
      {"1E-320", 1e-320},
      {"2E-324", 0.0},
      {"1E-400", 0.0},
      {"-1E-400", -0.0},
      {"1E-99999999999999999999999999", 0.0},
      {"0." + zeros400 + "1", 0.0},
      {"0E999999999999", 0.0},
      {"-0.000E99999", -0.0},
  };
  for (const FloatCase& c : cases) {
    // The trace is cut to 60 characters to keep the 400-zero cases short.
    SCOPED_TRACE(c.text.substr(0, 60));
    double value = 12345.0;
    const bool ok = tryReadFloat(c.text, value);
    ASSERT_EQ(ok, c.expected.has_value());
    if (ok) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(*c.expected));
    }
  }
}

TEST(ReadFloat, ErrorQuotesTheWholeTextUnaltered) {
  // The quote keeps every byte as passed, both spaces of ' 1,5 ' and an empty text included, and
  // an overflow such as '1E999' gets the same message as a bad character.
  const std::string texts[] = {" 1,5 ", "", "  -", "0.1234D-19", "1E999"};
  for (const std::string& text : texts) {
    try {
      readFloat(text);
      ADD_FAILURE() << "no error for " << printable(text);
    } catch (const ConversionError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid floating point value");
    }
  }
  EXPECT_DOUBLE_EQ(readFloat(" 0.1234E-19"), 0.1234e-19);
}

// The result must equal from_chars on the same digits, bit for bit, whichever
// path computed it.
double fromChars(const std::string& text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must take the whole text, or the reference would be the value of a prefix.
  EXPECT_EQ(result.ec, std::errc()) << text;
  EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
  return value;
}

TEST(ReadFloat, AgreesWithFromCharsOnRandomFields) {
  // A fixed seed gives the same 300000 texts on every run.
  std::mt19937_64 random(20150101);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int i = 0; i < 300000; ++i) {
    // Digits of a random width with a point somewhere, possibly an exponent:
    // fields like the 12-character wavenumbers and the 11-character intensities,
    // plus longer mantissas that leave the exact path.
    const int width = i % 10 == 0 ? pick(16, 30) : pick(1, 12);
    std::string digits;
    for (int d = 0; d < width; ++d) digits += static_cast<char>('0' + pick(0, 9));
    // -1 means no point; 0 puts it before the first digit and width after the last, as in '.123'
    // and '123.'.
    const int point = pick(-1, width);
    std::string text = digits;
    if (point >= 0) text.insert(static_cast<std::size_t>(point), ".");
    if (pick(0, 2) == 0) text += (pick(0, 1) ? "E" : "e") + std::to_string(pick(-40, 40));
    // Only a minus is added, since from_chars takes no leading plus.
    if (pick(0, 1) == 0) text.insert(0, "-");

    SCOPED_TRACE(text);
    double value = 0;
    ASSERT_TRUE(tryReadFloat(text, value));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(fromChars(text)));
  }
}

// Mantissas around 2^53 and exponents at the edge of the exact range are where a
// wrong bound on the exact path shows.
TEST(ReadFloat, AgreesWithFromCharsAtTheExactPathBounds) {
  std::mt19937_64 random(53);
  // 2^53 is where doubles stop holding every integer, and exponents -25..25 straddle 22, the
  // largest power of ten a double holds exactly, so cases fall on both sides of each bound.
  const std::uint64_t limit = std::uint64_t{1} << 53;
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t mantissa = limit - 1000 + random() % 2000;
    const int exponent = static_cast<int>(random() % 51) - 25;
    const std::string text = std::to_string(mantissa) + "E" + std::to_string(exponent);
    SCOPED_TRACE(text);
    double value = 0;
    ASSERT_TRUE(tryReadFloat(text, value));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(fromChars(text)));
  }
}

TEST(ReadInteger, AcceptsSignedDecimalDigitsInThe32BitRange) {
  const struct {
    std::string text;
    std::optional<int> expected;
  } cases[] = {
      {"0", 0},
      {"1", 1},
      {"3", 3},
      {"+7", 7},
      {"-7", -7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0x1", std::nullopt},
      {"1\r\n", std::nullopt},
  };
  // Unlike a float, an integer takes no spaces on either side and nothing but a sign and decimal
  // digits, so ' 1', '1 ', '1.0' and '1e3' fail; the range is that of a 32-bit int.
  for (const auto& c : cases) {
    SCOPED_TRACE(printable(c.text));
    int value = -99;
    ASSERT_EQ(tryReadInteger(c.text, value), c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ(value, *c.expected);
      EXPECT_EQ(readInteger(c.text), *c.expected);
    } else {
      try {
        readInteger(c.text);
        ADD_FAILURE() << "no error";
      } catch (const ConversionError& error) {
        // The message must match quotedText of the input followed by the fixed words.
        EXPECT_EQ(std::string(error.what()), quotedText(c.text) + " is not a valid integer value");
      }
    }
  }
}

TEST(Trimmed, RemovesControlCharactersAndSpacesAtBothEndsOnly) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"\0\t 1 2\r\n"s, "1 2"},
      {"3\r\n", "3"},
      {"\x01x\x1f", "x"},
      {"a\tb\0c"s, "a\tb\0c"s},
      {"\x7f"
       "a\x80",
       "\x7f"
       "a\x80"},  // DEL and bytes of 128 and above are not blank
      {" \xff ", "\xff"},
  };
  // Control bytes such as 0, 1, 9 and 31 and the space are blank at the ends; DEL, bytes from 128
  // up and any blank inside are kept, as 'a\tb\0c' shows.
  for (const auto& c : cases) {
    SCOPED_TRACE(printable(c.text));
    EXPECT_EQ(std::string(trimmed(c.text)), c.expected);
  }
}

TEST(Positions, GivesOnlyThePartThatExists) {
  const std::string text = "abcdef";
  const struct {
    std::size_t first, last;
    std::string expected;
  } cases[] = {
      {1, 6, "abcdef"}, {2, 4, "bcd"}, {5, 12, "ef"}, {6, 6, "f"}, {7, 9, ""},
      {100, 200, ""},   {4, 3, ""},    {0, 2, "ab"},  {1, 0, ""},
  };
  // first and last are 1-based and inclusive: the part past the end is dropped, last below first
  // gives empty, and first 0 acts as 1, so 0..2 is 'ab'.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
    EXPECT_EQ(std::string(positions(text, c.first, c.last)), c.expected);
  }
  EXPECT_EQ(positions("", 1, 12), "");
}

TEST(WriteFloat, UsesTheGeneralFormWith15Digits) {
  const struct {
    double value;
    std::string expected;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-3.25, "-3.25"},
      {2500.5, "2500.5"},
      {1000.123456, "1000.123456"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {0.001, "0.001"},
      {0.0001234, "0.0001234"},
      {0.00001234, "1.234E-5"},
      {1.5e-5, "1.5E-5"},
      {1e-24, "1E-24"},
      {-1e-24, "-1E-24"},
      {0.1234e-19, "1.234E-20"},
      {120000000000000.0, "120000000000000"},
      {999999999999999.0, "999999999999999"},
      {999999999999999.9, "1E15"},
      {1e15, "1E15"},
      {1e16, "1E16"},
      {123456789012345678.0, "1.23456789012346E17"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {kMax, "1.79769313486232E308"},
      {kTiniest, "4.94065645841247E-324"},
      // exact halves round up, not to even
      {999999999999998.5, "999999999999999"},
      {12345678901234.25, "12345678901234.3"},
      {-12345678901234.25, "-12345678901234.3"},
      {100000000000000.5, "100000000000001"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  // Fifteen significant digits, no sign on -0 and an E form with no plus or padding: 0.0001234
  // prints plainly but 0.00001234 as 1.234E-5, and 999999999999999.9 rounds to 1.00000000000000E15
  // and prints '1E15', while 0.1 + 0.2 prints '0.3'.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(writeFloat(c.value), c.expected);
  }
}

// What the viewer writes it must read back, to 15 digits.
TEST(WriteFloat, ReadsBackWithinFifteenDigits) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    double value = 0;
    do {
      // Random bit patterns reach every exponent, subnormals included; infinities and NaNs are
      // redrawn, as readFloat refuses texts such as 'inf', '-INF' and 'nan'.
      value = std::bit_cast<double>(random());
    } while (!std::isfinite(value));
    const std::string text = writeFloat(value);
    SCOPED_TRACE(text);
    const double back = readFloat(text);
    // Rounding to 15 significant digits errs by at most half a unit in the 15th, which is 5E-15 of
    // the value when it starts with 1, the worst case.
    EXPECT_LE(std::fabs(back - value), std::fabs(value) * 5e-15);
  }
}

}  // namespace
}  // namespace nelvo
