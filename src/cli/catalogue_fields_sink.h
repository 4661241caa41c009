#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "buffered_output.h"
#include "linelist/catalogue_csv_row.h"
#include "linelist/catalogue_layout.h"
#include "linelist/line_list_form.h"
#include "linelist/line_scan.h"
#include "order_notice.h"

namespace nelvo::cli {

// Takes the lines of a scan of intensities of a catalogue of the given shape,
// unscaled, for `--quantity all`: each line's every field as
// decodeCatalogueLine reads it, as a CSV row under kCatalogueFieldsHeader
// (writeCatalogueRow) into output (the intensity being the scan's, at its temperature), the
// isotopologue as its formula and the quanta trimmed; or, with no output,
// nothing. The scan is to check every field (ScanRequest::readsEveryField), so
// that a line whose field is not a number fails the scan with its number.
class CatalogueFieldsSink : public OrderTellingSink {
 public:
  CatalogueFieldsSink(BufferedOutput* output, const LineListShape& shape)
      : output_(output), layout_(catalogueLayout(shape.form)), lineLength_(shape.lineLength) {}

  // The records are needed: the scan always hands them with the points.
  void addPoint(int molecule, double x, double y) override;
  void addPoints(std::span<const ScanPoint> points) override;
  void addRun(std::span<const ScanPoint> points, const char* records) override;

 private:
  BufferedOutput* output_;
  const CatalogueLayout& layout_;
  std::int64_t lineLength_;
};

}  // namespace nelvo::cli
