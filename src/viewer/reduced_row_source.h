#pragma once

#include <string>

#include "line_row_source.h"
#include "linelist/mapped_records.h"
#include "linelist/temperature_scaling.h"

namespace nelvo {

// The title of the intensity column: "Intensity at 296 K (cm/molecule)".
std::string intensityTitle(const TemperatureScaling& temperature);

// The rows of a reduced line list: wavenumber, molecule, intensity (at the
// temperature in force), lower-state energy and air half-width. Numbers are
// shown in the line lists' own form (writeFloat) and exported as `nelvo lines
// --quantity all` writes them: the shortest text that reads back the same,
// an intensity scaled to another temperature with seven significant digits.
class ReducedRowSource : public LineRowSource {
 public:
  // Opens path (FileError when it cannot be). Intensities are at temperature.
  ReducedRowSource(const std::string& path, const TemperatureScaling& temperature);

  const std::vector<LineTableColumn>& columns() const override { return columns_; }
  std::string csvHeader() const override;
  LinesInView linesInView(double lower, double upper, const MoleculeSelection& shown,
                          WorkProgress& progress) const override;
  LinesInView sortedBy(const LinesInView& view, int column, SortDirection direction,
                       WorkProgress& progress) const override;
  std::string cellText(std::int64_t record, int column) const override;
  LineRecord line(std::int64_t record) const override;
  double intensityAtTemperature(std::int64_t record) const override;
  std::string csvRow(std::int64_t record) const override;
  std::string readout(std::int64_t record) const override;
  std::int64_t recordOfLine(double wavenumber, int molecule) const override;

  // The columns, in order.
  enum Column { kWavenumber, kMolecule, kIntensity, kEnergy, kAirHalfWidth };

 private:
  // The line of record with its intensity at the temperature.
  LineRecord scaledLine(std::int64_t record) const;

  MappedRecords records_;
  TemperatureScaling temperature_;
  std::vector<LineTableColumn> columns_;
  mutable MappedRecords::Buffer buffer_;
};

}  // namespace nelvo
