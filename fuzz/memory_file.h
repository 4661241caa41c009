#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nelvo::fuzz {

// An anonymous in-memory file reachable by a path (/proc/self/fd/N), so the
// file-based readers run on fuzz inputs without touching the disk.
class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the whole content with size bytes at data.
  void assign(const std::uint8_t* data, std::size_t size) { replaceFrom(0, data, size); }

  // Keeps the first offset bytes (zeros where the file was shorter) and
  // replaces everything after them with size bytes at data.
  void replaceFrom(std::size_t offset, const std::uint8_t* data, std::size_t size);

  // Keeps the first size bytes: what a truncation of the file does.
  void truncate(std::size_t size) { replaceFrom(size, nullptr, 0); }

  const std::string& path() const noexcept { return path_; }

 private:
  int fd_;
  std::string path_;
};

}  // namespace nelvo::fuzz
