#include "output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "errors.h"
#include "in_place_rewrite.h"
#include "partial_files.h"
#include "temporary_file_registry.h"

namespace nelvo {

namespace {

// Links followed before giving up, as the system does.
constexpr int kMaxLinks = 40;

// The path a chain of symlinks at path leads to (path itself when it is no
// link); the last component need not exist. Folders on the way are left as
// they are: the file is renamed within its folder, whatever that folder's name.
std::string followLinks(std::string path) {
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    if (hops == kMaxLinks) throw FileError::fromErrno(ELOOP);
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) throw FileError::fromErrno(errno);
    if (static_cast<std::size_t>(length) == link.size()) continue;  // grew meanwhile: again
    link.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path = link.starts_with('/') || slash == std::string::npos ? link
                                                               : path.substr(0, slash + 1) + link;
  }
}

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError::fromErrno(errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// True for the errors of a file system (or kernel) that makes no unnamed files.
bool noUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Whether a new file in the folder open as folderFd may take the place of the
// existing target: the folder lets the caller add and remove names, and is not
// a sticky folder that keeps another user's file from being replaced.
bool mayReplace(int folderFd, const struct stat& target) {
  if (::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) != 0) return false;
  struct stat folder {};
  if (::fstat(folderFd, &folder) != 0) return false;
  const uid_t user = ::geteuid();
  return (folder.st_mode & S_ISVTX) == 0 || user == 0 || target.st_uid == user ||
         folder.st_uid == user;
}

// A file with no name in the temporary folder, for reading and writing.
int openStagingFile() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || folder[0] != '/') folder = "/tmp";
  const int fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || !noUnnamedFiles(errno)) return fd;
  std::string name = std::string(folder) + "/" + newPartialFileName();
  const int named = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

}  // namespace

OutputFile::OutputFile(const std::string& path, Temporary temporary) {
  const std::string target = followLinks(path);
  const std::size_t slash = target.rfind('/');
  folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  name_ = slash == std::string::npos ? target : target.substr(slash + 1);

  struct stat info {};
  const bool existing = ::lstat(target.c_str(), &info) == 0;
  if (!existing && errno != ENOENT) throw FileError::fromErrno(errno);
  if (existing) {
    if (S_ISDIR(info.st_mode)) throw FileError::fromErrno(EISDIR);
    if (!S_ISREG(info.st_mode)) throw FileError::notRegularFile(path);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      throw FileError::fromErrno(errno);
    }
  }

  folderFd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) throw FileError::fromErrno(errno);
  try {
    if (existing && !mayReplace(folderFd_, info)) {
      openInPlace(path);
      return;
    }
    removeStalePartialFiles(folderFd_);
    createTemporary(existing, temporary);
    if (fd_ < 0) {
      openInPlace(path);
      return;
    }
    if (existing) {
      // Owner first: a change of owner clears set-id bits that the mode then restores.
      if (::fchown(fd_, info.st_uid, info.st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), info.st_gid);
      }
      if (::fchmod(fd_, info.st_mode & 07777) != 0) throw FileError::fromErrno(errno);
    }
  } catch (...) {
    release();
    throw;
  }
}

// Creates the temporary file, or leaves fd_ at -1 when the folder refuses it
// but an existing target may be written in place.
void OutputFile::createTemporary(bool existing, Temporary temporary) {
  // An existing target's content may be private: the new file stays private
  // until it has the target's mode. A new target gets the usual 0666 less the umask.
  const int mode = existing ? 0600 : 0666;
  int error = 0;
  // An unnamed file gets its name through /proc; without /proc only a privileged
  // process could name it, so the named file is taken from the start.
  if (temporary == Temporary::Unnamed && ::access("/proc/self/fd", X_OK) == 0) {
    fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      // Held from the start, so that the name it gets at commit() is never taken for stale.
      ::flock(fd_, LOCK_EX);
      return;
    }
    error = errno;
  }
  if (error == 0 || noUnnamedFiles(error)) {
    const PartialFile partial = createPartialFile(folderFd_, mode);
    fd_ = partial.fd;
    if (fd_ >= 0) {
      temporaryName_ = partial.name;
      registration_ = partial.registration;
      return;
    }
    error = errno;
  }
  if (existing && (error == EACCES || error == EPERM)) return;
  throw FileError::fromErrno(error);
}

void OutputFile::openInPlace(const std::string& path) {
  inPlace_ = true;
  const std::string target = folder_ + "/" + name_;
  // Without blocking: the target may have been swapped for a FIFO since it was checked.
  targetFd_ = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (targetFd_ < 0) throw FileError::fromErrno(errno);
  struct stat info {};
  if (::fstat(targetFd_, &info) != 0) throw FileError::fromErrno(errno);
  if (!S_ISREG(info.st_mode)) throw FileError::notRegularFile(path);
  ::fcntl(targetFd_, F_SETFL, ::fcntl(targetFd_, F_GETFL) & ~O_NONBLOCK);
  fd_ = openStagingFile();
  if (fd_ < 0) throw FileError::fromErrno(errno);
}

OutputFile::~OutputFile() {
  release();
}

void OutputFile::release() noexcept {
  if (!committed_ && !temporaryName_.empty()) ::unlinkat(folderFd_, temporaryName_.c_str(), 0);
  temporaryName_.clear();
  unregisterTemporaryFile(registration_);
  registration_ = -1;
  for (int* fd : {&fd_, &targetFd_, &folderFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void OutputFile::write(const char* data, std::size_t size) {
  writeAll(fd_, data, size);
  // Starts the disk writes of what came so far, so that they overlap the making
  // of the rest and commit()'s fsync waits only for the tail. Only a hint: its
  // failure is left to fsync to report.
  constexpr std::int64_t kWritebackStep = 8 << 20;
  written_ += static_cast<std::int64_t>(size);
  if (!inPlace_ && written_ - writtenBack_ >= kWritebackStep) {
    ::sync_file_range(fd_, writtenBack_, written_ - writtenBack_, SYNC_FILE_RANGE_WRITE);
    writtenBack_ = written_;
  }
}

// Links the unnamed file into the folder under a partial file's name, held
// locked and registered like one until the rename.
void OutputFile::nameUnnamedFile() {
  const std::string descriptor = "/proc/self/fd/" + std::to_string(fd_);
  constexpr int kAttempts = 100;
  for (int attempt = 1;; ++attempt) {
    temporaryName_ = newPartialFileName();
    registration_ = registerTemporaryFile(folderFd_, temporaryName_.c_str());
    int linked = ::linkat(AT_FDCWD, descriptor.c_str(), folderFd_, temporaryName_.c_str(),
                          AT_SYMLINK_FOLLOW);
    if (linked == 0) return;
    const int error = errno;
    unregisterTemporaryFile(registration_);
    registration_ = -1;
    temporaryName_.clear();
    if (error != EEXIST || attempt == kAttempts) throw FileError::fromErrno(error);
  }
}

void OutputFile::commit() {
  if (inPlace_) {
    rewriteInPlace(targetFd_, fd_, written_);
    committed_ = true;
    release();
    return;
  }
  if (::fsync(fd_) != 0) throw FileError::fromErrno(errno);
  if (temporaryName_.empty()) nameUnnamedFile();
  if (::renameat(folderFd_, temporaryName_.c_str(), folderFd_, name_.c_str()) != 0) {
    throw FileError::fromErrno(errno);
  }
  committed_ = true;
  // The rename itself reaches the disk with the folder; a folder that cannot be
  // flushed does not undo the conversion.
  const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  release();
}

void writeOutputFile(const std::string& path, std::string_view bytes) {
  OutputFile file(path);
  file.write(bytes);
  file.commit();
}

}  // namespace nelvo
