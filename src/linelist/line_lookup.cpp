#include "line_lookup.h"

#include <array>
#include <string_view>

#include "errors.h"
#include "record_file.h"
#include "record_format.h"

namespace nelvo {

namespace {

constexpr auto kRecordLength = static_cast<std::int64_t>(record::kLength);

// One whole record k of the file; FileError "Read beyond end of file" when the
// file has shrunk below it.
std::string_view readRecord(const RecordFile& file, std::int64_t k,
                            std::array<char, record::kLength>& buffer) {
  if (file.readAt(k * kRecordLength, buffer.data(), buffer.size()) != buffer.size()) {
    throw FileError::readBeyondEnd();
  }
  return {buffer.data(), buffer.size()};
}

}  // namespace

std::vector<LineRecord> findLineRecords(const std::string& path, double wavenumber, int molecule) {
  const RecordFile file(path);
  const std::int64_t count = file.size() / kRecordLength;
  std::array<char, record::kLength> buffer{};

  // The first record whose wavenumber is not below the one sought.
  std::int64_t low = 0;
  std::int64_t high = count;
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (recordWavenumber(readRecord(file, middle, buffer)) < wavenumber) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }

  std::vector<LineRecord> found;
  for (std::int64_t k = low; k < count; ++k) {
    const std::string_view text = readRecord(file, k, buffer);
    if (recordWavenumber(text) != wavenumber) break;
    if (recordMolecule(text) == molecule) found.push_back(decodeRecord(text));
  }
  return found;
}

}  // namespace nelvo
