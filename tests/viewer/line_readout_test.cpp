#include "viewer/line_readout.h"

#include <gtest/gtest.h>

namespace nelvo {
namespace {

TEST(LineReadout, DescribesEveryFieldOfTheLineInTheLineListsNumberForm) {
  EXPECT_EQ(lineDescription({1, 1595.123456, 1.234e-20, 123.4567, 0.07}),
            "H2O 1595.123456 cm-1, S 1.234E-20 cm/molecule, E\" 123.4567 cm-1, "
            "air HW 0.07 cm-1/atm");
  EXPECT_EQ(lineDescription({7, 1000, 1e-25, 0, 0}),
            "molecule 7 1000 cm-1, S 1E-25 cm/molecule, E\" 0 cm-1, air HW 0 cm-1/atm");
}

TEST(LineReadout, TheCursorIsDescribedWithSevenSignificantDigits) {
  EXPECT_EQ(cursorDescription(1595.1234567, 1.23456789e-20, PlotQuantity::Intensities),
            "1595.123 cm-1, 1.234568E-20 cm/molecule");
  EXPECT_EQ(cursorDescription(2000, 1234.56789, PlotQuantity::Energies),
            "2000 cm-1, 1234.568 cm-1");
}

}  // namespace
}  // namespace nelvo
