#include <gtest/gtest.h>

#include <string>

#include "run_tool.h"
#include "support/catalogue_fixture.h"

namespace nelvo {
namespace {

using testing::file160;
using testing::line160;
using testing::runTool;
using testing::TempDir;
using testing::ToolRun;

std::string catalogue(const TempDir& dir) {
  return dir.write("lines.par",
                   file160({line160("1", "1", "2041.288360", "1.571E-21", "1059.8353"),
                            line160("5", "1", "2042.000000", "2.700-164", "   3.8450"),
                            line160("1", "2", "2043.500000", "4.000E-23", " 212.1564")}));
}

TEST(NelvoToolOnCatalogues, ReadsTheCatalogueInPlace) {
  TempDir dir;
  const std::string file = catalogue(dir);
  const struct {
    std::string command;
    std::string expected;
  } cases[] = {
      {"range " + file, "2041.28836 2043.5 3\n"},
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
  for (const auto& c : cases) {
    const ToolRun run = runTool(dir, c.command);
    EXPECT_EQ(run.status, 0) << c.command << run.err;
    EXPECT_EQ(run.out, c.expected) << c.command;
  }
}

TEST(NelvoToolOnCatalogues, ErrorsNameTheLineAndTheField) {
  TempDir dir;
  testing::Line160 bad = line160("1", "1", "2041.288360", "1.571E-21", "1059.8353");
  bad.self = "x";
  const std::string file =
      dir.write("bad.par", file160({line160("1", "1", "2040.000000", "1.000E-21", "1.0000"), bad}));
  const ToolRun all = runTool(dir, "lines " + file + " --quantity all");
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(all.err,
            "nelvo: " + file +
                ": Line 2, self half-width: '    x' is not a valid floating point value\n");
  // A form forced on another file fails on its first line's length.
  const ToolRun forced = runTool(dir, "range " + file + " --form 252");
  EXPECT_EQ(forced.status, 1);
  EXPECT_NE(forced.err.find("Line 1"), std::string::npos) << forced.err;
}

}  // namespace
}  // namespace nelvo
