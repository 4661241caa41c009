#include "csv_rows.h"

#include <algorithm>
#include <string_view>

#include "field_shortest.h"
#include "linelist/molecule.h"
#include "linelist/record_format.h"

namespace nelvo::cli {

char* putNumber(char* out, double value) noexcept {
  *out++ = ',';
  return writeShortest(value, out);
}

char* putMolecule(char* out, int molecule) noexcept {
  *out++ = ',';
  const std::string_view name = moleculeName(molecule);
  return std::copy(name.begin(), name.end(), out);
}

char* writeRecordRow(char* out, const ScanPoint& point, const char* record,
                     RecordField valueField) noexcept {
  constexpr RecordField kWavenumber{record::kWavenumberFirst - 1,
                                    record::kWavenumberLast - record::kWavenumberFirst + 1};
  static_assert(kWavenumber.first + kFieldReadLength <= record::kLength);
  auto fromField = [&](RecordField field, char* at) {
    return field.first + kFieldReadLength <= record::kLength
               ? writeFieldShortest(record + field.first, field.length, at)
               : nullptr;
  };
  char* end = fromField(kWavenumber, out);
  out = end != nullptr ? end : writeShortest(point.x, out);
  out = putMolecule(out, point.molecule);
  *out++ = ',';
  end = fromField(valueField, out);
  out = end != nullptr ? end : writeShortest(point.y, out);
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
