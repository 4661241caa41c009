/*
 * Checks readFortranNumber and readFortranInteger against tables of texts, each paired with the
 * value it must give or with none when the text must be rejected. Fixed-point, E, lowercase e and
 * exponent-letter-less forms are covered, as well as bad spacing and stray characters. A D
 * exponent is accepted only when dExponents is set. An underflow reads as zero, while an overflow
 * is rejected.
 */
#include "linelist/fortran_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace nelvo {
namespace {

// The number forms of the catalogues' Fortran formats; none: no number.
TEST(FortranNumber, ReadsTheCataloguesForms) {
  const struct {
    const char* text;
    // Whether D or d counts as an exponent letter; the same " 1.234D-20" is read with it and
    // rejected without it.
    bool dExponents;
    std::optional<double> value;
  } cases[] = {
      {" 2041.288360", false, 2041.28836},
      {"1.571E-21", false, 1.571e-21},
      {" 1.571e-21", false, 1.571e-21},
      {"2.700-164", false, 2.7e-164},  // E10.3 with a three-digit exponent drops its E
      {"2.700+100", false, 2.7e100},
      {" 1.234D-20", true, 1.234e-20},  // the 252-column form's D exponent
      {" 1.234d-20", true, 1.234e-20},
      {" 1.234D-20", false, std::nullopt},
      {".0520", false, 0.052},
      {"-.002100", false, -0.0021},
      {"  0.76", false, 0.76},
      {"1059.8353 ", false, 1059.8353},
      {"7", false, 7.0},
      {"1.5E", false, 1.5},
      {"0.000", false, 0.0},
      {"1.0-400", false, 0.0},           // too small for a double
      {"1.0+400", false, std::nullopt},  // too large
      {"", false, std::nullopt},
      {"     ", false, std::nullopt},
      {"-", false, std::nullopt},
      {".", false, std::nullopt},
      {"1.2.3", false, std::nullopt},
      {"1,5", false, std::nullopt},
      {"1.5 E-3", false, std::nullopt},
      {"1.5-", false, std::nullopt},
      {"1.5E-3x", false, std::nullopt},
      {"\t1.5", false, std::nullopt},
      {"12345678901234567890123", false, 12345678901234567890123.0},  // more digits than 19
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    // The -99.0 start value is only looked at when the read succeeds, so a rejected text may leave
    // anything in value.
    double value = -99.0;
    const bool read = readFortranNumber(c.text, c.dExponents, value);
    ASSERT_EQ(read, c.value.has_value());
    if (read) {
      // Exact equality: the reader must produce the same double as the compiler's literal, not a
      // close one.
      EXPECT_EQ(value, *c.value);
    }
  }
}

// Spaces may pad either side of an integer, but an inner space, a letter or a point makes the
// whole text no integer.
TEST(FortranNumber, ReadsIntegers) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {" 1", 1},           {"12", 12},           {"  6", 6},           {"6 ", 6},
      {"", std::nullopt},  {"  ", std::nullopt}, {"1a", std::nullopt}, {"1 2", std::nullopt},
      {"1.", std::nullopt}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    int value = -1;
    ASSERT_EQ(readFortranInteger(text, value), expected.has_value());
    if (expected) {
      EXPECT_EQ(value, *expected);
    }
  }
}

}  // namespace
}  // namespace nelvo
