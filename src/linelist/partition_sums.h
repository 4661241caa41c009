#pragma once

#include <optional>

#include "isotopologues.h"

// Total internal partition sums Q(T) of the isotopologues, from the table
// built into the program (data/reference/partition-sums.csv names its source).
namespace nelvo {

// The isotopologue a reduced list's lines of molecule 1..kMoleculeCount are
// taken to be: the molecule's principal one, as reduced lists keep none.
constexpr Isotopologue principalIsotopologue(int molecule) {
  return {molecule, 1};
}

// The temperatures, in kelvin, that an isotopologue's partition sums cover:
// from the table's first row to the last row its column fills.
struct TemperatureCover {
  double lowest;
  double highest;
};

// The cover of isotopologue's column; none when the table has no such column.
std::optional<TemperatureCover> partitionSumCover(Isotopologue isotopologue);

// Q(kelvin) of isotopologue, by 4-point Lagrange interpolation between the
// rows of its column (the two rows around kelvin and one on either side, moved
// inwards at the column's ends); a row's temperature gives that row's value.
// kelvin must lie within partitionSumCover(isotopologue), which must exist.
double partitionSum(Isotopologue isotopologue, double kelvin);

}  // namespace nelvo
