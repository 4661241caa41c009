#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue_layout.h"
#include "errors.h"
#include "isotopologues.h"

// One line of a catalogue (160- or 252-column form) read field by field.
namespace nelvo {

// Every field of a catalogue line. The quanta are views into the line's text,
// trimmed of spaces, valid while the line is.
struct CatalogueLine {
  int molecule = 0;
  char isotopologueCode = ' ';  // the 160-column code character
  // The table's entry of the isotopologue; null when the table has none.
  const IsotopologueEntry* isotopologue = nullptr;
  double wavenumber = 0.0;     // cm-1
  double intensity = 0.0;      // cm/molecule at 296 K
  double einsteinA = 0.0;      // s-1
  double airHalfWidth = 0.0;   // cm-1/atm
  double selfHalfWidth = 0.0;  // cm-1/atm
  double energy = 0.0;         // lower-state energy E", cm-1
  double nAir = 0.0;           // temperature exponent of the air half-width
  double shift = 0.0;          // air pressure shift, cm-1/atm
  std::string_view upperGlobal;
  std::string_view lowerGlobal;
  std::string_view upperLocal;
  std::string_view lowerLocal;
};

// Reads every field of line, one line of layout's form without its line end
// (at least layout.width characters), line number lineNumber (from 1) of its
// file. A field that is not a number throws catalogueFieldError; in the
// 252-column form a blank Einstein A, self half-width or shift (not every line
// of that form has them) reads as 0.
CatalogueLine decodeCatalogueLine(const CatalogueLayout& layout, std::string_view line,
                                  std::int64_t lineNumber);

// The wavenumber and the molecule of line, as decodeCatalogueLine reads them
// (and fails), without reading the other fields.
double catalogueLineWavenumber(const CatalogueLayout& layout, std::string_view line,
                               std::int64_t lineNumber);
int catalogueLineMolecule(const CatalogueLayout& layout, std::string_view line,
                          std::int64_t lineNumber);

// The isotopologue of a catalogue line: the table's entry of the line's
// molecule and code, null when the table has none or the molecule is not a
// number.
const IsotopologueEntry* catalogueLineIsotopologue(const CatalogueLayout& layout,
                                                   const char* line) noexcept;

// "Line N, FIELD: 'TEXT' is not a valid floating point value" (or "... is not
// a valid integer value" for the molecule), TEXT escaped as the reduced
// list's errors escape it.
ConversionError catalogueFieldError(std::int64_t lineNumber, const CatalogueField& field,
                                    std::string_view text);

// "Line N has M characters; lines of the 160-column form have 160" (or
// "Line N has more than 160 characters; ..." when longer): a line of another
// length than its form's.
ConversionError catalogueLengthError(std::int64_t lineNumber, std::size_t characters,
                                     const CatalogueLayout& layout, bool longer);

}  // namespace nelvo
