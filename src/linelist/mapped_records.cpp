#include "mapped_records.h"

#include <algorithm>

#include "line_record.h"
#include "record_format.h"

namespace nelvo {

namespace {

constexpr auto kRecordLength = static_cast<std::int64_t>(record::kLength);

// The first record k in [0, count) for which isPast(wavenumber of k) holds,
// isPast being false then true along the file's order.
template <typename Past>
std::int64_t firstRecordWhere(const MappedRecords& records, Past isPast) {
  MappedRecords::Buffer buffer;
  std::int64_t low = 0;
  std::int64_t high = records.count();
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (isPast(recordWavenumber(records.record(middle, buffer)))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace

MappedRecords::MappedRecords(const std::string& path)
    : path_(path), file_(path), blocks_(file_, file_.size() / kRecordLength) {}

std::string_view MappedRecords::record(std::int64_t k, Buffer& buffer) const {
  static_assert(sizeof buffer.text == record::kLength);
  visitRecords(k, 1, buffer.run,
               [&](const char* text) { std::copy_n(text, record::kLength, buffer.text); });
  return {buffer.text, record::kLength};
}

std::int64_t firstRecordFrom(const MappedRecords& records, double wavenumber) {
  return firstRecordWhere(records, [wavenumber](double nu) { return nu >= wavenumber; });
}

std::int64_t firstRecordAbove(const MappedRecords& records, double wavenumber) {
  return firstRecordWhere(records, [wavenumber](double nu) { return nu > wavenumber; });
}

}  // namespace nelvo
