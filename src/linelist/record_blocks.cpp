#include "record_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "errors.h"
#include "record_format.h"
#include "scan_records.h"

namespace nelvo {

namespace {

// More than the system maps around a faulting page (64 KiB by default).
constexpr std::uintptr_t kFaultAround = std::uintptr_t{256} << 10;

// The size of a huge page. The records are mapped at a multiple of it and the
// mapping asks for huge pages: a file the system caches in pieces of that size
// (as it does a file read in from storage) is then mapped 2 MiB per fault, not
// 64 KiB, and its reads miss the processor's address cache far less often.
// Memory is released in whole pieces of it, so that a huge page in use is
// never split.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::size_t pageSize() {
  static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

char* RunBuffer::records(std::int64_t capacity, std::int64_t recordLength) {
  const std::int64_t bytes = capacity * recordLength;
  if (bytes > capacity_) {
    storage_ = makePageArray<char>(kRunPadding + static_cast<std::size_t>(bytes));
    std::fill_n(storage_.get(), kRunPadding, ' ');
    capacity_ = bytes;
  }
  return storage_.get() + kRunPadding;
}

RecordBlocks::RecordBlocks(const RecordFile& file, std::int64_t records, Access access,
                           std::int64_t recordLength)
    : file_(file), records_(records), recordLength_(recordLength) {
  if (records_ > 0 && access == Access::Mapped) map();
  if (guarded_ == nullptr) guarded_ = std::make_unique<GuardedRange>(nullptr, nullptr);
}

RecordBlocks::~RecordBlocks() {
  unmap();
}

// One reservation: at least a page of zeros, then the records mapped from the
// file at a multiple of kHugePage, so that the readers' loads before record 0
// stay inside readable memory. A system that does not map the file leaves the
// records to read().
void RecordBlocks::map() {
  const std::size_t length = static_cast<std::size_t>(records_ * recordLength_);
  reservationLength_ = pageSize() + kHugePage + length;
  void* reservation =
      mmap(nullptr, reservationLength_, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (reservation == MAP_FAILED) return;
  reservation_ = static_cast<char*>(reservation);
  const auto first = reinterpret_cast<std::uintptr_t>(reservation_) + pageSize();
  auto* const at = reinterpret_cast<char*>((first + kHugePage - 1) & ~(kHugePage - 1));
  void* records = mmap(at, length, PROT_READ, MAP_SHARED | MAP_FIXED, file_.descriptor(), 0);
  if (records == MAP_FAILED) {
    unmap();
    return;
  }
  mapped_ = static_cast<const char*>(records);
  // Read ahead generously and drop pages behind: the scan reads the file once,
  // in order. Huge pages where the system has them for files; without them the
  // advice fails and changes nothing.
  madvise(records, length, MADV_SEQUENTIAL);
  madvise(records, length, MADV_HUGEPAGE);
  guarded_ = std::make_unique<GuardedRange>(mapped_, mapped_ + length);
}

void RecordBlocks::unmap() {
  if (reservation_ != nullptr) munmap(reservation_, reservationLength_);
  reservation_ = nullptr;
  mapped_ = nullptr;
}

RecordRun RecordBlocks::read(std::int64_t first, std::int64_t count, RunBuffer& buffer) const {
  if (mapped_ == nullptr) {
    char* const text = buffer.records(count, recordLength_);
    const std::size_t bytes =
        file_.readAt(first * recordLength_, text, static_cast<std::size_t>(count * recordLength_));
    return {text, static_cast<std::int64_t>(bytes) / recordLength_};
  }
  // Pages past the file's end fault when touched: keep to what the file holds now.
  const std::int64_t present =
      std::clamp<std::int64_t>(file_.size() / recordLength_ - first, 0, count);
  const char* const text = mapped_ + first * recordLength_;
  const std::int64_t ahead = std::min(count, records_ - first - count);
  if (ahead > 0 && count > 1) {
    // Starts reading the next run from storage while this one is scanned,
    // unless its first page is in memory already (a file read recently is
    // wholly there, and asking for each of its pages again costs time). A
    // single record is a look-up (a table's cell, a binary search's step),
    // whose next read is elsewhere: nothing is asked ahead of it.
    const auto next = reinterpret_cast<std::uintptr_t>(text + count * recordLength_);
    const std::uintptr_t start = next & ~(pageSize() - 1);
    const std::uintptr_t end = next + static_cast<std::uintptr_t>(ahead * recordLength_);
    unsigned char resident = 0;
    if (mincore(reinterpret_cast<void*>(start), 1, &resident) != 0 || (resident & 1) == 0) {
      madvise(reinterpret_cast<void*>(start), end - start, MADV_WILLNEED);
    }
  }
  return {text, present};
}

void RecordBlocks::releaseBefore(std::int64_t record) {
  if (mapped_ == nullptr) return;
  // Never past the records: the memory after the mapping is someone else's.
  record = std::min(record, records_);
  const auto start = reinterpret_cast<std::uintptr_t>(mapped_);
  const std::uintptr_t end =
      (start + static_cast<std::uintptr_t>(record * recordLength_)) & ~(kHugePage - 1);
  // A fault maps its neighbours too, also pages released before: go back a little.
  const std::uintptr_t from = std::max(start, released_ - std::min(released_, kFaultAround));
  if (from < end) madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
  released_ = std::max(released_, end);
}

std::int64_t RecordBlocks::intactRecords(const RecordRun& run) const {
  if (mapped_ == nullptr) return run.records;
  // Past the file's end as it is now, a mapping reads zeros (the rest of the
  // last page) or faults (the pages after it).
  const std::int64_t first = (run.text - mapped_) / recordLength_;
  std::int64_t intact =
      std::clamp<std::int64_t>(file_.size() / recordLength_ - first, 0, run.records);
  const char* const fault = guarded_->firstFault();
  if (fault != nullptr && fault < run.text + intact * recordLength_) {
    intact = std::max<std::int64_t>(0, (fault - run.text) / recordLength_);
  }
  return intact;
}

}  // namespace nelvo
