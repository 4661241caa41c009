#include "in_place_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "errors.h"
#include "temporary_file_registry.h"
#include "write_all.h"

namespace nelvo {

namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 20;

// Makes sure the file can hold size bytes without touching its first oldSize
// bytes. Returns true when zeros were appended to do so.
bool reserve(int fd, std::int64_t oldSize, std::int64_t size, char* zeros) {
  if (size == 0) return false;
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return false;
  if (errno != EOPNOTSUPP && errno != ENOSYS) throw FileError::fromErrno(errno);
  if (size <= oldSize) return false;
  std::fill_n(zeros, kCopyBlock, '\0');
  try {
    for (std::int64_t at = oldSize; at < size;) {
      const auto length = static_cast<std::size_t>(std::min<std::int64_t>(kCopyBlock, size - at));
      writeAllAt(fd, zeros, length, at);
      at += static_cast<std::int64_t>(length);
    }
  } catch (...) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd, oldSize);
    throw;
  }
  return true;
}

}  // namespace

void rewriteInPlace(int targetFd, int stagedFd, std::int64_t size) {
  struct stat info {};
  if (::fstat(targetFd, &info) != 0) throw FileError::fromErrno(errno);
  const std::int64_t oldSize = info.st_size;
  const auto block = std::make_unique_for_overwrite<char[]>(kCopyBlock);

  const EndingSignalsHeldBack heldBack;
  const bool appended = reserve(targetFd, oldSize, size, block.get());
  // Read the staged copy's first block before the first overwrite, so that a
  // copy that cannot be read back fails with the old content whole.
  for (std::int64_t at = 0; at < size;) {
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(kCopyBlock, size - at));
    const ssize_t got = ::pread(stagedFd, block.get(), wanted, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const int error = got < 0 ? errno : EIO;
      if (at == 0 && appended) {
        [[maybe_unused]] const int ignored = ::ftruncate(targetFd, oldSize);
      }
      throw FileError::fromErrno(error);
    }
    writeAllAt(targetFd, block.get(), static_cast<std::size_t>(got), at);
    at += got;
  }
  if (::ftruncate(targetFd, size) != 0) throw FileError::fromErrno(errno);
  if (::fsync(targetFd) != 0) throw FileError::fromErrno(errno);
}

}  // namespace nelvo
