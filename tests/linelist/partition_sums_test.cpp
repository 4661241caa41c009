#include "linelist/partition_sums.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nelvo {
namespace {

struct Published {
  Isotopologue isotopologue;
  double kelvin;
  double q;
};

// The published values at 296 K, which lie between rows: to 0.01 %.
TEST(PartitionSums, GiveThePublishedValuesAt296K) {
  const Published cases[] = {{{1, 1}, 296, 174.58}, {{2, 1}, 296, 286.09}, {{3, 1}, 296, 3483.71}};
  for (const Published& c : cases) {
    SCOPED_TRACE(c.isotopologue.molecule);
    EXPECT_NEAR(partitionSum(c.isotopologue, c.kelvin), c.q, c.q * 1e-4);
  }
}

// At a row's temperature, that row's value (rows of data/reference/partition-sums.csv),
// from the first row to each column's last; between rows, a value between theirs.
TEST(PartitionSums, GiveTheTablesRowsAtTheirTemperatures) {
  const Published rows[] = {
      {{1, 1}, 1, 1.0},         {{1, 1}, 20, 3.34892},     {{1, 1}, 220, 112.2112},
      {{1, 1}, 1000, 1218.069}, {{1, 1}, 5000, 84158.54},  {{2, 1}, 20, 17.97937},
      {{2, 1}, 1500, 9291.468}, {{2, 1}, 5000, 887489.5},  {{3, 1}, 220, 2157.688},
      {{3, 1}, 1000, 53437.5},  {{3, 1}, 3500, 4532437.0}, {{1, 7}, 5020, 980118.0},
      {{2, 3}, 3500, 435492.2},
  };
  for (const Published& row : rows) {
    SCOPED_TRACE(std::to_string(row.isotopologue.molecule) + "/" +
                 std::to_string(row.isotopologue.number) + " at " + std::to_string(row.kelvin));
    EXPECT_DOUBLE_EQ(partitionSum(row.isotopologue, row.kelvin), row.q);
  }
  const double between = partitionSum({1, 1}, 1010);
  EXPECT_GT(between, 1218.069);
  EXPECT_LT(between, partitionSum({1, 1}, 1020));
}

// Each column covers 1 K up to its last filled row; an isotopologue the table
// lacks has no cover, and a temperature outside the cover no value.
TEST(PartitionSums, CoverFromTheFirstRowToTheColumnsLast) {
  struct Cover {
    Isotopologue isotopologue;
    double highest;
  };
  const Cover covers[] = {{{1, 1}, 5000}, {{2, 1}, 5000}, {{3, 1}, 3500},
                          {{2, 3}, 3500}, {{1, 7}, 6000}, {{5, 1}, 9000}};
  for (const Cover& cover : covers) {
    SCOPED_TRACE(std::to_string(cover.isotopologue.molecule) + "/" +
                 std::to_string(cover.isotopologue.number));
    const std::optional<TemperatureCover> found = partitionSumCover(cover.isotopologue);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->lowest, 1.0);
    EXPECT_EQ(found->highest, cover.highest);
  }
  EXPECT_FALSE(partitionSumCover({99, 1}));
  EXPECT_FALSE(partitionSumCover({1, 99}));
  EXPECT_THROW(partitionSum({3, 1}, 3500.5), std::invalid_argument);
  EXPECT_THROW(partitionSum({1, 1}, 0.99), std::invalid_argument);
  EXPECT_THROW(partitionSum({99, 1}, 296), std::invalid_argument);
}

}  // namespace
}  // namespace nelvo
