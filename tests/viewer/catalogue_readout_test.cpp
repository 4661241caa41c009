// The read-out of a catalogue line: its isotopologue, numbers and quanta, and
// finding the line in the file again by wavenumber and molecule.
#include <gtest/gtest.h>

#include "linelist/partition_sums.h"
#include "support/catalogue_fixture.h"
#include "support/temp_dir.h"
#include "viewer/catalogue_lookup.h"
#include "viewer/line_readout.h"

namespace nelvo {
namespace {

using testing::file160;
using testing::Line160;
using testing::line160;

CatalogueLine decoded(const std::string& text) {
  return decodeCatalogueLine(kColumns160Layout, text, 1);
}

// The line with other local quanta.
std::string withLocalQuanta(Line160 line, const std::string& upper, const std::string& lower) {
  line.upperLocal = upper;
  line.lowerLocal = lower;
  return line.text();
}

TEST(CatalogueReadout, NamesTheIsotopologueAndTheQuanta) {
  const std::pair<std::string, const char*> cases[] = {
      {line160("1", "1", "2041.288360", "1.571E-21", "1059.8353").text(),
       "H2(16O) 2041.28836 cm-1, S 1.571E-21 cm/molecule, E\" 1059.8353 cm-1, air HW 0.052 "
       "cm-1/atm, 0 1 0 <- 0 0 0, 8 6 3 <- 7 5 2"},
      // A minor isotopologue; blank local quanta are left out.
      {withLocalQuanta(line160("5", "2", "2044.250000", "4.000E-19", "20.5000"), "", ""),
       "(13C)(16O) 2044.25 cm-1, S 4E-19 cm/molecule, E\" 20.5 cm-1, air HW 0.052 cm-1/atm, "
       "0 1 0 <- 0 0 0"},
      // An isotopologue the table does not know: the molecule's name.
      {withLocalQuanta(line160("6", "Z", "3000.000000", "2.700-164", "0.0000"), "P 12", "R 3"),
       "CH4 3000 cm-1, S 2.7E-164 cm/molecule, E\" 0 cm-1, air HW 0.052 cm-1/atm, "
       "0 1 0 <- 0 0 0, P 12 <- R 3"},
  };
  for (const auto& [text, description] : cases) {
    EXPECT_EQ(catalogueLineDescription(decoded(text)), description);
  }
}

// At another temperature S is given at it and at 296 K, scaled with the
// line's own isotopologue's partition sums.
TEST(CatalogueReadout, ScalesWithTheIsotopologuesOwnPartitionSums) {
  const TemperatureScaling at1000 = temperatureScaling(1000, MoleculeSelection{true});
  const std::string principalText =
      line160("1", "1", "2041.288360", "1.571E-21", "1059.8353").text();
  const std::string heavyText = line160("1", "2", "2041.288360", "1.571E-21", "1059.8353").text();
  const CatalogueLine principal = decoded(principalText);
  const CatalogueLine heavy = decoded(heavyText);
  const double ratio =
      catalogueTemperatureFactor(heavy, at1000) / catalogueTemperatureFactor(principal, at1000);
  const double sums = (partitionSum({1, 2}, 296) / partitionSum({1, 2}, 1000)) /
                      (partitionSum({1, 1}, 296) / partitionSum({1, 1}, 1000));
  EXPECT_NEAR(ratio, sums, 1e-12 * sums);
  EXPECT_NE(ratio, 1.0);
  const std::string text = catalogueLineDescription(heavy, at1000);
  EXPECT_TRUE(text.starts_with("H2(18O) 2041.28836 cm-1, S(1000K) ")) << text;
  EXPECT_NE(text.find(", S(296K) 1.571E-21 cm/molecule, E\" 1059.8353 cm-1"), std::string::npos)
      << text;
  EXPECT_EQ(catalogueTemperatureFactor(principal, TemperatureScaling{}), 1.0);
}

// The lines of one wavenumber and molecule, in file order, with their line
// numbers; LF and CR LF line ends alike.
TEST(FindCatalogueLines, FindsEveryLineOfTheWavenumberAndMolecule) {
  for (const std::string end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end.size());
    testing::TempDir dir;
    const std::vector<Line160> lines = {
        line160("1", "1", "2000.000000", "1.000E-20", "10.0000"),
        line160("1", "1", "2001.000000", "1.000E-20", "10.0000"),
        line160("5", "1", "2001.000000", "1.000E-20", "10.0000"),
        line160("1", "2", "2001.000000", "1.000E-20", "10.0000"),
        line160("2", "1", "2002.000000", "1.000E-20", "10.0000"),
        line160("2", "1", "2003.000000", "1.000E-20", "10.0000"),
    };
    const std::string path = dir.write("lines.par", file160(lines, end));
    const LineListShape shape{LineListForm::Columns160,
                              static_cast<std::int64_t>(160 + end.size())};

    const std::vector<CatalogueText> water = findCatalogueLines(path, shape, 2001.0, 1);
    ASSERT_EQ(water.size(), 2u);
    EXPECT_EQ(water[0].lineNumber, 2);
    EXPECT_EQ(water[1].lineNumber, 4);
    EXPECT_EQ(decoded(water[1].text).isotopologue->formula, "H2(18O)");
    EXPECT_EQ(findCatalogueLines(path, shape, 2001.0, 5).size(), 1u);
    EXPECT_TRUE(findCatalogueLines(path, shape, 2001.5, 1).empty());
    EXPECT_EQ(findCatalogueLines(path, shape, 2003.0, 2).at(0).lineNumber, 6);
    EXPECT_EQ(findCatalogueLines(path, shape, 2000.0, 1).at(0).lineNumber, 1);
  }
}

}  // namespace
}  // namespace nelvo
