#include "output_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "errors.h"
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

// Six characters of a name that others cannot predict.
std::string randomTag() {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    std::random_device device;
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(device());
  }
  std::string tag;
  for (const unsigned char byte : bytes) tag += kAlphabet[byte % (sizeof kAlphabet - 1)];
  return tag;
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

}  // namespace

OutputFile::OutputFile(const std::string& path) {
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
    createTemporary(existing);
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
void OutputFile::createTemporary(bool existing) {
  constexpr int kAttempts = 100;
  for (int attempt = 1;; ++attempt) {
    temporaryName_ = ".nelvo-" + randomTag() + ".partial";
    registration_ = registerTemporaryFile(folderFd_, temporaryName_.c_str());
    // An existing target's content may be private: the new file stays private
    // until it has the target's mode. A new target gets the usual 0666 less the umask.
    fd_ = ::openat(folderFd_, temporaryName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                   existing ? 0600 : 0666);
    if (fd_ >= 0) return;
    const int error = errno;
    unregisterTemporaryFile(registration_);
    registration_ = -1;
    temporaryName_.clear();
    if (error == EEXIST && attempt < kAttempts) continue;
    if (existing && (error == EACCES || error == EPERM)) return;
    throw FileError::fromErrno(error);
  }
}

void OutputFile::openInPlace(const std::string& path) {
  inPlace_ = true;
  const std::string target = folder_ + "/" + name_;
  // Without blocking: the target may have been swapped for a FIFO since it was checked.
  fd_ = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) throw FileError::fromErrno(errno);
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw FileError::fromErrno(errno);
  if (!S_ISREG(info.st_mode)) throw FileError::notRegularFile(path);
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

void OutputFile::truncateInPlace() {
  if (!inPlace_ || truncated_) return;
  if (::ftruncate(fd_, 0) != 0) throw FileError::fromErrno(errno);
  truncated_ = true;
}

OutputFile::~OutputFile() {
  release();
}

void OutputFile::release() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!committed_ && !temporaryName_.empty()) ::unlinkat(folderFd_, temporaryName_.c_str(), 0);
  temporaryName_.clear();
  unregisterTemporaryFile(registration_);
  registration_ = -1;
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
}

void OutputFile::write(const char* data, std::size_t size) {
  truncateInPlace();
  writeAll(fd_, data, size);
  // Starts the disk writes of what came so far, so that they overlap the making
  // of the rest and commit()'s fsync waits only for the tail. Only a hint: its
  // failure is left to fsync to report.
  constexpr std::int64_t kWritebackStep = 8 << 20;
  written_ += static_cast<std::int64_t>(size);
  if (written_ - writtenBack_ >= kWritebackStep) {
    ::sync_file_range(fd_, writtenBack_, written_ - writtenBack_, SYNC_FILE_RANGE_WRITE);
    writtenBack_ = written_;
  }
}

void OutputFile::commit() {
  truncateInPlace();
  if (::fsync(fd_) != 0) throw FileError::fromErrno(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw FileError::fromErrno(errno);
  if (inPlace_) {
    committed_ = true;
    return;
  }
  if (::renameat(folderFd_, temporaryName_.c_str(), folderFd_, name_.c_str()) != 0) {
    throw FileError::fromErrno(errno);
  }
  committed_ = true;
  unregisterTemporaryFile(registration_);
  registration_ = -1;
  // The rename itself reaches the disk with the folder; a folder that cannot be
  // flushed does not undo the conversion.
  const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

void writeOutputFile(const std::string& path, std::string_view bytes) {
  OutputFile file(path);
  file.write(bytes);
  file.commit();
}

}  // namespace nelvo
