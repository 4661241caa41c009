#include "converter.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "errors.h"
#include "output_file.h"
#include "record_file.h"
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

// Assembles source lines, keeping only their first 129 characters, and writes
// the record of every line long enough through a large buffer.
class RecordWriter {
 public:
  explicit RecordWriter(OutputFile& output) : output_(output), buffer_(new char[kBlockSize]) {}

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
    output_.write(buffer_.get(), size_);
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

  OutputFile& output_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  char line_[kMinLineLength];
  std::size_t length_ = 0;
  bool started_ = false;
  ConversionCount count_;
};

}  // namespace

ConversionCount convertFullWidth(const std::string& source, const std::string& target) {
  const RecordFile in(source);
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 &&
      FileIdentity{existing.st_dev, existing.st_ino} == in.identity()) {
    throw FileError::sameFile(target);
  }

  OutputFile output(target);
  RecordWriter writer(output);
  std::vector<char> block(kBlockSize);

  bool ended = false;
  std::int64_t offset = 0;
  while (!ended) {
    const std::size_t got = in.readAt(offset, block.data(), block.size());
    offset += static_cast<std::int64_t>(got);
    if (got == 0) break;

    const char* p = block.data();
    const char* last = p + got;
    if (const void* stop = std::memchr(p, kEndOfInput, got)) {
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
  output.commit();
  return writer.count();
}

std::string conversionMessage(std::int64_t converted) {
  return std::to_string(converted) + " lines have been converted.";
}

std::string skippedLinesMessage(std::int64_t skipped) {
  return std::to_string(skipped) + " lines shorter than 129 characters were skipped.";
}

}  // namespace nelvo
