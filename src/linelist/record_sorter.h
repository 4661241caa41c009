#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output_file.h"

namespace nelvo {

// The memory a RecordSorter takes for its records, unless told otherwise.
inline constexpr std::size_t kSortMemoryBytes = std::size_t{256} << 20;

// Sorts reduced records (record::kLength bytes each) by wavenumber, stably:
// records of equal wavenumber keep the order they were added in. Memory stays
// within the budget given whatever the number of records (apart from a few
// small buffers): records that do not fit are sorted in runs, written to one
// temporary file in the given folder and merged. That file is unlinked as soon
// as it is made, so it leaves nothing behind whatever ends the process (a
// signal while it still has its name removes it through the temporary-file
// registry).
//
// Example:
//   RecordSorter sorter(folder, budget);
//   for (...) sorter.add(record, wavenumber);
//   sorter.writeSorted(output);
class RecordSorter {
 public:
  // folder: where the runs go ("." for the current one). memoryBytes is raised
  // to what a few records need.
  RecordSorter(std::string folder, std::size_t memoryBytes = kSortMemoryBytes);
  ~RecordSorter();
  RecordSorter(const RecordSorter&) = delete;
  RecordSorter& operator=(const RecordSorter&) = delete;

  // Takes a copy of the record at record with its wavenumber. Throws FileError
  // when a run cannot be written.
  void add(const char* record, double wavenumber);

  // Writes every record added, in order, to output; the last call. Throws FileError.
  void writeSorted(OutputFile& output);

  // How many runs went to the temporary file so far.
  std::int64_t runCount() const noexcept { return static_cast<std::int64_t>(runs_.size()); }

 private:
  struct Key {
    double wavenumber;
    std::uint32_t index;  // of the record in the buffer, which keeps equal keys in order
  };
  // A sorted run in the temporary file: entries of kEntryLength bytes.
  struct Run {
    std::int64_t offset;
    std::int64_t entries;
  };

  void sortBuffer();
  void spill();
  void openRunFile();
  // Merges runs (whose entries are in file `from`) into the sink given.
  template <typename Sink>
  void merge(int from, const std::vector<Run>& runs, Sink& sink);

  std::string folder_;
  std::size_t capacity_;  // records the buffer holds
  std::unique_ptr<char[]> records_;
  std::unique_ptr<Key[]> keys_;
  std::size_t size_ = 0;
  int runFile_ = -1;
  int spareFile_ = -1;  // for merge passes when there are too many runs for one
  std::int64_t runFileSize_ = 0;
  std::vector<Run> runs_;
};

}  // namespace nelvo
