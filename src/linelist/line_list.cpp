#include "line_list.h"

#include <array>

#include "catalogue_scan.h"
#include "errors.h"
#include "line_list_form.h"
#include "molecule_census.h"
#include "number_text.h"
#include "record_file.h"
#include "record_format.h"

namespace nelvo {

namespace {

// The wavenumber of one record's buffer: positions 1-12, trimmed.
double recordWavenumber(const std::array<char, record::kLength>& buffer) {
  const std::string_view text(buffer.data(), buffer.size());
  return readFloat(trimmed(positions(text, record::kWavenumberFirst, record::kWavenumberLast)));
}

// With the first record's wavenumber (nuLow, record low) above the last one's
// (record high), some record lies below the one before it: bisection keeps a
// pair whose wavenumbers descend until the two are neighbours, in about log2(n)
// reads. Returns the earlier one's line number (from 1), or 0 when a record on
// the way does not read.
std::int64_t descentBetween(const RecordFile& file, std::int64_t low, double nuLow,
                            std::int64_t high) {
  std::array<char, record::kLength> buffer{};
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    buffer.fill(0);
    file.readAt(middle * static_cast<std::int64_t>(record::kLength), buffer.data(), buffer.size());
    double nu = 0.0;
    const std::string_view text(buffer.data(), buffer.size());
    if (!tryReadFloat(trimmed(positions(text, record::kWavenumberFirst, record::kWavenumberLast)),
                      nu)) {
      return 0;
    }
    if (nu < nuLow) {
      high = middle;
    } else {
      low = middle;
      nuLow = nu;
    }
  }
  return low + 1;
}

// readRange on a file opened as shape.
void readOpenedRange(const RecordFile& file, const LineListShape& shape, LineListRange& range) {
  if (shape.isCatalogue()) {
    readCatalogueRange(file, shape, range);
    return;
  }
  range.countLines = file.size() / static_cast<std::int64_t>(record::kLength);

  // A short read is accepted: the bytes not read stay zero and trim away.
  std::array<char, record::kLength> buffer{};
  file.readAt(0, buffer.data(), buffer.size());
  range.nu1 = recordWavenumber(buffer);

  if (range.countLines < 1) throw FileError::seekBeforeStart();
  file.readAt((range.countLines - 1) * static_cast<std::int64_t>(record::kLength), buffer.data(),
              buffer.size());
  range.nu2 = recordWavenumber(buffer);
  if (range.nu1 > range.nu2)
    range.outOfOrderAfter = descentBetween(file, 0, range.nu1, range.countLines - 1);
}

}  // namespace

void readRange(const std::string& path, LineListRange& range, std::optional<LineListForm> form) {
  const RecordFile file(path);
  readOpenedRange(file, lineListShapeOf(file, path, form), range);
}

std::optional<std::vector<int>> readRangeAndMolecules(const std::string& path, LineListRange& range,
                                                      std::optional<LineListForm> form) {
  const RecordFile file(path);
  const LineListShape shape = lineListShapeOf(file, path, form);
  readOpenedRange(file, shape, range);
  if (!shape.isCatalogue()) return std::nullopt;
  MoleculesMet met;
  MoleculeCensusSink sink(met);
  scanCatalogue(file, shape, moleculeCensusRequest(), sink);
  return met.list();
}

std::string outOfOrderNotice(std::int64_t afterLine) {
  return "Lines are not in wavenumber order after line " + std::to_string(afterLine) +
         ": a plot may miss lines.";
}

}  // namespace nelvo
