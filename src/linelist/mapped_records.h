#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bus_error_guard.h"
#include "errors.h"
#include "line_list_form.h"
#include "record_blocks.h"
#include "record_file.h"

namespace nelvo {

// A line list kept open for reading single records by number, in any order,
// for as long as the object lives: the records (a reduced list's 46 bytes, or
// a catalogue's lines with their line ends) come straight from a read-only
// mapping of the file (or are read where the system does not map it); nothing
// is copied ahead. The record count is fixed at opening.
class MappedRecords {
 public:
  // The most bytes of a record: a 252-column line with CR LF.
  static constexpr std::int64_t kMostRecordLength = 254;

  // Opens path as RecordFile does and covers its whole records of shape's
  // form (a reduced list by default), and a catalogue's last line when only
  // its line end is missing (LineListShape::linesIn). Throws FileError.
  explicit MappedRecords(const std::string& path, const LineListShape& shape = {});
  MappedRecords(const MappedRecords&) = delete;
  MappedRecords& operator=(const MappedRecords&) = delete;

  const std::string& path() const { return path_; }
  std::int64_t count() const { return blocks_.records() + (lastLine_.empty() ? 0 : 1); }
  const LineListShape& shape() const { return shape_; }
  // The bytes of a record, its line end included.
  std::int64_t recordLength() const { return shape_.lineLength; }

  // The wavenumber and the molecule of record, record number k: the fields of
  // the file's form. Throw ConversionError where the field is not a number.
  double wavenumberOf(std::string_view record, std::int64_t k) const;
  int moleculeOf(std::string_view record, std::int64_t k) const;

  // The recordLength() bytes of record k (0 <= k < count()), copied into buffer, which
  // the view returned points into. A record the file no longer holds (it
  // shrank since it was opened) is FileError "Read beyond end of file", not a
  // bus error. Safe on several threads, each with its own buffer.
  struct Buffer {
    RunBuffer run;
    char text[kMostRecordLength];
  };
  std::string_view record(std::int64_t k, Buffer& buffer) const;

  // Calls visit(text) with the records first..first+count-1 (within count())
  // laid out one after another at text, readable during the call. A part of
  // them the file no longer holds is FileError "Read beyond end of file",
  // also when visit threw on the zeros such a part reads as. Safe on several
  // threads, each with its own buffer.
  template <typename Visit>
  void visitRecords(std::int64_t first, std::int64_t count, RunBuffer& buffer,
                    Visit&& visit) const {
    if (first + count > blocks_.records() && !lastLine_.empty()) {
      visitWithLastLine(first, count, buffer, visit);
    } else {
      visitMapped(first, count, buffer, visit);
    }
  }

 private:
  template <typename Visit>
  void visitMapped(std::int64_t first, std::int64_t count, RunBuffer& buffer, Visit&& visit) const {
    const BusErrorGuard guard(blocks_.guarded());
    const RecordRun run = blocks_.read(first, count, buffer);
    if (run.records != count) throw FileError::readBeyondEnd();
    try {
      visit(run.text);
    } catch (...) {
      if (blocks_.intactRecords(run) != count) throw FileError::readBeyondEnd();
      throw;
    }
    if (blocks_.intactRecords(run) != count) throw FileError::readBeyondEnd();
  }

  // visitRecords() of a span that ends with lastLine_, which the mapping does
  // not hold: the span is copied out, lastLine_ after it. Only the file's last
  // block of records takes this way.
  template <typename Visit>
  void visitWithLastLine(std::int64_t first, std::int64_t count, RunBuffer& buffer,
                         Visit& visit) const {
    std::string span;
    if (count > 1) {
      visitMapped(first, count - 1, buffer, [&](const char* text) {
        span.assign(text, static_cast<std::size_t>((count - 1) * recordLength()));
      });
    }
    span += lastLine_;
    visit(span.data());
  }

  std::string path_;
  LineListShape shape_;
  RecordFile file_;
  RecordBlocks blocks_;
  // A catalogue's last line when the file ends without its line end, read at
  // opening with its line end added; empty otherwise.
  std::string lastLine_;
};

// The first record whose wavenumber is not below wavenumber (count() when
// none), by a binary search over the file's ascending order: about
// log2(count()) records are read. Throws FileError and ConversionError of the
// records read on the way.
std::int64_t firstRecordFrom(const MappedRecords& records, double wavenumber);

// The first record whose wavenumber is above wavenumber (count() when none).
std::int64_t firstRecordAbove(const MappedRecords& records, double wavenumber);

}  // namespace nelvo
