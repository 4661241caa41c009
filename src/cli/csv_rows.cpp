#include "csv_rows.h"

#include <algorithm>
#include <string_view>

#include "linelist/molecule.h"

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

char* writePointRow(char* out, const ScanPoint& point) noexcept {
  out = writeShortest(point.x, out);
  out = putMolecule(out, point.molecule);
  out = putNumber(out, point.y);
  *out++ = '\n';
  return out;
}

}  // namespace nelvo::cli
