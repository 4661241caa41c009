/*
 * Checks two legend helpers. TrToggle flips a series' transparency, and legendMolecule maps a
 * legend caption back to its molecule number.
 */
#include "viewer/legend_toggle.h"

#include <gtest/gtest.h>

namespace nelvo {
namespace {

TEST(TrToggle, OpaqueBecomesTransparentAndAnythingElseOpaque) {
  // Only 0 maps to 100, and every other value, 40 included, maps to 0. So two toggles from 0
  // return to 0.
  const std::pair<int, int> cases[] = {{0, 100}, {100, 0}, {40, 0}, {1, 0}};
  for (const auto& [before, after] : cases) EXPECT_EQ(TrToggle(before), after) << before;
  EXPECT_EQ(TrToggle(TrToggle(0)), 0);
}

TEST(LegendMolecule, MatchesTheNamesExactly) {
  // Matching is exact and case-sensitive. An unnamed molecule's caption, "molecule 77", gives its
  // number back.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"H2O", 1},
      {"CO2", 2},
      {"O3", 3},
      {"CO", 5},
      {"CH4", 6},
      {"molecule 77", 77},
      {"h2o", std::nullopt},
      {"ch4", std::nullopt},
      {"H2O ", std::nullopt},
      {"", std::nullopt},
      {"Data:", std::nullopt},
  };
  for (const auto& [text, molecule] : cases) EXPECT_EQ(legendMolecule(text), molecule) << text;
}

}  // namespace
}  // namespace nelvo
