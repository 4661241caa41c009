/*
 * Gives the file-based readers an anonymous in-memory file: the memfd's /proc/self/fd path lets
 * them open it by name. replaceFrom is the one writer behind assign and truncate. It cuts the file
 * at the offset, then writes the new bytes there; failures throw std::system_error with errno.
 */
#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace nelvo::fuzz {

namespace {

[[noreturn]] void throwSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

MemoryFile::MemoryFile() : fd_(::memfd_create("nelvo-fuzz", MFD_CLOEXEC)) {
  if (fd_ < 0) throwSystemError("memfd_create");
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
  ::close(fd_);
}

void MemoryFile::replaceFrom(std::size_t offset, const std::uint8_t* data, std::size_t size) {
  // Truncating first drops the old tail, and pads with zeros when the file was shorter than
  // offset.
  if (::ftruncate(fd_, static_cast<off_t>(offset)) != 0) throwSystemError("ftruncate");
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written =
        ::pwrite(fd_, data + done, size - done, static_cast<off_t>(offset + done));
    if (written < 0) {
      // An interrupted write retries the same remaining bytes.
      if (errno == EINTR) continue;
      throwSystemError("pwrite");
    }
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace nelvo::fuzz
