/*
 * Checks the isotopologue lookups against known rows of the table, and the mapping between
 * molecule numbers and names. A (molecule, number) pair, a molecule with its one-character code,
 * and a formula must each lead to the same entry pointer. A number or code the table lacks gives
 * nullptr or nullopt. Formula and name lookups are case-sensitive, so "h2(16o)" and "co" find
 * nothing.
 */
#include "linelist/isotopologues.h"

#include <gtest/gtest.h>

#include <string>

namespace nelvo {
namespace {

// Rows of data/reference/isotopologues.csv, found by number, by code and by formula.
TEST(Isotopologues, FindTheTablesRows) {
  struct Row {
    int molecule;
    int number;
    char code;
    const char* formula;
    const char* name;
    double abundance;
    double mass;
  };
  // Numbers above 9 use the codes '0' for 10 and 'B' for 12, as the code test below also requires.
  const Row rows[] = {
      {1, 1, '1', "H2(16O)", "H2O", 9.973173e-01, 18.0105650},
      {1, 2, '2', "H2(18O)", "H2O", 1.999827e-03, 20.0148110},
      {2, 10, '0', "(13C)(18O)2", "CO2", 4.446000e-08, 49.0016750},
      {2, 12, 'B', "(13C)(17O)2", "CO2", 1.537446e-09, 47.0016180},
      {5, 1, '1', "(12C)(16O)", "CO", 9.865444e-01, 27.9949150},
      {36, 1, '1', "(14N)(16O)+", "NOp", 9.939737e-01, 29.9979890},
      {61, 2, '2', "(37Cl)(14N)(16O)2", "ClNO2", 2.402636e-01, 82.9588080},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.formula);
    const IsotopologueEntry* entry = findIsotopologue({row.molecule, row.number});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->code, row.code);
    EXPECT_EQ(entry->formula, row.formula);
    EXPECT_EQ(entry->moleculeName, row.name);
    EXPECT_DOUBLE_EQ(entry->abundance, row.abundance);
    EXPECT_DOUBLE_EQ(entry->mass, row.mass);
    // A pointer comparison, so the code lookup must return the very entry that the number lookup
    // found, not an equal copy.
    EXPECT_EQ(findIsotopologueByCode(row.molecule, row.code), entry);
    EXPECT_EQ(findIsotopologueByFormula(row.formula), entry);
  }
  // Water has no isotopologue 8 here, and molecule 62 lies past the last molecule, 61.
  EXPECT_EQ(findIsotopologue({1, 8}), nullptr);
  EXPECT_EQ(findIsotopologue({62, 1}), nullptr);
  // 'A' would mean number 11, which water lacks; a blank is no code at all.
  EXPECT_EQ(findIsotopologueByCode(1, 'A'), nullptr);
  EXPECT_EQ(findIsotopologueByCode(1, ' '), nullptr);
  EXPECT_EQ(findIsotopologueByFormula("h2(16o)"), nullptr);
}

TEST(Isotopologues, NameEveryMoleculeOfTheTable) {
  // Every molecule number from 1 to 61 must have a name, and looking that name up must return the
  // same number.
  for (int molecule = 1; molecule <= 61; ++molecule) {
    SCOPED_TRACE(molecule);
    const std::optional<std::string_view> name = moleculeNameOf(molecule);
    ASSERT_TRUE(name);
    EXPECT_EQ(moleculeNumberOf(*name), molecule);
  }
  EXPECT_EQ(moleculeNameOf(0), std::nullopt);
  EXPECT_EQ(moleculeNameOf(62), std::nullopt);
  EXPECT_EQ(moleculeNameOf(6), "CH4");
  EXPECT_EQ(moleculeNumberOf("CO"), 5);
  EXPECT_EQ(moleculeNumberOf("co"), std::nullopt);
  EXPECT_EQ(moleculeNumberOf(""), std::nullopt);
}

TEST(Isotopologues, ReadTheOneCharacterCodes) {
  // '1'..'9' are themselves, '0' is 10 and letters continue from 11; lowercase, blank and signs
  // read as no number.
  const std::pair<char, std::optional<int>> codes[] = {{'1', 1},
                                                       {'9', 9},
                                                       {'0', 10},
                                                       {'A', 11},
                                                       {'B', 12},
                                                       {' ', std::nullopt},
                                                       {'a', std::nullopt},
                                                       {'-', std::nullopt}};
  for (const auto& [code, number] : codes) {
    SCOPED_TRACE(std::string(1, code));
    EXPECT_EQ(isotopologueNumberOfCode(code), number);
  }
}

}  // namespace
}  // namespace nelvo
