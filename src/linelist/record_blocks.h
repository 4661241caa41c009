#pragma once

#include <cstdint>
#include <memory>

#include "bus_error_guard.h"
#include "page_array.h"
#include "record_file.h"
#include "record_format.h"

// The whole records of a line list, handed out a run at a time without a copy:
// straight from a read-only mapping of the file when the system maps it, else
// read into the caller's buffer. Several threads may ask for runs at once.
namespace nelvo {

// Whole records of the file in memory, with kRunPadding readable bytes before text.
struct RecordRun {
  const char* text = nullptr;
  std::int64_t records = 0;
};

// A buffer for one thread's runs when the file is not mapped.
class RunBuffer {
 public:
  // Room for capacity records of recordLength bytes.
  char* records(std::int64_t capacity, std::int64_t recordLength);

 private:
  PageArray<char> storage_;
  std::int64_t capacity_ = 0;  // bytes
};

class RecordBlocks {
 public:
  enum class Access {
    Mapped,  // map the file, or read it where the system does not map it
    Read,    // read it
  };

  // Covers the first `records` whole records of file, of recordLength bytes
  // each (a reduced record's by default; a catalogue's line with its line end),
  // as the file is when it was opened: records appended later are never read.
  RecordBlocks(const RecordFile& file, std::int64_t records, Access access = Access::Mapped,
               std::int64_t recordLength = static_cast<std::int64_t>(record::kLength));
  ~RecordBlocks();
  RecordBlocks(const RecordBlocks&) = delete;
  RecordBlocks& operator=(const RecordBlocks&) = delete;

  std::int64_t records() const { return records_; }

  // Records first..first+count-1 (within records()), or the part of them still
  // in the file when it has shrunk since it was opened (a short run, possibly
  // empty). Reads into buffer only when the file is not mapped. Throws
  // FileError when the system reports a read error.
  RecordRun read(std::int64_t first, std::int64_t count, RunBuffer& buffer) const;

  // How many records of run, read by this thread after read() gave it, came
  // whole from the file: fewer than run.records only when the file shrank
  // under a mapped run, whose records past the new end read as zeros. Reads of
  // a mapped run belong within a BusErrorGuard of guarded(). Throws FileError
  // when the file's size cannot be had.
  std::int64_t intactRecords(const RecordRun& run) const;

  // Lets the system take back the memory of the records before `record`, which
  // the caller has done with: their pages leave this process (they stay in the
  // system's file cache), so a scan's memory stays a few runs. Reading them again
  // is still allowed, only slower. Calls come from one thread, in file order.
  void releaseBefore(std::int64_t record);

  // The range whose bus errors (a mapped file truncated under the reader) a
  // reading thread turns into zeros with a BusErrorGuard.
  GuardedRange& guarded() const { return *guarded_; }

 private:
  void map();
  void unmap();

  const RecordFile& file_;
  const std::int64_t records_;
  const std::int64_t recordLength_;
  char* reservation_ = nullptr;  // the mapping and the page of zeros before it
  std::size_t reservationLength_ = 0;
  const char* mapped_ = nullptr;  // record 0, when mapped
  std::unique_ptr<GuardedRange> guarded_;
  std::uintptr_t released_ = 0;  // pages before it were released
};

}  // namespace nelvo
