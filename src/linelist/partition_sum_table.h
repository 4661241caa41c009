#pragma once

#include <span>

// The partition-sum table built into the program from
// data/reference/partition-sums.csv (see partition_sum_table.cmake).
namespace nelvo::detail {

// The isotopologue a column of the table belongs to.
struct PartitionSumColumn {
  int molecule;
  int isotopologue;
};

// Rows of 1 + columns.size() cells, row by row: the temperature in kelvin,
// then each column's Q at it, or -1 where the column has ended.
struct PartitionSumTable {
  std::span<const PartitionSumColumn> columns;
  std::span<const double> cells;
};

const PartitionSumTable& partitionSumTable();

}  // namespace nelvo::detail
