/*
 * Shows a catalogue file's records as rows of the line table, decoding each record only when a
 * row, sort key, export or read-out needs it. Every intensity that is shown, sorted, exported or
 * read out goes through scaledIntensity, so the table, the sort order and the CSV agree at the
 * temperature in force. Filtering and sorting are handed to the shared record helpers, with this
 * class supplying the per-record keys. Most methods decode into the one mutable buffer_, so each
 * copies out the text it needs before the next read.
 */
#include "viewer/catalogue_row_source.h"

#include <algorithm>
#include <cstdint>

#include "linelist/catalogue_csv_row.h"
#include "linelist/number_text.h"
#include "viewer/line_readout.h"
#include "viewer/molecule_label.h"
#include "viewer/reduced_row_source.h"

namespace nelvo {

namespace {

// The isotopologue of line by formula; the molecule by its label when the
// table does not know the isotopologue.
std::string isotopologueText(const CatalogueLine& line) {
  // Copied into a string because the formula and the label are views that do not outlive the call.
  if (line.isotopologue != nullptr) return std::string(line.isotopologue->formula);
  return std::string(moleculeLabel(line.molecule));
}

// A sort key of text: its first six bytes as a number, exact in a double, so
// that texts sort by them (and, ties kept in file order, then by wavenumber).
double textKey(std::string_view text) {
  // Six bytes pack into 48 bits, below a double's 53-bit mantissa, so no two keys collapse. Texts
  // shorter than six bytes are padded with 0, so "ab" sorts before "abc". "A" alone gives 0x41
  // shifted left by 40.
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    key = key << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0U);
  }
  return static_cast<double>(key);
}

// The isotopologue's place in sort order: by molecule, then by the table's
// number of the isotopologue (unknown ones first).
double isotopologueKey(const CatalogueLine& line) {
  // Molecule 2 with isotopologue 3 gives 2003, and an unknown isotopologue gives 2000, ahead of
  // every known one. Molecules stay apart while isotopologue numbers stay below 1000.
  return line.molecule * 1000.0 + (line.isotopologue != nullptr ? line.isotopologue->number : 0);
}

}  // namespace

// columns_ lists the columns in the order of the Column enum, which cellText and sortedBy switch
// on. The intensity title is fixed here from the temperature passed in.
CatalogueRowSource::CatalogueRowSource(const std::string& path, const LineListShape& shape,
                                       const TemperatureScaling& temperature)
    : records_(path, shape),
      layout_(catalogueLayout(shape.form)),
      temperature_(temperature),
      columns_{{"Wavenumber (cm-1)", ColumnKind::Wavenumber},
               {"Molecule", ColumnKind::Molecule},
               {intensityTitle(temperature), ColumnKind::Number},
               {"E\" (cm-1)", ColumnKind::Number},
               {"Air half-width (cm-1/atm)", ColumnKind::Number},
               {"Upper global quanta", ColumnKind::Text},
               {"Lower global quanta", ColumnKind::Text},
               {"Upper local quanta", ColumnKind::Text},
               {"Lower local quanta", ColumnKind::Text}} {}

// The catalogue export's header, naming the same fields that csvRow writes for each line.
std::string CatalogueRowSource::csvHeader() const {
  return std::string(kCatalogueFieldsHeader);
}

LinesInView CatalogueRowSource::linesInView(double lower, double upper,
                                            const MoleculeSelection& shown,
                                            WorkProgress& progress) const {
  const LinesInView span = recordsBetween(records_, lower, upper);
  // With every molecule ticked, the span is already the answer, and the pass over every record in
  // it is skipped.
  const bool all = std::all_of(shown.begin(), shown.end(), [](bool molecule) { return molecule; });
  if (all) return span;
  return recordsOfMolecules(records_, span, shown, progress);
}

LinesInView CatalogueRowSource::sortedBy(const LinesInView& view, int column,
                                         SortDirection direction, WorkProgress& progress) const {
  // Decodes the record text it is handed, not buffer_, with k + 1 as the line number that
  // decodeCatalogueLine takes.
  const auto key = [this, column](std::string_view record, std::int64_t k) -> double {
    const CatalogueLine line = decodeCatalogueLine(layout_, record, k + 1);
    switch (column) {
      case kWavenumber:
        return line.wavenumber;
      case kIntensity:
        // Sorted by the scaled value, so the order matches the intensities shown in the column.
        return scaledIntensity(line);
      case kEnergy:
        return line.energy;
      case kAirHalfWidth:
        return line.airHalfWidth;
      case kIsotopologue:
        return isotopologueKey(line);
      case kUpperGlobal:
        return textKey(line.upperGlobal);
      case kLowerGlobal:
        return textKey(line.lowerGlobal);
      case kUpperLocal:
        return textKey(line.upperLocal);
      // Covers kLowerLocal, and any column number not named above.
      default:
        return textKey(line.lowerLocal);
    }
  };
  return sortedRows(records_, view, key, direction, progress);
}

CatalogueLine CatalogueRowSource::decoded(std::int64_t k) const {
  // The quanta of the result are views into buffer_ and stay valid only until the next read.
  return decodeCatalogueLine(layout_, records_.record(k, buffer_), k + 1);
}

double CatalogueRowSource::scaledIntensity(const CatalogueLine& line) const {
  return line.intensity * catalogueTemperatureFactor(line, temperature_);
}

LineRecord CatalogueRowSource::line(std::int64_t record) const {
  const CatalogueLine read = decoded(record);
  // Carries the intensity as read from the file; intensityAtTemperature gives the scaled one.
  return {read.molecule, read.wavenumber, read.intensity, read.energy, read.airHalfWidth};
}

double CatalogueRowSource::intensityAtTemperature(std::int64_t record) const {
  return scaledIntensity(decoded(record));
}

std::string CatalogueRowSource::cellText(std::int64_t record, int column) const {
  const CatalogueLine read = decoded(record);
  switch (column) {
    case kWavenumber:
      return writeFloat(read.wavenumber);
    case kIsotopologue:
      return isotopologueText(read);
    case kIntensity:
      return writeFloat(scaledIntensity(read));
    case kEnergy:
      return writeFloat(read.energy);
    case kAirHalfWidth:
      return writeFloat(read.airHalfWidth);
    case kUpperGlobal:
      // The quanta are copied out of buffer_ here, before a later read can overwrite them.
      return std::string(read.upperGlobal);
    case kLowerGlobal:
      return std::string(read.lowerGlobal);
    case kUpperLocal:
      return std::string(read.upperLocal);
    default:
      return std::string(read.lowerLocal);
  }
}

std::string CatalogueRowSource::csvRow(std::int64_t record) const {
  const CatalogueLine read = decoded(record);
  // writeCatalogueRow fills the stack buffer and returns the end of what it wrote. The scaled
  // intensity is passed apart from the line, so the export carries the value at the temperature in
  // force.
  char row[kCatalogueRowMaxLength];
  char* const end = writeCatalogueRow(row, read, read.wavenumber, scaledIntensity(read));
  return std::string(row, end);
}

std::string CatalogueRowSource::readout(std::int64_t record) const {
  return catalogueLineDescription(decoded(record), temperature_);
}

std::int64_t CatalogueRowSource::recordOfLine(double wavenumber, int molecule) const {
  // Starts at the first record whose wavenumber is not below the one sought, and walks only the
  // run with exactly that wavenumber. It reads just the wavenumber and molecule fields, not a full
  // decode, and returns -1 when no record matches.
  for (std::int64_t k = firstRecordFrom(records_, wavenumber); k < records_.count(); ++k) {
    const std::string_view text = records_.record(k, buffer_);
    if (records_.wavenumberOf(text, k) != wavenumber) break;
    if (records_.moleculeOf(text, k) == molecule) return k;
  }
  return -1;
}

}  // namespace nelvo
