#include "viewer/reduced_row_source.h"

#include <charconv>

#include "linelist/molecule.h"
#include "linelist/number_text.h"
#include "linelist/shortest_double.h"
#include "viewer/line_readout.h"

namespace nelvo {

namespace {

bool knownMolecule(int molecule) {
  return molecule >= 1 && molecule <= kMoleculeCount;
}

std::string moleculeText(int molecule) {
  return knownMolecule(molecule) ? std::string(moleculeName(molecule)) : std::to_string(molecule);
}

// The shortest text that reads back to value, as the tool's CSV writes it.
void appendShortest(std::string& out, double value) {
  char text[kShortestDoubleMaxLength];
  out.append(text, writeShortest(value, text));
}

// An intensity scaled to a temperature as the tool's CSV writes it: seven
// significant digits in scientific form (printf's "%.6e" in the C locale),
// all that the list's four digits and the partition sums' 1E-4 mean.
void appendSevenDigits(std::string& out, double value) {
  char text[32];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 6);
  out.append(text, written.ptr);
}

// The intensity of line at temperature, as the scans scale it.
double scaledIntensity(const LineRecord& line, const TemperatureScaling& temperature) {
  if (!temperature.scales() || !knownMolecule(line.molecule)) return line.intensity;
  return line.intensity * temperature.factor(line.molecule, line.energy, line.wavenumber);
}

}  // namespace

std::string intensityTitle(const TemperatureScaling& temperature) {
  return "Intensity at " + writeFloat(temperature.kelvin) + " K (cm/molecule)";
}

ReducedRowSource::ReducedRowSource(const std::string& path, const TemperatureScaling& temperature)
    : records_(path),
      temperature_(temperature),
      columns_{{"Wavenumber (cm-1)", ColumnKind::Wavenumber},
               {"Molecule", ColumnKind::Molecule},
               {intensityTitle(temperature), ColumnKind::Number},
               {"E\" (cm-1)", ColumnKind::Number},
               {"Air half-width (cm-1/atm)", ColumnKind::Number}} {}

std::string ReducedRowSource::csvHeader() const {
  return "wavenumber,molecule,intensity,energy,air_half_width\n";
}

LinesInView ReducedRowSource::linesInView(double lower, double upper,
                                          const MoleculeSelection& shown,
                                          WorkProgress& progress) const {
  const LinesInView span = recordsBetween(records_, lower, upper);
  // A reduced list holds H2O, CO2 and O3 only (the converter writes no other
  // molecule): with the three shown, so is every line of the span, and the
  // view needs no record read beyond the search for its ends.
  bool all = true;
  for (int molecule = 1; molecule <= kMoleculeCount; ++molecule) all = all && shown[molecule - 1];
  if (all) return span;
  return recordsOfMolecules(records_, span, shown, progress);
}

LinesInView ReducedRowSource::sortedBy(const LinesInView& view, int column, SortDirection direction,
                                       WorkProgress& progress) const {
  // A reduced record's field errors name no line.
  const auto field = [](double (*read)(std::string_view)) -> RecordKey {
    return [read](std::string_view record, std::int64_t) { return read(record); };
  };
  RecordKey key;
  switch (column) {
    case kWavenumber:
      key = field(recordWavenumber);
      break;
    case kMolecule:
      key = [](std::string_view record, std::int64_t) {
        return static_cast<double>(recordMolecule(record));
      };
      break;
    case kIntensity:
      if (temperature_.scales()) {
        key = [this](std::string_view record, std::int64_t) {
          return scaledIntensity(decodeRecord(record), temperature_);
        };
      } else {
        key = field(recordIntensity);
      }
      break;
    case kEnergy:
      key = field(recordEnergy);
      break;
    default:
      key = field(recordAirHalfWidth);
      break;
  }
  return sortedRows(records_, view, key, direction, progress);
}

LineRecord ReducedRowSource::line(std::int64_t record) const {
  return decodeRecord(records_.record(record, buffer_));
}

double ReducedRowSource::intensityAtTemperature(std::int64_t record) const {
  return scaledLine(record).intensity;
}

LineRecord ReducedRowSource::scaledLine(std::int64_t record) const {
  LineRecord read = line(record);
  read.intensity = scaledIntensity(read, temperature_);
  return read;
}

std::string ReducedRowSource::cellText(std::int64_t record, int column) const {
  const std::string_view text = records_.record(record, buffer_);
  switch (column) {
    case kWavenumber:
      return writeFloat(recordWavenumber(text));
    case kMolecule:
      return moleculeText(recordMolecule(text));
    case kIntensity:
      return writeFloat(temperature_.scales() ? scaledLine(record).intensity
                                              : recordIntensity(text));
    case kEnergy:
      return writeFloat(recordEnergy(text));
    default:
      return writeFloat(recordAirHalfWidth(text));
  }
}

std::string ReducedRowSource::csvRow(std::int64_t record) const {
  const LineRecord read = scaledLine(record);
  std::string row;
  appendShortest(row, read.wavenumber);
  row += ',' + moleculeText(read.molecule) + ',';
  if (temperature_.scales()) {
    appendSevenDigits(row, read.intensity);
  } else {
    appendShortest(row, read.intensity);
  }
  row += ',';
  appendShortest(row, read.energy);
  row += ',';
  appendShortest(row, read.airHalfWidth);
  row += '\n';
  return row;
}

std::string ReducedRowSource::readout(std::int64_t record) const {
  return lineDescription(line(record), temperature_);
}

std::int64_t ReducedRowSource::recordOfLine(double wavenumber, int molecule) const {
  for (std::int64_t k = firstRecordFrom(records_, wavenumber); k < records_.count(); ++k) {
    const std::string_view text = records_.record(k, buffer_);
    if (recordWavenumber(text) != wavenumber) break;
    if (recordMolecule(text) == molecule) return k;
  }
  return -1;
}

}  // namespace nelvo
