/*
 * Checks the readout's one-line texts. lineDescription names the molecule, or "molecule N" when it
 * has no name, and gives each field with its unit in the line list's number form.
 * cursorDescription gives the cursor's position and value with seven significant digits, in the
 * unit of the plotted quantity.
 */
#include "viewer/line_readout.h"

#include <gtest/gtest.h>

#include "linelist/number_text.h"

namespace nelvo {
namespace {

TEST(LineReadout, DescribesEveryFieldOfTheLineInTheLineListsNumberForm) {
  EXPECT_EQ(lineDescription({1, 1595.123456, 1.234e-20, 123.4567, 0.07}),
            "H2O 1595.123456 cm-1, S 1.234E-20 cm/molecule, E\" 123.4567 cm-1, "
            "air HW 0.07 cm-1/atm");
  EXPECT_EQ(lineDescription({7, 1000, 1e-25, 0, 0}),
            "molecule 7 1000 cm-1, S 1E-25 cm/molecule, E\" 0 cm-1, air HW 0 cm-1/atm");
}

// At another temperature, S at it (4 significant digits) and at 296 K; at 296 K
// the description of today.
TEST(LineReadout, GivesTheIntensityAtBothTemperatures) {
  const LineRecord line{1, 1595.123456, 1.234e-20, 123.4567, 0.07};
  // At 1000 K with only H2O ticked, the intensity at that temperature comes before the 296 K
  // value.
  const TemperatureScaling at1000 = temperatureScaling(1000, {true, false, false});
  const std::string text = lineDescription(line, at1000);
  const std::string head = "H2O 1595.123456 cm-1, S(1000K) ";
  const std::string tail =
      ", S(296K) 1.234E-20 cm/molecule, E\" 123.4567 cm-1, air HW 0.07 cm-1/atm";
  ASSERT_TRUE(text.starts_with(head)) << text;
  ASSERT_TRUE(text.ends_with(tail)) << text;
  // Only the scaled value is cut out. It is checked against S times the scaling factor to within
  // 0.05 %, because its exact digits depend on the factor.
  const std::string scaled = text.substr(head.size(), text.size() - head.size() - tail.size());
  const double expected = 1.234e-20 * at1000.factor(1, 123.4567, 1595.123456);
  EXPECT_NEAR(readFloat(scaled), expected, expected * 5e-4) << scaled;
  // An "E" at index 5 or earlier leaves room for at most four digits and a point, as in
  // "1.234E-19".
  EXPECT_LE(scaled.find('E'), 5u) << scaled;  // four significant digits at most
  // At 296 K the text is the same as with no scaling, whichever molecules are ticked.
  EXPECT_EQ(lineDescription(line, temperatureScaling(296, {true, true, true})),
            lineDescription(line));
}

TEST(LineReadout, TheCursorIsDescribedWithSevenSignificantDigits) {
  // 1595.1234567 rounds to 1595.123 and 1.23456789E-20 rounds to 1.234568E-20, seven digits each.
  // For energies, cm-1 takes the place of cm/molecule.
  EXPECT_EQ(cursorDescription(1595.1234567, 1.23456789e-20, PlotQuantity::Intensities),
            "1595.123 cm-1, 1.234568E-20 cm/molecule");
  EXPECT_EQ(cursorDescription(2000, 1234.56789, PlotQuantity::Energies),
            "2000 cm-1, 1234.568 cm-1");
}

}  // namespace
}  // namespace nelvo
