#include "viewer/molecule_label.h"

#include <gtest/gtest.h>

#include <set>

#include "viewer/molecule_colors.h"

namespace nelvo {
namespace {

TEST(MoleculeLabel, NamesEveryMoleculeNumberOnce) {
  const std::pair<int, const char*> cases[] = {
      {1, "H2O"}, {2, "CO2"}, {3, "O3"}, {5, "CO"}, {6, "CH4"}, {36, "NOp"}, {77, "molecule 77"},
  };
  for (const auto& [molecule, label] : cases) EXPECT_EQ(moleculeLabel(molecule), label);
  // Every label leads back to its own number: the legend finds a molecule by it.
  for (int molecule = 1; molecule <= kMaxMoleculeNumber; ++molecule) {
    EXPECT_EQ(moleculeOfLabel(moleculeLabel(molecule)), molecule) << molecule;
  }
  EXPECT_EQ(moleculeOfLabel("co"), std::nullopt);
  EXPECT_EQ(moleculeOfLabel(""), std::nullopt);
}

// No molecule's series may be mistaken for another's.
TEST(MoleculeColor, EveryMoleculeHasAnOpaqueColourOfItsOwn) {
  EXPECT_EQ(moleculeColor(1), 0xFFFF0000u);
  EXPECT_EQ(moleculeColor(2), 0xFF0000FFu);
  EXPECT_EQ(moleculeColor(3), 0xFF008000u);
  std::set<std::uint32_t> colours;
  for (int molecule = 1; molecule <= kMaxMoleculeNumber; ++molecule) {
    const std::uint32_t colour = moleculeColor(molecule);
    EXPECT_EQ(colour >> 24, 0xFFu) << molecule;
    EXPECT_TRUE(colours.insert(colour).second) << molecule;
  }
}

}  // namespace
}  // namespace nelvo
