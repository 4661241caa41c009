/*
 * Names, creates and reaps partial files: createPartialFile takes a random name, registers it,
 * creates the file exclusively and locks it, retrying on clashes; removeStalePartialFiles deletes
 * matching regular files whose lock it can take and whose name still names the opened file.
 */
#include "partial_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string_view>

#include "temporary_file_registry.h"

namespace nelvo {

namespace {

constexpr std::string_view kPrefix = ".nelvo-";
constexpr std::string_view kSuffix = ".partial";
constexpr std::size_t kTagLength = 6;

bool isPartialFileName(std::string_view name) {
  // Only names of exactly prefix, six characters and suffix match: 7 + 6 + 8 = 21 bytes.
  if (name.size() != kPrefix.size() + kTagLength + kSuffix.size()) return false;
  return name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

}  // namespace

std::string newPartialFileName() {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kTagLength];
  // A short or failed getrandom falls back to std::random_device for all six bytes.
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    std::random_device device;
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(device());
  }
  std::string name(kPrefix);
  // Each byte picks one of 62 characters by remainder; sizeof counts the terminating zero, hence
  // the minus one.
  for (const unsigned char byte : bytes) name += kAlphabet[byte % (sizeof kAlphabet - 1)];
  name += kSuffix;
  return name;
}

PartialFile createPartialFile(int folderFd, int mode) {
  constexpr int kAttempts = 100;
  for (int attempt = 1;; ++attempt) {
    PartialFile file{newPartialFileName()};
    file.registration = registerTemporaryFile(folderFd, file.name.c_str());
    file.fd = ::openat(folderFd, file.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                       static_cast<mode_t>(mode));
    int error = errno;
    if (file.fd >= 0) {
      struct stat info {};
      // A zero link count after the lock means the file was unlinked meanwhile, so it is treated
      // as a name clash.
      if (::flock(file.fd, LOCK_EX) == 0 && ::fstat(file.fd, &info) == 0 && info.st_nlink > 0) {
        return file;
      }
      // Another run took it for stale between its creation and the lock: a new one.
      ::close(file.fd);
      file.fd = -1;
      error = EEXIST;
    }
    unregisterTemporaryFile(file.registration);
    // Only EEXIST retries, up to 100 attempts; any other error, or the last clash, returns an
    // empty PartialFile with errno set.
    if (error != EEXIST || attempt == kAttempts) {
      errno = error;
      return {};
    }
  }
}

void removeStalePartialFiles(int folderFd) noexcept {
  const int listing = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* folder = ::fdopendir(listing);
  if (folder == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(folder)) {
    if (!isPartialFileName(entry->d_name)) continue;
    // O_NOFOLLOW skips symlinks, and O_NONBLOCK keeps a FIFO of that name from blocking the open.
    const int fd = ::openat(folderFd, entry->d_name,
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    // Unheld, and still the file of that name: nobody writes it any more.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(folder);
}

}  // namespace nelvo
