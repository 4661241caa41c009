#pragma once

#include <span>
#include <string_view>

#include "buffered_output.h"
#include "linelist/line_scan.h"
#include "order_notice.h"

namespace nelvo::cli {

// Takes the lines of a scan of intensities, unscaled, for `--quantity all`:
// each line's every field as decodeRecord reads it, as a CSV row
// "wavenumber,molecule,intensity,energy,air_half_width" into output (the
// intensity being the scan's, at its temperature, when scaledIntensities), or, with
// no output, only checked (for --count). The scan has read the wavenumber,
// molecule and intensity, failing at the first that is not a number; a line
// whose energy or air half-width is not a number fails with ConversionError
// here, the lines before it taken.
//
// The rows of a run are written on the thread that scanned it, while its
// records are in that processor's cache (prepareRun); a run holding a line
// that fails is delivered row by row instead, up to that line.
class AllFieldsSink : public OrderTellingSink {
 public:
  AllFieldsSink(BufferedOutput* output, bool scaledIntensities)
      : output_(output), scaledIntensities_(scaledIntensities) {}

  // The records are needed: the scan always hands them with the points.
  void addPoint(int molecule, double x, double y) override;
  void addPoints(std::span<const ScanPoint> points) override;
  void addRun(std::span<const ScanPoint> points, const char* records) override;
  bool prepareRun(std::span<const ScanPoint> points, const char* records,
                  PreparedRun& rows) const override;
  void addPreparedRun(std::span<const ScanPoint> points, const char* records,
                      std::string_view rows) override;

 private:
  BufferedOutput* output_;
  bool scaledIntensities_;
};

}  // namespace nelvo::cli
