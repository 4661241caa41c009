/*
 * Looks up an isotopologue's column in the built-in partition-sum table and evaluates Q from it.
 * columnOf scans the column names in table order and returns a view of the first matching column
 * that has at least four filled rows. partitionSumCover reads the first and last temperatures of
 * that view. partitionSum checks that kelvin lies between those temperatures, then interpolates
 * over four neighbouring rows. Each call looks the column up again, and nothing is cached between
 * calls.
 */
#include "partition_sums.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "partition_sum_table.h"

namespace nelvo {

namespace {

// One column of the table: its rows of temperature and Q, up to its last
// filled row.
class PartitionSumColumnView {
 public:
  PartitionSumColumnView(const detail::PartitionSumTable& table, std::size_t column)
      : cells_(table.cells), stride_(table.columns.size() + 1), column_(column + 1) {
    // Counts filled rows from the top and stops at the first negative Q, since -1 marks where the
    // column ends; rows past that cell are never read.
    const std::size_t rows = cells_.size() / stride_;
    while (rows_ < rows && q(rows_) >= 0.0) ++rows_;
  }

  std::size_t rows() const { return rows_; }
  double temperature(std::size_t row) const { return cells_[row * stride_]; }
  double q(std::size_t row) const { return cells_[row * stride_ + column_]; }

 private:
  std::span<const double> cells_;
  std::size_t stride_;
  std::size_t column_;
  std::size_t rows_ = 0;
};

std::optional<PartitionSumColumnView> columnOf(Isotopologue isotopologue) {
  const detail::PartitionSumTable& table = detail::partitionSumTable();
  for (std::size_t column = 0; column < table.columns.size(); ++column) {
    const detail::PartitionSumColumn& name = table.columns[column];
    if (name.molecule == isotopologue.molecule && name.isotopologue == isotopologue.number) {
      const PartitionSumColumnView view(table, column);
      // A column with fewer than four rows cannot feed the 4-point interpolation, so it counts as
      // absent, and the scan goes on to any later column with the same name.
      if (view.rows() >= 4) return view;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TemperatureCover> partitionSumCover(Isotopologue isotopologue) {
  const std::optional<PartitionSumColumnView> column = columnOf(isotopologue);
  if (!column) return std::nullopt;
  return TemperatureCover{column->temperature(0), column->temperature(column->rows() - 1)};
}

double partitionSum(Isotopologue isotopologue, double kelvin) {
  const std::optional<PartitionSumColumnView> column = columnOf(isotopologue);
  // The comparisons are negated so that a NaN kelvin fails them and is rejected like an
  // out-of-range one.
  if (!column || !(kelvin >= column->temperature(0)) ||
      !(kelvin <= column->temperature(column->rows() - 1))) {
    throw std::invalid_argument("no partition sum for that isotopologue and temperature");
  }
  // The last row at or below kelvin, and the four rows around it.
  std::size_t row = 0;
  while (row + 1 < column->rows() && column->temperature(row + 1) <= kelvin) ++row;
  // Example: with rows 0..9 and kelvin between rows 5 and 6, row is 5 and first is 4, so rows 4-7
  // are used; at the last temperature, row is 9 and first is min(8, 6) = 6, so rows 6-9 are used.
  const std::size_t first = std::min(row > 0 ? row - 1 : 0, column->rows() - 4);
  double sum = 0.0;
  for (std::size_t i = first; i < first + 4; ++i) {
    double weight = 1.0;
    // Lagrange basis weight of row i: the product over the other three rows, which is 1 at
    // temperature(i) and 0 at the others, so a tabulated temperature gives back its own row's Q.
    for (std::size_t j = first; j < first + 4; ++j) {
      if (j != i) {
        weight *=
            (kelvin - column->temperature(j)) / (column->temperature(i) - column->temperature(j));
      }
    }
    sum += weight * column->q(i);
  }
  return sum;
}

}  // namespace nelvo
