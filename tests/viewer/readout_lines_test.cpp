/*
 * Checks how readoutLines fits a readout text into a width and a number of lines, measuring widths
 * with a function the caller supplies. The cases show the order of its steps. It first cuts
 * between comma-separated parts, then drops a repeated unit, then drops every unit while keeping
 * names and numbers. When even that does not fit, it returns each part on its own line in that
 * shortest form. A part wider than a line is cut between words, and runs of spaces collapse to
 * one.
 */
#include "viewer/readout_lines.h"

#include <gtest/gtest.h>

#include "viewer/line_readout.h"

namespace nelvo {
namespace {

using Lines = std::vector<std::string>;

// Widths in characters, so that the expected lines can be counted by eye.
int characters(std::string_view text) {
  // Each character counts as one unit of width, so every expected line can be checked by its
  // length.
  return static_cast<int>(text.size());
}

// This line is 82 characters long. It names cm-1 twice, then cm/molecule and cm-1/atm.
constexpr std::string_view kSampleLine =
    "H2O 1710.846 cm-1, S 2.901E-22 cm/molecule, E\" 280.83 cm-1, air HW 0.0712 cm-1/atm";
// After the units come two assignment parts that carry no unit, and they stay whole in each case
// below.
constexpr std::string_view kCatalogueLine =
    "H2(16O) 2041.28836 cm-1, S 1.571E-21 cm/molecule, E\" 1059.8353 cm-1, "
    "air HW 0.052 cm-1/atm, 0 1 0 <- 0 0 0, 8 6 3 <- 7 5 2";

// The name labels a case in failure messages. maxLines is the most lines the result may hold.
struct LayoutCase {
  const char* name;
  std::string_view text;
  int width;
  int maxLines;
  Lines expected;
};

// Worked widths for the sample line. Dropping the repeated " cm-1" after 280.83 takes 82
// characters down to 77, so it fits 80 on one line. With no units at all the text is exactly 51
// characters, so it fits 51. At 50 on two lines, adding the next part to the first line's 44
// characters would pass 50, so the cut falls after "cm/molecule,".
TEST(ReadoutLines, CutsBetweenPartsThenNamesEachUnitOnceThenLeavesUnitsOut) {
  const LayoutCase cases[] = {
      {"a wide place keeps the sentence", kSampleLine, 90, 2, {std::string(kSampleLine)}},
      {"two lines cut after a comma",
       kSampleLine,
       50,
       2,
       {"H2O 1710.846 cm-1, S 2.901E-22 cm/molecule,", "E\" 280.83 cm-1, air HW 0.0712 cm-1/atm"}},
      {"one line too narrow for every unit: a repeated unit goes first",
       kSampleLine,
       80,
       1,
       {"H2O 1710.846 cm-1, S 2.901E-22 cm/molecule, E\" 280.83, air HW 0.0712 cm-1/atm"}},
      {"then every unit, names and numbers kept",
       kSampleLine,
       51,
       1,
       {"H2O 1710.846, S 2.901E-22, E\" 280.83, air HW 0.0712"}},
      {"a catalogue line on three lines keeps its units",
       kCatalogueLine,
       50,
       3,
       {"H2(16O) 2041.28836 cm-1, S 1.571E-21 cm/molecule,",
        "E\" 1059.8353 cm-1, air HW 0.052 cm-1/atm,", "0 1 0 <- 0 0 0, 8 6 3 <- 7 5 2"}},
      {"a catalogue line on two lines keeps names, numbers and the assignment",
       kCatalogueLine,
       50,
       2,
       {"H2(16O) 2041.28836, S 1.571E-21, E\" 1059.8353,",
        "air HW 0.052, 0 1 0 <- 0 0 0, 8 6 3 <- 7 5 2"}},
      {"a part wider than a line is cut between its words",
       "3 of 1204 lines cannot be shown: their values are out of the chart's reach; "
       "986 of 1204 lines lie below 1E-25",
       50,
       3,
       {"3 of 1204 lines cannot be shown: their values are", "out of the chart's reach;",
        "986 of 1204 lines lie below 1E-25"}},
      {"what does not fit at all comes back in its shortest form",
       kSampleLine,
       20,
       2,
       {"H2O 1710.846,", "S 2.901E-22,", "E\" 280.83,", "air HW 0.0712"}},
      {"a word wider than a line stands alone",
       "a verylongword b",
       5,
       3,
       {"a", "verylongword", "b"}},
      {"runs of spaces are kept single", "  a  b,  c ", 10, 1, {"a b, c"}},
      {"an empty text has no lines", "", 10, 2, {}},
  };
  // The case name is printed on failure, so a broken case can be told from the others.
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(readoutLines(c.text, c.width, c.maxLines, characters), c.expected) << c.name;
  }
}

TEST(ReadoutLines, TheCursorReadoutNamesItsRepeatedUnitOnceWhenShort) {
  // "2000 cm-1, 1234.568 cm-1" is 24 characters. Dropping the repeated second cm-1 leaves 19,
  // which is within 20.
  EXPECT_EQ(
      readoutLines(cursorDescription(2000, 1234.56789, PlotQuantity::Energies), 20, 1, characters),
      Lines{"2000 cm-1, 1234.568"});
}

TEST(ReadoutLines, KnowsEveryUnitTheLineDescriptionNames) {
  // Guards the unit list against the descriptions' texts drifting apart from it.
  EXPECT_EQ(readoutLines(lineDescription({2, 2349.1, 3.5e-18, 12.5, 0.07}), 45, 1, characters),
            Lines{"CO2 2349.1, S 3.5E-18, E\" 12.5, air HW 0.07"});
}

}  // namespace
}  // namespace nelvo
