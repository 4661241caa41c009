#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "mapped_records.h"
#include "molecule.h"

// The index of the lines a view shows: which records of a line list make its
// rows, in row order. A view of every molecule in a wavenumber range is a span
// of consecutive records, held as two numbers whatever its size; a view of
// some molecules, or one sorted by a column, lists its record numbers (4 bytes
// a row; the reduced form has fewer than 2^31 / 46 records).
namespace nelvo {

class LinesInView {
 public:
  LinesInView() = default;  // no rows
  // Records first..first+count-1, in file order.
  static LinesInView span(std::int64_t first, std::int64_t count);
  // The records listed, in that order; ascending says they are in file order.
  static LinesInView listed(std::vector<std::uint32_t> records, bool ascending);

  std::int64_t size() const {
    return listed_ ? static_cast<std::int64_t>(records_.size()) : count_;
  }
  std::int64_t recordAt(std::int64_t row) const { return listed_ ? records_[row] : first_ + row; }
  // The rows are in file order, that is in ascending wavenumber.
  bool inFileOrder() const { return ascending_; }
  // The row showing record, or -1 when none does: at once for a span, by a
  // binary search in file order, else by going through the rows.
  std::int64_t rowOf(std::int64_t record) const;

 private:
  std::int64_t first_ = 0;
  std::int64_t count_ = 0;
  bool listed_ = false;
  bool ascending_ = true;
  std::vector<std::uint32_t> records_;
};

// Counts work done and carries a cancel request between a worker and the
// thread that watches it. The worker adds to done as it goes and stops, with
// Cancelled, at its next check after cancel is set.
struct WorkProgress {
  std::atomic<std::int64_t> done = 0;
  std::atomic<std::int64_t> total = 0;
  std::atomic<bool> cancel = false;
};
struct Cancelled {};

// The records of the ascending list with lower <= wavenumber <= upper, found
// by two binary searches. Throws FileError and ConversionError of the records
// read on the way.
LinesInView recordsBetween(const MappedRecords& records, double lower, double upper);

// The records of span (in file order) whose molecule is shown, in file order;
// a molecule number outside 1..kMaxMoleculeNumber is left out, as a scan leaves it.
// Reads every record's molecule in blocks, adding to progress.done and
// throwing Cancelled once progress.cancel is set. Throws ConversionError at a
// molecule that is not a number, FileError where the file no longer holds a
// record.
LinesInView recordsOfMolecules(const MappedRecords& records, const LinesInView& span,
                               const MoleculeSelection& shown, WorkProgress& progress);

}  // namespace nelvo
