#include "viewer/range_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "linelist/number_text.h"

namespace nelvo {
namespace {

TEST(RangeFieldText, CutsToNineCharactersWithoutChangingTheMagnitude) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1234.56789012, "1234.5678"},
      {1300.5, "1300.5"},
      {1000, "1000"},
      {-1234.56789, "-1234.567"},
      {0.000123456789, "0.0001234"},
      {123456789.5, "123456789"},
      {12345678.91, "12345678."},
      // Exponent form: the mantissa is shortened, the exponent kept (a plain cut
      // would turn 1.23456789012E-5 into 1.2345678, a different number).
      {1.23456789012e-5, "1.2345E-5"},
      {1.5e-5, "1.5E-5"},
      {1e-100, "1E-100"},
      {-1.23456789012e-100, "-1.2E-100"},
      {1.23456789e-300, "1.23E-300"},
      {1.23456789e300, "1.234E300"},
      // Fixed form with more whole digits than fit: written in exponent form.
      {123456789012.0, "1.2345E11"},
      {-123456789.5, "-1.2345E8"},
      {100000000000000.0, "1E14"},
  };
  for (const Case& c : cases) {
    const std::string text = rangeFieldText(c.value);
    EXPECT_EQ(text, c.text) << c.value;
    EXPECT_LE(text.size(), kRangeFieldLength);
    // At least two significant digits survive ("-1.2E-100"): within 5 %.
    EXPECT_NEAR(readFloat(text), c.value, std::fabs(c.value) * 5e-2) << text;
  }
}

TEST(RangeFieldText, NonFiniteValuesKeepTheirShortText) {
  EXPECT_EQ(rangeFieldText(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(rangeFieldText(-std::numeric_limits<double>::infinity()), "-INF");
}

}  // namespace
}  // namespace nelvo
