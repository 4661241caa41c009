/*
 * Checks the axis label formatters: leftAxisLabel turns a label scaled by kFactor back into its
 * true value and throws ConversionError on text that is no number, while bottomAxisLabel only
 * trims its text.
 */
#include "viewer/axis_label.h"

#include <gtest/gtest.h>

#include "linelist/errors.h"

namespace nelvo {
namespace {

TEST(LeftAxisLabel, ShowsTheTrueValueOfAScaledLabel) {
  struct Case {
    const char* label;
    double kFactor;
    const char* text;
  };
  // The text is the label divided by kFactor, a comma read as a decimal point: "1000" at 1e25
  // gives 1E-22, "12,5" at 1.0 gives 12.5.
  const Case cases[] = {
      {"1000", 1e25, "1E-22"}, {"1", 1e25, "1E-25"},          {"100000", 1e25, "1E-20"},
      {"0", 1e25, "0"},        {"2500", 1.0, "2500"},         {"12,5", 1.0, "12.5"},
      {"0,001", 1.0, "0.001"}, {"2500.125", 1.0, "2500.125"},
  };
  for (const Case& c : cases) EXPECT_EQ(leftAxisLabel(c.label, c.kFactor), c.text) << c.label;
}

TEST(LeftAxisLabel, ANonNumberFailsWithTheReplacedText) {
  struct Case {
    const char* label;
    const char* message;
  };
  // The message quotes the text after its commas became dots, so "1,000,5" is reported as
  // '1.000.5'.
  const Case cases[] = {
      {"1,000,5", "'1.000.5' is not a valid floating point value"},
      {"", "'' is not a valid floating point value"},
      {"1 000", "'1 000' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    try {
      leftAxisLabel(c.label, 1e25);
      ADD_FAILURE() << "no error for " << c.label;
    } catch (const ConversionError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(BottomAxisLabel, IsTrimmedOfControlCharactersAndSpaces) {
  EXPECT_EQ(bottomAxisLabel(" 1000.5 "), "1000.5");
  // Unlike leftAxisLabel, the comma is kept.
  EXPECT_EQ(bottomAxisLabel("\t12,5\r\n"), "12,5");
  EXPECT_EQ(bottomAxisLabel("  "), "");
}

}  // namespace
}  // namespace nelvo
