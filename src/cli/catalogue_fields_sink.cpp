#include "catalogue_fields_sink.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "csv_rows.h"
#include "linelist/catalogue_line.h"

namespace nelvo::cli {
namespace {

// ",TEXT", in quotes (doubled within) where it holds a comma or a quote.
char* putText(char* out, std::string_view text) noexcept {
  *out++ = ',';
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

// ",FORMULA" of the line's isotopologue, or ",MOLECULE/CODE" when the table has none.
char* putIsotopologue(char* out, const CatalogueLine& line) noexcept {
  if (line.isotopologue != nullptr) return putText(out, line.isotopologue->formula);
  *out++ = ',';
  out = std::to_chars(out, out + 11, line.molecule).ptr;
  *out++ = '/';
  *out++ = line.isotopologueCode;
  return out;
}

}  // namespace

void CatalogueFieldsSink::addPoint(int, double, double) {
  throw std::logic_error("CatalogueFieldsSink takes runs with their records");
}

void CatalogueFieldsSink::addPoints(std::span<const ScanPoint>) {
  throw std::logic_error("CatalogueFieldsSink takes runs with their records");
}

void CatalogueFieldsSink::addRun(std::span<const ScanPoint> points, const char* records) {
  if (output_ == nullptr) return;
  for (const ScanPoint& point : points) {
    const char* const text = records + point.record * lineLength_;
    const CatalogueLine line = decodeCatalogueLine(layout_, {text, layout_.width}, 0);
    char* out = output_->room();
    out = writeShortest(point.x, out);
    out = putMolecule(out, line.molecule);
    out = putIsotopologue(out, line);
    out = putNumber(out, point.y);
    for (const double value : {line.einsteinA, line.airHalfWidth, line.selfHalfWidth, line.energy,
                               line.nAir, line.shift}) {
      out = putNumber(out, value);
    }
    for (const std::string_view quanta :
         {line.upperGlobal, line.lowerGlobal, line.upperLocal, line.lowerLocal}) {
      out = putText(out, quanta);
    }
    *out++ = '\n';
    output_->commit(out);
  }
}

}  // namespace nelvo::cli
