/*
 * Builds CSV rows of a catalogue line by chaining writers. Each writer puts a comma and its text
 * at out and returns the new end, which becomes the next writer's out. The wavenumber, written
 * first, is the only field without a leading comma.
 */
#include "catalogue_csv_row.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "isotopologues.h"
#include "molecule.h"
#include "shortest_double.h"

namespace nelvo {

namespace {

// ",FORMULA" of the line's isotopologue, or ",MOLECULE/CODE" when the table has none.
char* putIsotopologue(char* out, const CatalogueLine& line) noexcept {
  // The formula goes through putText, so a comma or quote in it gets quoted like any other text
  // field.
  if (line.isotopologue != nullptr) return putText(out, line.isotopologue->formula);
  *out++ = ',';
  // Eleven bytes hold any int: up to ten digits and a sign.
  out = std::to_chars(out, out + 11, line.molecule).ptr;
  *out++ = '/';
  *out++ = line.isotopologueCode;
  return out;
}

}  // namespace

char* putNumber(char* out, double value) noexcept {
  *out++ = ',';
  return writeShortest(value, out);
}

char* putMolecule(char* out, int molecule) noexcept {
  *out++ = ',';
  // Numbers within kMoleculeCount take moleculeName; larger ones try moleculeNameOf, and only an
  // unnamed number is written as digits.
  if (molecule >= 1 && molecule <= kMoleculeCount) {
    const std::string_view name = moleculeName(molecule);
    return std::copy(name.begin(), name.end(), out);
  }
  // Molecules beyond the three by the table's names, or by number.
  if (const std::optional<std::string_view> name = moleculeNameOf(molecule)) {
    return std::copy(name->begin(), name->end(), out);
  }
  return std::to_chars(out, out + 11, molecule).ptr;
}

char* putText(char* out, std::string_view text) noexcept {
  *out++ = ',';
  // Text with a comma or quote is wrapped in quotes, with each quote doubled: a"b,c becomes
  // ,"a""b,c".
  if (text.find_first_of(",\"") == std::string_view::npos) {
    return std::copy(text.begin(), text.end(), out);
  }
  *out++ = '"';
  for (const char c : text) {
    if (c == '"') *out++ = '"';
    *out++ = c;
  }
  *out++ = '"';
  return out;
}

char* writeCatalogueRow(char* out, const CatalogueLine& line, double wavenumber,
                        double intensity) noexcept {
  out = writeShortest(wavenumber, out);
  out = putMolecule(out, line.molecule);
  out = putIsotopologue(out, line);
  out = putNumber(out, intensity);
  // This order matches kCatalogueFieldsHeader from einstein_a to shift; reordering either one
  // misplaces columns.
  for (const double value : {line.einsteinA, line.airHalfWidth, line.selfHalfWidth, line.energy,
                             line.nAir, line.shift}) {
    out = putNumber(out, value);
  }
  for (const std::string_view quanta :
       {line.upperGlobal, line.lowerGlobal, line.upperLocal, line.lowerLocal}) {
    out = putText(out, quanta);
  }
  *out++ = '\n';
  return out;
}

}  // namespace nelvo
