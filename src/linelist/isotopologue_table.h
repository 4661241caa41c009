#pragma once

#include <span>

#include "isotopologues.h"

// The isotopologue table built into the program from
// data/reference/isotopologues.csv (see isotopologue_table.cmake).
namespace nelvo::detail {

// The rows in the file's order: by molecule, then by number.
std::span<const IsotopologueEntry> isotopologueTable();

}  // namespace nelvo::detail
