/*
 * Runs the built tool's range and lines commands on catalogue files in the 160-column and
 * 252-column layouts, which the fixture helpers write into a temporary folder. Each test checks
 * the exact standard output, standard error and exit status. Every case is one whole command line
 * run through runTool against files in the same TempDir. The cases cover selection by molecule,
 * isotopologue, wavenumber bound and quantity, the molecule names that range reports, and the line
 * and field that an error names.
 */
#include <gtest/gtest.h>

#include <string>

#include "run_tool.h"
#include "support/catalogue_fixture.h"

namespace nelvo {
namespace {

using testing::file160;
using testing::line160;
using testing::line252;
using testing::runTool;
using testing::TempDir;
using testing::ToolRun;

// Writes lines.par with three 160-column lines in rising wavenumber order and returns its path. By
// the expected outputs below, molecule 1 prints as H2O and molecule 5 as CO. The CO intensity
// "2.700-164" has no exponent letter, yet it is printed as 2.7e-164.
std::string catalogue(const TempDir& dir) {
  return dir.write("lines.par",
                   file160({line160("1", "1", "2041.288360", "1.571E-21", "1059.8353"),
                            line160("5", "1", "2042.000000", "2.700-164", "   3.8450"),
                            line160("1", "2", "2043.500000", "4.000E-23", " 212.1564")}));
}

TEST(NelvoToolOnCatalogues, ReadsTheCatalogueInPlace) {
  TempDir dir;
  const std::string file = catalogue(dir);
  // With no --molecules the CO line at 2042 is left out, while --molecules CO,H2O takes all three.
  // An isotopologue may be named by formula, as H2(18O) for the second H2O line, or as
  // molecule/number, as 5/1. Values come out in shortest form, so 2041.288360 prints as
  // 2041.28836.
  const struct {
    std::string command;
    std::string expected;
  } cases[] = {
      {"range " + file, "2041.28836 2043.5 3\nmolecules: H2O CO\n"},
      {"lines " + file, "wavenumber,molecule,value\n2041.28836,H2O,1.571e-21\n2043.5,H2O,4e-23\n"},
      {"lines " + file + " --molecules CO,H2O --quantity energies",
       "wavenumber,molecule,value\n2041.28836,H2O,1059.8353\n2042,CO,3.845\n"
       "2043.5,H2O,212.1564\n"},
      {"lines " + file + " --isotopologues 'H2(18O),5/1'",
       "wavenumber,molecule,value\n2042,CO,2.7e-164\n2043.5,H2O,4e-23\n"},
      {"lines " + file + " --molecules CO --count", "1\n"},
      {"lines " + file + " --to 2041.5 --quantity all",
       "wavenumber,molecule,isotopologue,intensity,einstein_a,air_half_width,self_half_width,"
       "energy,n_air,shift,upper_global,lower_global,upper_local,lower_local\n"
       "2041.28836,H2O,H2(16O),1.571e-21,0.1234,0.052,0.3,1059.8353,0.76,-0.0021,0 1 0,0 0 0,"
       "8  6  3,7  5  2\n"},
  };
  // The command and the tool's standard error go into the failure message, so a wrong status shows
  // why the tool failed.
  for (const auto& c : cases) {
    const ToolRun run = runTool(dir, c.command);
    EXPECT_EQ(run.status, 0) << c.command << run.err;
    EXPECT_EQ(run.out, c.expected) << c.command;
  }
}

// range names the molecules a catalogue's lines hold, in number order
// whatever order the lines have them in, by the names --molecules takes.
TEST(NelvoToolOnCatalogues, RangeNamesTheMoleculesMet) {
  // In mixed.par molecule 6 appears twice but is named once, and 77 prints as its number. The
  // order follows the molecule numbers 1, 3, 6, 36, 77, not the lines. The file uses CR LF
  // endings, and full.txt is read as a catalogue even though its name ends in .txt.
  TempDir dir;
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"mixed.par",
       file160({line160("6", "1", "2040.000000", "2.000E-20", "300.2500"),
                line160("1", "1", "2041.288360", "1.571E-21", "1059.8353"),
                line160("77", "1", "2042.000000", "1.000E-22", "10.0000"),
                line160("36", "1", "2042.500000", "1.000E-22", "10.0000"),
                line160("3", "1", "2043.000000", "3.000E-21", "400.0000"),
                line160("6", "2", "2044.000000", "2.000E-20", "300.2500")},
               "\r\n"),
       "2040 2044 6\nmolecules: H2O O3 CH4 NOp 77\n"},
      {"one.par", file160({line160("2", "1", "667.000000", "1.000E-20", "10.0000")}),
       "667 667 1\nmolecules: CO2\n"},
      {"full.txt",
       line252("1000.000000", "1.000E-20", "10.0000", "5", "1") + "\n" +
           line252("1001.000000", "1.000E-20", "10.0000", "1", "1") + "\n",
       "1000 1001 2\nmolecules: H2O CO\n"},
  };
  for (const auto& c : cases) {
    // Each case writes its own file into the shared folder and is checked apart from the others.
    const std::string file = dir.write(c.name, c.text);
    const ToolRun run = runTool(dir, "range " + file);
    EXPECT_EQ(run.status, 0) << c.name << run.err;
    EXPECT_EQ(run.out, c.expected) << c.name;
  }
}

TEST(NelvoToolOnCatalogues, ErrorsNameTheLineAndTheField) {
  TempDir dir;
  // Starts from a valid line and breaks only its self half-width field, so that field is the first
  // thing that can fail.
  testing::Line160 bad = line160("1", "1", "2041.288360", "1.571E-21", "1059.8353");
  bad.self = "x";
  const std::string file =
      dir.write("bad.par", file160({line160("1", "1", "2040.000000", "1.000E-21", "1.0000"), bad}));
  // --quantity all makes the tool read the self half-width. The error counts lines from 1 and
  // quotes the field with its column padding, as '    x'.
  const ToolRun all = runTool(dir, "lines " + file + " --quantity all");
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(all.err,
            "nelvo: " + file +
                ": Line 2, self half-width: '    x' is not a valid floating point value\n");
  // range reads every line for the molecules, with the same checks as lines.
  bad = line160("1", "1", "2041.288360", "1.571E-21", "1059.8353");
  // The energy is read even by range, which prints nothing once the second line fails.
  bad.energy = "10x9";
  const std::string damaged = dir.write(
      "damaged.par", file160({line160("1", "1", "2040.000000", "1.000E-21", "1.0000"), bad,
                              line160("5", "1", "2042.000000", "1.000E-21", "1.0000")}));
  const ToolRun range = runTool(dir, "range " + damaged);
  EXPECT_EQ(range.status, 1);
  EXPECT_EQ(range.out, "");
  EXPECT_EQ(range.err, "nelvo: " + damaged +
                           ": Line 2, lower-state energy: '      10x9' is not a valid floating "
                           "point value\n");
  // A form forced on another file fails on its first line's length.
  const ToolRun forced = runTool(dir, "range " + file + " --form 252");
  EXPECT_EQ(forced.status, 1);
  EXPECT_NE(forced.err.find("Line 1"), std::string::npos) << forced.err;
}

}  // namespace
}  // namespace nelvo
