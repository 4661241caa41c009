#include "row_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <exception>
#include <thread>
#include <vector>

#include "processors.h"

namespace nelvo {

namespace {

// Rows keyed between two looks at the cancel flag, and the most records one
// read spans (the rows of a view of some molecules lie apart).
constexpr std::int64_t kBlockRows = 1 << 14;
constexpr std::int64_t kMostRunRecords = 1 << 16;

// A row's key and record. The key is the column's value as an unsigned
// number of the same order (negated first for a descending sort), so that
// both directions sort ascending, by the key's bytes; ties fall back on the
// record number.
struct KeyedRow {
  std::uint64_t key;
  std::uint32_t record;
  friend bool operator<(const KeyedRow& a, const KeyedRow& b) {
    return a.key < b.key || (a.key == b.key && a.record < b.record);
  }
};

// value's bits, flipped so that unsigned order is the order of the values;
// -0 counts as 0.
std::uint64_t orderedBits(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value + 0.0);
  return bits & (std::uint64_t{1} << 63) ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Sorts rows, which come in record order, by key: a least-significant-byte
// radix sort, which keeps the record order of equal keys and costs a few
// passes over the rows instead of a comparison sort's log2(n); a byte that
// all keys share takes no pass.
void sortByKey(KeyedRow* rows, std::int64_t count, WorkProgress& progress) {
  if (count < 2) return;
  constexpr int kBytes = 8;
  std::vector<std::array<std::int64_t, 256>> counts(kBytes);
  for (auto& bytes : counts) bytes.fill(0);
  for (std::int64_t i = 0; i < count; ++i) {
    for (int b = 0; b < kBytes; ++b) ++counts[b][(rows[i].key >> (8 * b)) & 0xff];
  }
  std::vector<KeyedRow> scratch(static_cast<std::size_t>(count));
  KeyedRow* from = rows;
  KeyedRow* to = scratch.data();
  for (int b = 0; b < kBytes; ++b) {
    if (counts[b][(from[0].key >> (8 * b)) & 0xff] == count) continue;
    if (progress.cancel) throw Cancelled{};
    std::array<std::int64_t, 256> next{};
    std::int64_t sum = 0;
    for (int digit = 0; digit < 256; ++digit) {
      next[digit] = sum;
      sum += counts[b][digit];
    }
    for (std::int64_t i = 0; i < count; ++i) to[next[(from[i].key >> (8 * b)) & 0xff]++] = from[i];
    std::swap(from, to);
  }
  if (from != rows) std::copy(from, from + count, rows);
}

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
        const std::string_view line(text + (record - first) * records.recordLength(),
                                    static_cast<std::size_t>(records.recordLength()));
        out[r] = {orderedBits(sign * key(line, record)), static_cast<std::uint32_t>(record)};
      }
    });
    progress.done += last - row + 1;
    row = last + 1;
  }
  sortByKey(out + begin, end - begin, progress);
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

  // The halves merged straight into the records: no second buffer of keyed rows.
  std::vector<std::uint32_t> sorted(static_cast<std::size_t>(rows));
  const KeyedRow* a = keyed.data();
  const KeyedRow* const aEnd = a + half;
  const KeyedRow* b = aEnd;
  const KeyedRow* const bEnd = keyed.data() + rows;
  std::uint32_t* out = sorted.data();
  while (a != aEnd && b != bEnd) *out++ = (*b < *a ? b++ : a++)->record;
  for (; a != aEnd; ++a) *out++ = a->record;
  for (; b != bEnd; ++b) *out++ = b->record;
  return LinesInView::listed(std::move(sorted), false);
}

}  // namespace nelvo
