/*
 * Writes every decoded field of each scanned catalogue line as one CSV row. addRun finds each
 * point's line text through its record index. Single points and runs without records are refused
 * with a logic_error.
 */
#include "catalogue_fields_sink.h"

#include <stdexcept>

#include "linelist/catalogue_csv_row.h"
#include "linelist/catalogue_line.h"

namespace nelvo::cli {

// Each row is written straight into the output's free room, so the longest catalogue row must fit
// in it.
static_assert(kCatalogueRowMaxLength <= BufferedOutput::kRowRoom);

void CatalogueFieldsSink::addPoint(int, double, double) {
  throw std::logic_error("CatalogueFieldsSink takes runs with their records");
}

void CatalogueFieldsSink::addPoints(std::span<const ScanPoint>) {
  throw std::logic_error("CatalogueFieldsSink takes runs with their records");
}

void CatalogueFieldsSink::addRun(std::span<const ScanPoint> points, const char* records) {
  if (output_ == nullptr) return;
  for (const ScanPoint& point : points) {
    // record counts whole lines, so for a line length of 160, record 3 starts 480 bytes into
    // records.
    const char* const text = records + point.record * lineLength_;
    const CatalogueLine line = decodeCatalogueLine(layout_, {text, layout_.width}, 0);
    output_->commit(writeCatalogueRow(output_->room(), line, point.x, point.y));
  }
}

}  // namespace nelvo::cli
