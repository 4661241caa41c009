#include "line_list.h"

#include <array>

#include "errors.h"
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

}  // namespace

void readRange(const std::string& path, LineListRange& range) {
  RecordFile file(path);
  range.countLines = file.size() / static_cast<std::int64_t>(record::kLength);

  // A short read is accepted: the bytes not read stay zero and trim away.
  std::array<char, record::kLength> buffer{};
  file.readAt(0, buffer.data(), buffer.size());
  range.nu1 = recordWavenumber(buffer);

  if (range.countLines < 1) throw FileError::seekBeforeStart();
  file.readAt((range.countLines - 1) * static_cast<std::int64_t>(record::kLength), buffer.data(),
              buffer.size());
  range.nu2 = recordWavenumber(buffer);
}

}  // namespace nelvo
