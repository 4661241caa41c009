#pragma once

#include <string>

#include "line_row_source.h"
#include "linelist/catalogue_line.h"
#include "linelist/mapped_records.h"
#include "linelist/temperature_scaling.h"

namespace nelvo {

// The rows of a catalogue (160- or 252-column form): wavenumber, the
// isotopologue's formula, intensity (at the temperature in force, scaled with
// the line's own isotopologue as its read-out is), lower-state energy, air
// half-width, then the assignment: upper and lower global and local quanta,
// trimmed, which find searches as text. Numbers are shown in the line lists'
// own form (writeFloat); an export has every field of each line, as `nelvo
// lines --quantity all` writes it on a catalogue.
class CatalogueRowSource : public LineRowSource {
 public:
  // Opens path, a catalogue of shape's form (FileError when it cannot be).
  CatalogueRowSource(const std::string& path, const LineListShape& shape,
                     const TemperatureScaling& temperature);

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
  enum Column {
    kWavenumber,
    kIsotopologue,
    kIntensity,
    kEnergy,
    kAirHalfWidth,
    kUpperGlobal,
    kLowerGlobal,
    kUpperLocal,
    kLowerLocal,
  };

 private:
  // Every field of record k, read from the file into buffer_; its quanta
  // point into buffer_ until the next read.
  CatalogueLine decoded(std::int64_t k) const;
  // The intensity of line at the temperature in force.
  double scaledIntensity(const CatalogueLine& line) const;

  MappedRecords records_;
  const CatalogueLayout& layout_;
  TemperatureScaling temperature_;
  std::vector<LineTableColumn> columns_;
  mutable MappedRecords::Buffer buffer_;
};

}  // namespace nelvo
