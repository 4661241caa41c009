#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace nelvo {

// Which file an open descriptor or a path names: equal identities are the same
// file, whatever names lead to it (hard links, symlinks, "./").
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A regular file opened read-only for the duration of one operation; closed by
// the destructor on every path. Offsets and sizes are 64-bit.
class RecordFile {
 public:
  // Opens without blocking (a FIFO with no writer, a device) and checks what was
  // opened before anything is read. Throws FileError: a missing file is "The
  // specified file was not found", a folder or an unreadable file "File access
  // denied", anything else that is not a regular file (FIFO, pipe, device,
  // socket) "'PATH' is not a regular file", and so is a file on a pseudo file
  // system (proc, sys, ...) or one whose size is 0 but which gives bytes.
  explicit RecordFile(const std::string& path);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // The size in bytes as it is now.
  std::int64_t size() const;

  // The file's device and inode.
  FileIdentity identity() const noexcept { return identity_; }

  // Reads up to length bytes at offset; returns how many were read, fewer only
  // at the end of the file. Throws FileError on a read error.
  std::size_t readAt(std::int64_t offset, char* buffer, std::size_t length) const;

  // The open file descriptor, for mapping the file; owned by this object.
  int descriptor() const { return fd_; }

 private:
  int fd_;
  FileIdentity identity_;
};

}  // namespace nelvo
