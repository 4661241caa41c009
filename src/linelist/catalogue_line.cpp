/*
 * Decodes a catalogue line field by field at its CatalogueLayout's columns, and builds the
 * ConversionError texts for a bad field or a line of the wrong length. Numbers go through
 * readFortranNumber with the layout's D-exponent rule, and the molecule goes through
 * readFortranInteger. The quanta are space-trimmed views into the caller's text.
 * decodeCatalogueLine checks the length before reading any field, because every field's substring
 * relies on that check.
 */
#include "catalogue_line.h"

#include "escaped_text.h"
#include "fortran_number.h"

namespace nelvo {

namespace {

// An all-space or empty text gives an empty view; otherwise the view runs from the first to the
// last non-space, so "  1 2 " gives "1 2" (first 2, length 4 - 2 + 1 = 3).
std::string_view trimmedSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

double numberOf(const CatalogueLayout& layout, const CatalogueField& field, std::string_view line,
                std::int64_t lineNumber, bool blankIsZero = false) {
  // The columns are 1-based, so the 160-column wavenumber at columns 4..15 is substr(3, 12).
  const std::string_view text = line.substr(field.first - 1, field.width());
  double value = 0.0;
  if (readFortranNumber(text, layout.dExponents, value)) return value;
  // The blank rule applies only after readFortranNumber has rejected the text; any other rejected
  // text throws with the field's own error.
  if (blankIsZero && trimmedSpaces(text).empty()) return 0.0;
  throw catalogueFieldError(lineNumber, field, text);
}

}  // namespace

CatalogueLine decodeCatalogueLine(const CatalogueLayout& layout, std::string_view line,
                                  std::int64_t lineNumber) {
  // Every field ends within layout.width, so after this check each substr and in() below stays
  // inside the line; a longer line passes.
  if (line.size() < layout.width) {
    throw catalogueLengthError(lineNumber, line.size(), layout, false);
  }
  CatalogueLine decoded;
  // The molecule is read before the isotopologue lookup, which needs it; a non-integer molecule
  // throws before any other field is decoded.
  decoded.molecule = catalogueLineMolecule(layout, line, lineNumber);
  decoded.isotopologueCode = line[layout.isotopologue.first - 1];
  decoded.isotopologue = findIsotopologueByCode(decoded.molecule, decoded.isotopologueCode);
  // Only the 252-column form lets Einstein A, the self half-width and the shift be blank.
  const bool optionalBlank = layout.form == LineListForm::Columns252;
  decoded.wavenumber = catalogueLineWavenumber(layout, line, lineNumber);
  decoded.intensity = numberOf(layout, layout.intensity, line, lineNumber);
  decoded.einsteinA = numberOf(layout, layout.einsteinA, line, lineNumber, optionalBlank);
  decoded.airHalfWidth = numberOf(layout, layout.airHalfWidth, line, lineNumber);
  decoded.selfHalfWidth = numberOf(layout, layout.selfHalfWidth, line, lineNumber, optionalBlank);
  decoded.energy = numberOf(layout, layout.energy, line, lineNumber);
  decoded.nAir = numberOf(layout, layout.nAir, line, lineNumber);
  decoded.shift = numberOf(layout, layout.shift, line, lineNumber, optionalBlank);
  decoded.upperGlobal = trimmedSpaces(layout.upperGlobal.in(line.data()));
  decoded.lowerGlobal = trimmedSpaces(layout.lowerGlobal.in(line.data()));
  decoded.upperLocal = trimmedSpaces(layout.upperLocal.in(line.data()));
  decoded.lowerLocal = trimmedSpaces(layout.lowerLocal.in(line.data()));
  return decoded;
}

double catalogueLineWavenumber(const CatalogueLayout& layout, std::string_view line,
                               std::int64_t lineNumber) {
  return numberOf(layout, layout.wavenumber, line, lineNumber);
}

int catalogueLineMolecule(const CatalogueLayout& layout, std::string_view line,
                          std::int64_t lineNumber) {
  const std::string_view text = layout.molecule.in(line.data());
  int molecule = 0;
  if (!readFortranInteger(text, molecule))
    throw catalogueFieldError(lineNumber, layout.molecule, text);
  return molecule;
}

const IsotopologueEntry* catalogueLineIsotopologue(const CatalogueLayout& layout,
                                                   const char* line) noexcept {
  int molecule = 0;
  // Unlike catalogueLineMolecule, this gives null instead of throwing. The line must reach the
  // isotopologue column, since no length is checked here.
  if (!readFortranInteger(layout.molecule.in(line), molecule)) return nullptr;
  return findIsotopologueByCode(molecule, line[layout.isotopologue.first - 1]);
}

ConversionError catalogueFieldError(std::int64_t lineNumber, const CatalogueField& field,
                                    std::string_view text) {
  const std::string where = "Line " + std::to_string(lineNumber) + ", " + std::string(field.name) +
                            ": '" + escapedText(text) + "' is not a valid ";
  return ConversionError(where +
                         (field.name == "molecule" ? "integer value" : "floating point value"));
}

ConversionError catalogueLengthError(std::int64_t lineNumber, std::size_t characters,
                                     const CatalogueLayout& layout, bool longer) {
  const std::string width = std::to_string(layout.width);
  return ConversionError("Line " + std::to_string(lineNumber) + " has " +
                         (longer ? "more than " + width : std::to_string(characters)) +
                         " characters; lines of the " + width + "-column form have " + width);
}

}  // namespace nelvo
