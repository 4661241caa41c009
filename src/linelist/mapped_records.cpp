/*
 * Reads single records of a line list by number and finds records by wavenumber with a binary
 * search. The constructor maps the file's whole records. When a catalogue's last line lacks its
 * line end, the constructor reads that line into lastLine_. record() copies one record out through
 * visitRecords, and wavenumberOf and moleculeOf parse it by the file's form.
 */
#include "mapped_records.h"

#include <algorithm>

#include "catalogue_line.h"
#include "line_record.h"
#include "record_format.h"

namespace nelvo {

namespace {

// The first record k in [0, count) for which isPast(wavenumber of k) holds,
// isPast being false then true along the file's order.
template <typename Past>
std::int64_t firstRecordWhere(const MappedRecords& records, Past isPast) {
  MappedRecords::Buffer buffer;
  std::int64_t low = 0;
  std::int64_t high = records.count();
  while (low < high) {
    // Written this way so that low + high cannot overflow.
    const std::int64_t middle = low + (high - low) / 2;
    if (isPast(records.wavenumberOf(records.record(middle, buffer), middle))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  // Equals count() when no record satisfies isPast.
  return low;
}

}  // namespace

MappedRecords::MappedRecords(const std::string& path, const LineListShape& shape)
    : path_(path),
      shape_(shape),
      file_(path),
      blocks_(file_, file_.size() / shape.lineLength, RecordBlocks::Access::Mapped,
              shape.lineLength) {
  // When linesIn counts no more lines than the whole records, there is no partial last line to
  // keep.
  if (shape.linesIn(file_.size()) == blocks_.records()) return;
  const std::int64_t start = blocks_.records() * shape.lineLength;
  lastLine_.assign(static_cast<std::size_t>(file_.size() - start), ' ');
  if (file_.readAt(start, lastLine_.data(), lastLine_.size()) != lastLine_.size()) {
    throw FileError::readBeyondEnd();
  }
  // Pads the partial line with '\r' up to lineLength - 1 bytes, then adds '\n', so it has a full
  // record's length: with lineLength 162 and 160 bytes read, one '\r' is added, then '\n'.
  lastLine_.resize(static_cast<std::size_t>(shape.lineLength - 1), '\r');
  lastLine_ += '\n';
}

double MappedRecords::wavenumberOf(std::string_view record, std::int64_t k) const {
  if (!shape_.isCatalogue()) return recordWavenumber(record);
  // The catalogue parsers take the 1-based line number, k + 1.
  return catalogueLineWavenumber(catalogueLayout(shape_.form), record, k + 1);
}

int MappedRecords::moleculeOf(std::string_view record, std::int64_t k) const {
  if (!shape_.isCatalogue()) return recordMolecule(record);
  return catalogueLineMolecule(catalogueLayout(shape_.form), record, k + 1);
}

std::string_view MappedRecords::record(std::int64_t k, Buffer& buffer) const {
  const auto length = static_cast<std::size_t>(recordLength());
  visitRecords(k, 1, buffer.run, [&](const char* text) { std::copy_n(text, length, buffer.text); });
  return {buffer.text, length};
}

std::int64_t firstRecordFrom(const MappedRecords& records, double wavenumber) {
  return firstRecordWhere(records, [wavenumber](double nu) { return nu >= wavenumber; });
}

std::int64_t firstRecordAbove(const MappedRecords& records, double wavenumber) {
  return firstRecordWhere(records, [wavenumber](double nu) { return nu > wavenumber; });
}

}  // namespace nelvo
