#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nelvo {

// A file opened read-only for the duration of one operation; closed by the
// destructor on every path. Offsets and sizes are 64-bit.
class RecordFile {
 public:
  // Throws FileError: a missing file is "The specified file was not found", a
  // folder or an unreadable file "File access denied".
  explicit RecordFile(const std::string& path);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // The size in bytes as it is now.
  std::int64_t size() const;

  // Reads up to length bytes at offset; returns how many were read, fewer only
  // at the end of the file. Throws FileError on a read error.
  std::size_t readAt(std::int64_t offset, char* buffer, std::size_t length) const;

  // The open file descriptor, for mapping the file; owned by this object.
  int descriptor() const { return fd_; }

 private:
  int fd_;
};

}  // namespace nelvo
