/*
 * Loops pwrite until every byte is written, moving data, size and offset on by each partial write,
 * retrying on EINTR and throwing FileError on any other error.
 */
#include "write_all.h"

#include <unistd.h>

#include <cerrno>

#include "errors.h"

namespace nelvo {

void writeAllAt(int fd, const char* data, std::size_t size, std::int64_t offset) {
  while (size > 0) {
    const ssize_t written = ::pwrite(fd, data, size, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError::fromErrno(errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
}

}  // namespace nelvo
