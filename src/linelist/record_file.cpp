#include "record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "errors.h"

namespace nelvo {

RecordFile::RecordFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) throw FileError::fromErrno(errno);
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd_);
    throw FileError::fromErrno(error);
  }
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
