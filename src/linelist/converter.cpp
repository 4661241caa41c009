#include "converter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "errors.h"
#include "record_format.h"

namespace nelvo {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

// Source columns kept: 1-38 and 124-129 (1-based); the line must reach position 129.
constexpr std::size_t kHeadLength = 38;
constexpr std::size_t kTailFirst = 124;
constexpr std::size_t kMinLineLength = 129;
constexpr char kEndOfInput = 26;  // Ctrl-Z

static_assert(kHeadLength + (kMinLineLength - kTailFirst + 1) + 2 == record::kLength);

// A file descriptor closed on every path.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) noexcept : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const noexcept { return fd_; }
  // Closes quietly, as on a failure path.
  void reset() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Closes now and reports close()'s failure, which for a written file may be
  // the first sign of a failed write.
  void close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw FileError::fromErrno(errno);
  }

 private:
  int fd_;
};

// The temporary output next to the target; removed unless committed.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : fd_(create(target, path_)) {}
  ~TemporaryFile() {
    if (!committed_) {
      fd_.reset();
      ::unlink(path_.c_str());
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const noexcept { return fd_.get(); }

  void commitAs(const std::string& target) {
    fd_.close();
    if (::rename(path_.c_str(), target.c_str()) != 0) throw FileError::fromErrno(errno);
    committed_ = true;
  }

 private:
  // O_EXCL with an unused name; unlike mkstemp this keeps the ordinary
  // permissions (0666 less the umask) that the renamed target should have.
  static int create(const std::string& target, std::string& path) {
    for (unsigned attempt = 0;; ++attempt) {
      path = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) return fd;
      if (errno != EEXIST || attempt == 100) throw FileError::fromErrno(errno);
    }
  }

  std::string path_;  // before fd_: create() fills it
  Descriptor fd_;
  bool committed_ = false;
};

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

// Assembles source lines, keeping only their first 129 characters, and writes
// the record of every line long enough through a large buffer.
class RecordWriter {
 public:
  explicit RecordWriter(int fd) : fd_(fd), buffer_(new char[kBlockSize]) {}

  // A whole line that holds neither LF nor Ctrl-Z. The usual line, long enough
  // and without a CR among its first 129 characters, is written straight from
  // the source block; any other goes through append().
  void addLine(const char* first, const char* last) {
    if (!started_ && static_cast<std::size_t>(last - first) >= kMinLineLength &&
        std::memchr(first, '\r', kMinLineLength) == nullptr) {
      writeRecord(first);
      return;
    }
    append(first, last);
    endLine();
  }

  // Appends a piece of the current line that holds neither LF nor Ctrl-Z; CRs in
  // it are dropped.
  void append(const char* first, const char* last) {
    started_ = true;
    while (first != last && length_ < kMinLineLength) {
      const std::size_t room = kMinLineLength - length_;
      const std::size_t available = static_cast<std::size_t>(last - first);
      const std::size_t take = available < room ? available : room;
      const void* cr = std::memchr(first, '\r', take);
      const std::size_t plain =
          cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - first) : take;
      std::memcpy(line_ + length_, first, plain);
      length_ += plain;
      first += plain + (cr ? 1 : 0);
    }
  }

  // Ends the current line, if one was started.
  void endLine() {
    if (!started_) return;
    if (length_ >= kMinLineLength) {
      writeRecord(line_);
    } else {
      ++count_.skipped;
    }
    length_ = 0;
    started_ = false;
  }

  void flush() {
    writeAll(fd_, buffer_.get(), size_);
    size_ = 0;
  }

  const ConversionCount& count() const noexcept { return count_; }

 private:
  // The record of a line whose first 129 characters start at line.
  void writeRecord(const char* line) {
    if (size_ + record::kLength > kBlockSize) flush();
    char* out = buffer_.get() + size_;
    std::memcpy(out, line, kHeadLength);
    out[record::kExponentLetter - 1] = 'E';
    std::memcpy(out + kHeadLength, line + kTailFirst - 1, kMinLineLength - kTailFirst + 1);
    out[record::kLength - 2] = '\r';
    out[record::kLength - 1] = '\n';
    size_ += record::kLength;
    ++count_.converted;
  }

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  char line_[kMinLineLength];
  std::size_t length_ = 0;
  bool started_ = false;
  ConversionCount count_;
};

}  // namespace

ConversionCount convertFullWidth(const std::string& source, const std::string& target) {
  Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) throw FileError::fromErrno(errno);

  TemporaryFile output(target);
  RecordWriter writer(output.fd());
  std::vector<char> block(kBlockSize);

  bool ended = false;
  while (!ended) {
    const ssize_t got = ::read(in.get(), block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError::fromErrno(errno);
    }
    if (got == 0) break;

    const char* p = block.data();
    const char* last = p + got;
    if (const void* stop = std::memchr(p, kEndOfInput, static_cast<std::size_t>(got))) {
      last = static_cast<const char*>(stop);
      ended = true;
    }
    while (p != last) {
      const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(last - p));
      if (!lf) {
        writer.append(p, last);
        break;
      }
      const char* lineEnd = static_cast<const char*>(lf);
      writer.addLine(p, lineEnd);
      p = lineEnd + 1;
    }
  }
  writer.endLine();  // a last line without a line end
  writer.flush();
  output.commitAs(target);
  return writer.count();
}

std::string conversionMessage(std::int64_t converted) {
  return std::to_string(converted) + " lines have been converted.";
}

std::string skippedLinesMessage(std::int64_t skipped) {
  return std::to_string(skipped) + " lines shorter than 129 characters were skipped.";
}

}  // namespace nelvo
