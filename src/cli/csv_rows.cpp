/*
 * Builds the rows of nelvo lines at a caller-given buffer, each function returning the end of what
 * it wrote. A number is copied from the record's own text when writeFieldShortest can reproduce
 * it, and otherwise written from the double.
 */
#include "csv_rows.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "field_shortest.h"
#include "linelist/isotopologues.h"
#include "linelist/molecule.h"
#include "linelist/record_format.h"

namespace nelvo::cli {

char* writeFieldNumber(char* out, const char* record, RecordField field, double value) noexcept {
  // The field's text is used only when reading kFieldReadLength bytes from the field's start stays
  // inside the record; otherwise the result is nullptr and the double is used.
  char* const end = field.first + kFieldReadLength <= record::kLength
                        ? writeFieldShortest(record + field.first, field.length, out)
                        : nullptr;
  // A nullptr from writeFieldShortest, which it returns for text it cannot reproduce, falls back
  // to the double's shortest form.
  return end != nullptr ? end : writeShortest(value, out);
}

char* writeRecordRow(char* out, const ScanPoint& point, const char* record,
                     RecordField valueField) noexcept {
  out = writeFieldNumber(out, record, kWavenumberField, point.x);
  out = putMolecule(out, point.molecule);
  *out++ = ',';
  out = writeFieldNumber(out, record, valueField, point.y);
  *out++ = '\n';
  return out;
}

char* writeAllFieldsRow(char* out, const LineRecord& line, const char* record,
                        bool scaledIntensity) noexcept {
  out = writeFieldNumber(out, record, kWavenumberField, line.wavenumber);
  out = putMolecule(out, line.molecule);
  *out++ = ',';
  // A scaled intensity no longer matches the record's text, so it is written from the number.
  out = scaledIntensity ? writeSevenDigits(line.intensity, out)
                        : writeFieldNumber(out, record, kIntensityField, line.intensity);
  for (const auto& [field, value] :
       {std::pair{kEnergyField, line.energy}, std::pair{kAirHalfWidthField, line.airHalfWidth}}) {
    *out++ = ',';
    out = writeFieldNumber(out, record, field, value);
  }
  *out++ = '\n';
  return out;
}

char* writeScaledRow(char* out, const ScanPoint& point, const char* record) noexcept {
  // Without a record, the wavenumber is written from the point's x, as writePointRow writes it.
  out = record != nullptr ? writeFieldNumber(out, record, kWavenumberField, point.x)
                          : writeShortest(point.x, out);
  out = putMolecule(out, point.molecule);
  *out++ = ',';
  out = writeSevenDigits(point.y, out);
  *out++ = '\n';
  return out;
}

char* writePointRow(char* out, const ScanPoint& point) noexcept {
  out = writeShortest(point.x, out);
  out = putMolecule(out, point.molecule);
  out = putNumber(out, point.y);
  *out++ = '\n';
  return out;
}

}  // namespace nelvo::cli
