/*
 * Sorts reduced records by wavenumber within a bounded buffer, spilling to temporary files when it
 * fills. add copies each record into records_ and a key of wavenumber and index into keys_. When
 * the buffer is full, spill sorts the keys and appends a run of entries, each a key followed by
 * its record, to an unnamed run file. writeSorted sorts the buffer in place when nothing was
 * spilled. Otherwise it spills the rest and merges the runs, in passes through a spare file while
 * there are too many runs to read at once. Records come out in wavenumber order, and equal
 * wavenumbers keep the order they were added.
 */
#include "record_sorter.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <queue>

#include "errors.h"
#include "record_format.h"
#include "temporary_file_registry.h"
#include "write_all.h"

namespace nelvo {

namespace {

// A record as a run holds it: its wavenumber's 8 bytes, then the record.
constexpr std::size_t kKeyLength = sizeof(double);
// The key is the wavenumber's raw bytes, copied with memcpy both ways, so a run reader gets back
// exactly the double that was written.
constexpr std::size_t kEntryLength = kKeyLength + record::kLength;
// The fewest entries a run's read buffer holds during a merge: fewer runs are
// merged at once (in several passes) rather than read in smaller pieces.
constexpr std::size_t kMinReadEntries = 64;
// Bytes gathered before each write.
constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
// A floor on the buffer: 16 records give 13 entries of room, 6 per run when two runs merge, so
// every reader has room for at least one entry.
constexpr std::size_t kFewestRecords = 16;

// Unlike RecordFile::readAt, a short read is an error here, because runs are only read back where
// they were written.
void readAllAt(int fd, char* data, std::size_t size, std::int64_t offset) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, data, size, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError::fromErrno(errno);
    if (got == 0) throw FileError::readBeyondEnd();
    data += got;
    size -= static_cast<std::size_t>(got);
    offset += got;
  }
}

// A name no other process is likely to pick, for a file that lives a moment.
std::string temporaryName() {
  unsigned char bytes[8] = {};
  // When random bytes cannot be had, the process id fills the first bytes and the rest stay zero;
  // O_EXCL and the retries in unnamedFile handle any clash.
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    const auto pid = static_cast<unsigned>(::getpid());
    std::memcpy(bytes, &pid, sizeof pid);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = ".nelvo-";
  for (const unsigned char byte : bytes) {
    name += kHex[byte >> 4];
    name += kHex[byte & 15];
  }
  return name + ".sort";
}

// A file in folder that has no name: made, registered while it has one, and
// unlinked at once. Returns its descriptor, open for reading and writing.
int unnamedFile(const std::string& folder) {
  const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) throw FileError::fromErrno(errno);
  constexpr int kAttempts = 100;
  for (int attempt = 1;; ++attempt) {
    const std::string name = temporaryName();
    // Registered before the file is created and unregistered only after it is unlinked, so the
    // registry holds the name for as long as it can exist in the folder.
    const int registration = registerTemporaryFile(folderFd, name.c_str());
    const int fd = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const int error = errno;
    // Unlinked at once: the open descriptor keeps the file alive, and its space is freed when the
    // descriptor is closed.
    if (fd >= 0) ::unlinkat(folderFd, name.c_str(), 0);
    unregisterTemporaryFile(registration);
    // Only a clash with an existing name is retried, up to kAttempts names; any other error, or a
    // clash on the last attempt, is thrown.
    if (fd >= 0 || error != EEXIST || attempt == kAttempts) {
      ::close(folderFd);
      if (fd < 0) throw FileError::fromErrno(error);
      return fd;
    }
  }
}

// Gathers bytes into chunks, each handed to a writer when full and at finish().
class ChunkWriter {
 public:
  explicit ChunkWriter(std::function<void(const char*, std::size_t)> write)
      : write_(std::move(write)), chunk_(std::make_unique_for_overwrite<char[]>(kChunkBytes)) {}

  void put(const char* bytes, std::size_t size) {
    // A put that would overflow the chunk flushes the chunk first; every put here is one entry or
    // one record, far below kChunkBytes.
    if (size_ + size > kChunkBytes) finish();
    std::memcpy(chunk_.get() + size_, bytes, size);
    size_ += size;
  }
  void finish() {
    if (size_ > 0) write_(chunk_.get(), size_);
    size_ = 0;
  }

 private:
  std::function<void(const char*, std::size_t)> write_;
  std::unique_ptr<char[]> chunk_;
  std::size_t size_ = 0;
};

// Reads one run's entries in pieces into the room it is given.
class RunReader {
 public:
  RunReader(int fd, std::int64_t offset, std::int64_t entries, char* room, std::size_t roomEntries)
      : fd_(fd), offset_(offset), left_(entries), room_(room), roomEntries_(roomEntries) {
    // Loads the first piece at once, so done() is already true for an empty run.
    refill();
  }

  bool done() const noexcept { return current_ == end_; }
  const char* entry() const noexcept { return current_; }
  double key() const noexcept {
    double key;
    std::memcpy(&key, current_, kKeyLength);
    return key;
  }
  void next() {
    current_ += kEntryLength;
    // A refill after the last entry reads nothing and leaves current_ equal to end_, which is what
    // done() reports.
    if (current_ == end_) refill();
  }

 private:
  void refill() {
    // Example: 1000 entries with room for 300 are read as 300, 300, 300 and then 100.
    const auto entries = static_cast<std::size_t>(
        std::min<std::int64_t>(left_, static_cast<std::int64_t>(roomEntries_)));
    const std::size_t bytes = entries * kEntryLength;
    if (bytes > 0) readAllAt(fd_, room_, bytes, offset_);
    offset_ += static_cast<std::int64_t>(bytes);
    left_ -= static_cast<std::int64_t>(entries);
    current_ = room_;
    end_ = room_ + bytes;
  }

  int fd_;
  std::int64_t offset_;
  std::int64_t left_;
  char* room_;
  std::size_t roomEntries_;
  const char* current_ = nullptr;
  const char* end_ = nullptr;
};

}  // namespace

RecordSorter::RecordSorter(std::string folder, std::size_t memoryBytes)
    : folder_(std::move(folder)),
      capacity_(std::max(kFewestRecords, memoryBytes / (record::kLength + sizeof(Key)))) {
  // Indexes are 32-bit: a buffer holds fewer records than that.
  capacity_ = std::min<std::size_t>(capacity_, std::size_t{1} << 31);
}

RecordSorter::~RecordSorter() {
  // Closing the descriptors frees the unnamed files' space, since no name refers to them any more.
  if (runFile_ >= 0) ::close(runFile_);
  if (spareFile_ >= 0) ::close(spareFile_);
}

void RecordSorter::add(const char* record, double wavenumber) {
  // The buffers are allocated on the first add, so a sorter that is never fed takes no buffer
  // memory.
  if (!records_) {
    records_ = std::make_unique_for_overwrite<char[]>(capacity_ * record::kLength);
    keys_ = std::make_unique_for_overwrite<Key[]>(capacity_);
  }
  // Spilling before the copy leaves room for this record, so size_ stays below capacity_ and the
  // index fits the 32-bit cast.
  if (size_ == capacity_) spill();
  std::memcpy(records_.get() + size_ * record::kLength, record, record::kLength);
  keys_[size_] = {wavenumber, static_cast<std::uint32_t>(size_)};
  ++size_;
}

void RecordSorter::sortBuffer() {
  // Ties on wavenumber go by insertion index, so equal wavenumbers keep the order in which they
  // were added.
  std::sort(keys_.get(), keys_.get() + size_, [](const Key& a, const Key& b) {
    return a.wavenumber < b.wavenumber || (a.wavenumber == b.wavenumber && a.index < b.index);
  });
}

void RecordSorter::openRunFile() {
  if (runFile_ < 0) runFile_ = unnamedFile(folder_);
}

void RecordSorter::spill() {
  sortBuffer();
  openRunFile();
  // Each run starts where the previous one ended; runs_ records its offset and entry count for the
  // merge.
  const std::int64_t start = runFileSize_;
  ChunkWriter out([this](const char* bytes, std::size_t size) {
    writeAllAt(runFile_, bytes, size, runFileSize_);
    runFileSize_ += static_cast<std::int64_t>(size);
  });
  char entry[kEntryLength];
  for (std::size_t i = 0; i < size_; ++i) {
    std::memcpy(entry, &keys_[i].wavenumber, kKeyLength);
    std::memcpy(entry + kKeyLength, records_.get() + keys_[i].index * record::kLength,
                record::kLength);
    out.put(entry, kEntryLength);
  }
  out.finish();
  runs_.push_back({start, static_cast<std::int64_t>(size_)});
  size_ = 0;
}

template <typename Sink>
void RecordSorter::merge(int from, const std::vector<Run>& runs, Sink& sink) {
  // The records_ buffer is split evenly among the runs being merged. Example: 1000 records are
  // 46000 bytes, or 851 entries, which gives 425 per run when two runs merge.
  const std::size_t roomEntries = capacity_ * record::kLength / kEntryLength / runs.size();
  std::vector<RunReader> readers;
  readers.reserve(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    readers.emplace_back(from, runs[i].offset, runs[i].entries,
                         records_.get() + i * roomEntries * kEntryLength, roomEntries);
  }
  // The smallest key first; of equal keys, the earlier run's (the earlier records').
  const auto later = [&readers](std::size_t a, std::size_t b) {
    const double keyA = readers[a].key(), keyB = readers[b].key();
    // priority_queue puts the largest element on top, so this order treats the entry to emit next
    // as the smallest: the lower key, or on a tie the lower run index.
    return keyA > keyB || (keyA == keyB && a > b);
  };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heap(later);
  for (std::size_t i = 0; i < readers.size(); ++i) {
    if (!readers[i].done()) heap.push(i);
  }
  while (!heap.empty()) {
    const std::size_t i = heap.top();
    heap.pop();
    sink(readers[i].entry());
    // next() may refill the piece and overwrite the entry, so the sink must be done with the entry
    // before this call.
    readers[i].next();
    if (!readers[i].done()) heap.push(i);
  }
}

void RecordSorter::writeSorted(OutputFile& output) {
  ChunkWriter out([&output](const char* bytes, std::size_t size) { output.write(bytes, size); });
  // Nothing was spilled, so the keys are sorted and the records written straight from the buffer,
  // without touching a run file.
  if (runs_.empty()) {
    sortBuffer();
    for (std::size_t i = 0; i < size_; ++i) {
      out.put(records_.get() + keys_[i].index * record::kLength, record::kLength);
    }
    out.finish();
    size_ = 0;
    return;
  }
  // Spilling the remainder as the last run keeps its records after all earlier ones when
  // wavenumbers tie.
  if (size_ > 0) spill();
  // The buffer's room serves the runs' reads: each run gets at least kMinReadEntries.
  const std::size_t fanIn =
      std::max<std::size_t>(2, capacity_ * record::kLength / kEntryLength / kMinReadEntries);
  // Each pass merges consecutive groups of fanIn runs into one run each in the spare file, keeping
  // the runs' order, until few enough remain for one final merge.
  while (runs_.size() > fanIn) {
    if (spareFile_ < 0) spareFile_ = unnamedFile(folder_);
    std::int64_t spareSize = 0;
    std::vector<Run> merged;
    for (std::size_t first = 0; first < runs_.size(); first += fanIn) {
      const std::vector<Run> group(
          runs_.begin() + static_cast<std::ptrdiff_t>(first),
          runs_.begin() + static_cast<std::ptrdiff_t>(std::min(runs_.size(), first + fanIn)));
      const std::int64_t start = spareSize;
      ChunkWriter pass([this, &spareSize](const char* bytes, std::size_t size) {
        writeAllAt(spareFile_, bytes, size, spareSize);
        spareSize += static_cast<std::int64_t>(size);
      });
      std::int64_t entries = 0;
      const auto keep = [&](const char* entry) {
        pass.put(entry, kEntryLength);
        ++entries;
      };
      merge(runFile_, group, keep);
      pass.finish();
      merged.push_back({start, entries});
    }
    // The spare file becomes the run file, and the old run file, truncated below, becomes the
    // spare for the next pass.
    std::swap(runFile_, spareFile_);
    runs_ = std::move(merged);
    runFileSize_ = spareSize;
    // The old runs are no longer needed: their room goes back to the file system.
    if (::ftruncate(spareFile_, 0) != 0) throw FileError::fromErrno(errno);
  }
  // The final merge drops each entry's key and writes only its record.
  const auto write = [&out](const char* entry) { out.put(entry + kKeyLength, record::kLength); };
  merge(runFile_, runs_, write);
  out.finish();
  // The run and spare descriptors stay open until the destructor closes them.
  runs_.clear();
}

}  // namespace nelvo
