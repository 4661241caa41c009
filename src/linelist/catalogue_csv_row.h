#pragma once

#include <cstddef>
#include <string_view>

#include "catalogue_line.h"

// The CSV of a catalogue's every field, as `nelvo lines --quantity all`
// writes it and the table of lines in view exports it, and the pieces of CSV
// rows both forms' rows are made of. Each writer puts its text at `out` (with
// room enough) and returns the end of what it wrote.
namespace nelvo {

// The header of every field of a catalogue's lines, with its line end.
inline constexpr std::string_view kCatalogueFieldsHeader =
    "wavenumber,molecule,isotopologue,intensity,einstein_a,air_half_width,self_half_width,"
    "energy,n_air,shift,upper_global,lower_global,upper_local,lower_local\n";

// The most bytes writeCatalogueRow() writes: eight numbers, a molecule, a
// formula and four quanta of up to 25 characters, every one quoted.
inline constexpr std::size_t kCatalogueRowMaxLength = 512;

// ",NUMBER": the shortest form that reads back to the same double.
char* putNumber(char* out, double value) noexcept;

// ",NAME" of molecule 1..kMaxMoleculeNumber, by its name in the isotopologue
// table (",CO"), or ",NUMBER" for a number the table does not name.
char* putMolecule(char* out, int molecule) noexcept;

// ",TEXT", in quotes (doubled within) where it holds a comma or a quote.
char* putText(char* out, std::string_view text) noexcept;

// The row of line under kCatalogueFieldsHeader, with its line end: its
// wavenumber and intensity as given (the intensity at the temperature in
// force), the isotopologue by formula (MOLECULE/CODE when the table has none),
// the other fields as decoded, the quanta trimmed.
char* writeCatalogueRow(char* out, const CatalogueLine& line, double wavenumber,
                        double intensity) noexcept;

}  // namespace nelvo
