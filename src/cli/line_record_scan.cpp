/*
 * Reads the record file in blocks of fixed-length records and checks each record's wavenumber and
 * molecule against the request. Only the records it takes are decoded and handed over. Records
 * come in file order, so the first record above the upper bound ends the scan; a short read ends
 * it with an error after the lines already delivered.
 */
#include "line_record_scan.h"

#include <algorithm>
#include <memory>

#include "linelist/errors.h"
#include "linelist/record_file.h"
#include "linelist/record_format.h"

namespace nelvo::cli {

namespace {

constexpr auto kRecordLength = static_cast<std::int64_t>(record::kLength);
constexpr std::int64_t kBlockRecords = 16384;

}  // namespace

std::int64_t scanLineRecords(
    const std::string& path, const ScanRequest& request,
    const std::function<void(const LineRecord& line, const char* record)>& deliver) {
  const RecordFile file(path);
  // Bytes past the last whole record are never read, since the division truncates.
  const std::int64_t records = file.size() / kRecordLength;
  const auto block = std::make_unique_for_overwrite<char[]>(kBlockRecords * kRecordLength);
  std::int64_t delivered = 0;
  // One buffer is reused for every block, so a record's text is readable only during its deliver
  // call.
  for (std::int64_t first = 0; first < records; first += kBlockRecords) {
    const std::int64_t wanted = std::min(kBlockRecords, records - first);
    const std::size_t bytes = file.readAt(first * kRecordLength, block.get(),
                                          static_cast<std::size_t>(wanted * kRecordLength));
    const std::int64_t whole = static_cast<std::int64_t>(bytes) / kRecordLength;
    for (std::int64_t i = 0; i < whole; ++i) {
      const std::string_view text(block.get() + i * kRecordLength, record::kLength);
      const double nu = recordWavenumber(text);
      if (nu > request.upper) return delivered;
      if (nu < request.lower) continue;
      const int molecule = recordMolecule(text);
      // Molecule numbers count from 1, so molecule m is entry m - 1 of ticked.
      if (molecule < 1 || molecule > kMoleculeCount || !request.ticked[molecule - 1]) continue;
      deliver(decodeRecord(text), text.data());
      ++delivered;
    }
    // The file was cut short while it was read.
    if (whole < wanted) throw FileError::readBeyondEnd();
  }
  return delivered;
}

}  // namespace nelvo::cli
