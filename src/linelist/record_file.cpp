#include "record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "errors.h"

namespace nelvo {

RecordFile::RecordFile(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
  if (fd_ < 0) throw FileError::fromErrno(errno);
  struct stat info {};
  const bool known = ::fstat(fd_, &info) == 0;
  const int statError = errno;
  if (!known || !S_ISREG(info.st_mode)) {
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
