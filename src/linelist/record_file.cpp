#include "record_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "errors.h"

namespace nelvo {

namespace {

// File systems whose files are made by the kernel as they are read: their
// sizes say nothing about their content, and reads may never end or block.
bool onPseudoFileSystem(int fd) {
  struct statfs system {};
  if (::fstatfs(fd, &system) != 0) return false;
  switch (static_cast<unsigned long>(system.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
      return true;
    default:
      return false;
  }
}

// A file that reports no content but still gives bytes (or would block) when
// read, with the descriptor still non-blocking.
bool emptyButReadable(int fd, const struct stat& info) {
  if (info.st_size != 0) return false;
  char byte = 0;
  const ssize_t got = ::pread(fd, &byte, 1, 0);
  return got > 0 || (got < 0 && errno == EAGAIN);
}

}  // namespace

RecordFile::RecordFile(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
  if (fd_ < 0) throw FileError::fromErrno(errno);
  struct stat info {};
  const bool known = ::fstat(fd_, &info) == 0;
  const int statError = errno;
  if (!known || !S_ISREG(info.st_mode) || onPseudoFileSystem(fd_) || emptyButReadable(fd_, info)) {
    ::close(fd_);
    if (!known) throw FileError::fromErrno(statError);
    if (S_ISDIR(info.st_mode)) throw FileError::fromErrno(EISDIR);
    throw FileError::notRegularFile(path);
  }
  // Reads of a regular file never block; clearing the flag keeps them plain.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  identity_ = {info.st_dev, info.st_ino};
}

RecordFile::~RecordFile() {
  ::close(fd_);
}

std::int64_t RecordFile::size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw FileError::fromErrno(errno);
  return info.st_size;
}

std::size_t RecordFile::readAt(std::int64_t offset, char* buffer, std::size_t length) const {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(fd_, buffer + done, length - done, offset + done);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError::fromErrno(errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace nelvo
