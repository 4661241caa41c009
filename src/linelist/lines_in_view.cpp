/*
 * Builds the index of a view's rows and finds a row by its record. A span keeps only its first
 * record and count, while a listed view keeps record numbers and says whether they rise.
 * recordsBetween turns two binary searches into a span. recordsOfMolecules walks a span block by
 * block and keeps each record whose molecule is shown, counting progress and checking for a cancel
 * between blocks.
 */
#include "lines_in_view.h"

#include <algorithm>
#include <string_view>

#include "line_record.h"

namespace nelvo {

namespace {

// 65536 records per block: a cancel is noticed and progress moves at least once per block.
constexpr std::int64_t kBlockRecords = 1 << 16;

}  // namespace

LinesInView LinesInView::span(std::int64_t first, std::int64_t count) {
  LinesInView view;
  view.first_ = first;
  // A count below zero becomes no rows, as when lower > upper puts first past end.
  view.count_ = std::max<std::int64_t>(count, 0);
  return view;
}

LinesInView LinesInView::listed(std::vector<std::uint32_t> records, bool ascending) {
  LinesInView view;
  view.listed_ = true;
  view.ascending_ = ascending;
  view.records_ = std::move(records);
  return view;
}

std::int64_t LinesInView::rowOf(std::int64_t record) const {
  // For a span with first_ 10 and count_ 5, record 12 is row 2 and record 15 gives -1.
  if (!listed_) return record >= first_ && record < first_ + count_ ? record - first_ : -1;
  if (ascending_) {
    // lower_bound needs the rows ascending, which ascending_ promises.
    const auto at = std::lower_bound(records_.begin(), records_.end(), record);
    return at != records_.end() && *at == record ? at - records_.begin() : -1;
  }
  const auto at = std::find(records_.begin(), records_.end(), record);
  return at != records_.end() ? at - records_.begin() : -1;
}

LinesInView recordsBetween(const MappedRecords& records, double lower, double upper) {
  const std::int64_t first = firstRecordFrom(records, lower);
  const std::int64_t end = firstRecordAbove(records, upper);
  return LinesInView::span(first, end - first);
}

LinesInView recordsOfMolecules(const MappedRecords& records, const LinesInView& span,
                               const MoleculeSelection& shown, WorkProgress& progress) {
  std::vector<std::uint32_t> listed;
  RunBuffer buffer;
  // Records are read as consecutive from the span's first, first + done + k.
  const std::int64_t first = span.size() > 0 ? span.recordAt(0) : 0;
  progress.total = span.size();
  for (std::int64_t done = 0; done < span.size(); done += kBlockRecords) {
    if (progress.cancel) throw Cancelled{};
    const std::int64_t count = std::min(kBlockRecords, span.size() - done);
    // The callback receives the block's text, one record every recordLength bytes.
    records.visitRecords(first + done, count, buffer, [&](const char* text) {
      for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t record = first + done + k;
        const int molecule =
            records.moleculeOf(std::string_view(text + k * records.recordLength(),
                                                static_cast<std::size_t>(records.recordLength())),
                               record);
        // Numbers outside 1..kMaxMoleculeNumber are skipped before indexing shown, which would
        // otherwise go out of range.
        if (molecule >= 1 && molecule <= kMaxMoleculeNumber && shown[molecule - 1]) {
          listed.push_back(static_cast<std::uint32_t>(record));
        }
      }
    });
    progress.done += count;
  }
  // Records are appended in rising order, so the list is marked ascending and rowOf can bisect it.
  return LinesInView::listed(std::move(listed), true);
}

}  // namespace nelvo
