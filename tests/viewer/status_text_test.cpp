/*
 * Checks the two status notes, each of which counts lines against the plotted total. Lines below
 * the axis edge write the edge in the line list's number form, for example 1e-25 as 1E-25. Both
 * notes give empty text when the count is zero.
 */
#include "viewer/status_text.h"

#include <gtest/gtest.h>

namespace nelvo {
namespace {

TEST(StatusText, LinesBelowTheAxisNameTheEdgeInTheLineListsNumberForm) {
  EXPECT_EQ(linesBelowAxisText(986, 1204, 1e-25), "986 of 1204 lines lie below 1E-25");
  EXPECT_EQ(linesBelowAxisText(1, 1, 1e-30), "1 of 1 lines lie below 1E-30");
  EXPECT_EQ(linesBelowAxisText(0, 1204, 1e-25), "");
}

TEST(StatusText, UndrawableLinesAreCountedAgainstThePlottedOnes) {
  EXPECT_EQ(undrawableLinesText(3, 1204),
            "3 of 1204 lines cannot be shown: their values are out of the chart's reach");
  EXPECT_EQ(undrawableLinesText(0, 1204), "");
}

}  // namespace
}  // namespace nelvo
