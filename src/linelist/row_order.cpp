#include "row_order.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "processors.h"
#include "record_format.h"

namespace nelvo {

namespace {

constexpr auto kRecordLength = static_cast<std::int64_t>(record::kLength);
// Rows keyed between two looks at the cancel flag, and the most records one
// read spans (the rows of a view of some molecules lie apart).
constexpr std::int64_t kBlockRows = 1 << 14;
constexpr std::int64_t kMostRunRecords = 1 << 16;

// A row's key and record; the key of a descending sort is negated, so that
// both directions sort ascending and ties fall back on the record number.
struct KeyedRow {
  double key;
  std::uint32_t record;
  friend bool operator<(const KeyedRow& a, const KeyedRow& b) {
    return a.key < b.key || (a.key == b.key && a.record < b.record);
  }
};

// Keys rows [begin, end) of view into out[begin..end), then sorts them.
void keyAndSort(const MappedRecords& records, const LinesInView& view, const RecordKey& key,
                double sign, std::int64_t begin, std::int64_t end, KeyedRow* out,
                WorkProgress& progress) {
  RunBuffer buffer;
  std::int64_t row = begin;
  while (row < end) {
    if (progress.cancel) throw Cancelled{};
    const std::int64_t first = view.recordAt(row);
    std::int64_t last = row;  // the last row of this run
    const std::int64_t blockEnd = std::min(end, row + kBlockRows);
    while (last + 1 < blockEnd && view.recordAt(last + 1) - first < kMostRunRecords) ++last;
    const std::int64_t count = view.recordAt(last) - first + 1;
    records.visitRecords(first, count, buffer, [&](const char* text) {
      for (std::int64_t r = row; r <= last; ++r) {
        const std::int64_t record = view.recordAt(r);
        const std::string_view line(text + (record - first) * kRecordLength, record::kLength);
        out[r] = {sign * key(line), static_cast<std::uint32_t>(record)};
      }
    });
    progress.done += last - row + 1;
    row = last + 1;
  }
  std::sort(out + begin, out + end);
  progress.done += end - begin;
}

}  // namespace

LinesInView sortedRows(const MappedRecords& records, const LinesInView& view, const RecordKey& key,
                       SortDirection direction, WorkProgress& progress) {
  const std::int64_t rows = view.size();
  progress.total = 2 * rows;
  const double sign = direction == SortDirection::Descending ? -1.0 : 1.0;
  std::vector<KeyedRow> keyed(static_cast<std::size_t>(rows));
  const std::int64_t half = severalProcessors() ? rows / 2 : rows;

  // A failure on either thread stops the other, which then ends with Cancelled;
  // the failure is what the sort throws.
  std::exception_ptr failures[2];
  const auto sortPart = [&](int part, std::int64_t begin, std::int64_t end) {
    try {
      keyAndSort(records, view, key, sign, begin, end, keyed.data(), progress);
    } catch (const Cancelled&) {
    } catch (...) {
      failures[part] = std::current_exception();
      progress.cancel = true;
    }
  };
  std::thread helper;
  if (half < rows) helper = std::thread(sortPart, 1, half, rows);
  sortPart(0, 0, half);
  if (helper.joinable()) helper.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  if (progress.cancel) throw Cancelled{};

  std::inplace_merge(keyed.begin(), keyed.begin() + half, keyed.end());
  std::vector<std::uint32_t> sorted(static_cast<std::size_t>(rows));
  std::transform(keyed.begin(), keyed.end(), sorted.begin(),
                 [](const KeyedRow& row) { return row.record; });
  return LinesInView::listed(std::move(sorted), false);
}

}  // namespace nelvo
