#include "converter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "errors.h"
#include "output_file.h"
#include "record_check.h"
#include "record_file.h"
#include "record_format.h"

namespace nelvo {

namespace {

// The records are written in blocks of this size, whatever the read size.
constexpr std::size_t kWriteBlockSize = 1 << 20;
constexpr char kEndOfInput = 26;  // Ctrl-Z
// The longest line a form reads; kept of the first line, to detect its form and
// quote it in an error.
constexpr std::size_t kFirstLineKept = 160;

// Assembles source lines, keeping only the characters their form reads, and
// writes the record of every line that gives one through a large buffer.
class RecordWriter {
 public:
  RecordWriter(OutputFile& output, SourceForm form)
      : output_(output),
        buffer_(std::make_unique_for_overwrite<char[]>(RecordCheck::kPadding + kWriteBlockSize)),
        form_(form),
        needed_(form == SourceForm::Columns160 ? kColumns160MinLength : kFullWidthMinLength) {
    std::memset(buffer_.get(), ' ', RecordCheck::kPadding);
    count_.form = form;
  }

  // A whole line that holds neither LF nor Ctrl-Z. The usual line, long enough
  // and without a CR among the characters its form reads, is converted straight
  // from the source block; any other goes through append().
  void addLine(const char* first, const char* last) {
    if (!started_ && static_cast<std::size_t>(last - first) >= needed_ &&
        std::memchr(first, '\r', needed_) == nullptr) {
      ++lineNumber_;
      convert(first);
      return;
    }
    append(first, last);
    endLine();
  }

  // Appends a piece of the current line that holds neither LF nor Ctrl-Z; CRs in
  // it are dropped.
  void append(const char* first, const char* last) {
    started_ = true;
    while (first != last && length_ < needed_) {
      const std::size_t room = needed_ - length_;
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
    ++lineNumber_;
    if (length_ >= needed_) {
      convert(line_);
    } else {
      ++count_.skipped;
    }
    length_ = 0;
    started_ = false;
  }

  // Checks the record made last, keeping it when it reads back; returns whether it was kept.
  bool settle() noexcept {
    if (!pending_) return true;
    pending_ = false;
    if (!check_.readsBack(records() + size_)) {
      skipUnreadable(pendingLine_);
      return false;
    }
    size_ += record::kLength;
    ++count_.converted;
    return true;
  }

  // Writes every record made so far, checked.
  void flush() {
    settle();
    output_.write(records(), size_);
    size_ = 0;
  }

  // The counts; complete after settle() or flush().
  const ConversionCount& count() const noexcept { return count_; }

 private:
  char* records() const noexcept { return buffer_.get() + RecordCheck::kPadding; }

  // Converts the line whose first needed_ characters start at line. Its record
  // is checked only when the next record has been made (or at settle()): read
  // back at once, the bytes just stored would stall the loads that check them.
  void convert(const char* line) {
    if (size_ + 2 * record::kLength > kWriteBlockSize) flush();
    char* const record = records() + size_ + (pending_ ? record::kLength : 0);
    if (form_ == SourceForm::Columns160) {
      int molecule = 0;
      switch (columns160Record(line, record, molecule)) {
        case LineOutcome::Record:
          break;
        case LineOutcome::OtherMolecule:
          ++count_.otherMolecules[static_cast<std::size_t>(molecule)];
          return;
        case LineOutcome::Unreadable:
          skipUnreadable(lineNumber_);
          return;
      }
    } else {
      fullWidthRecord(line, record);
    }
    if (pending_ && !settle()) std::memcpy(records() + size_, record, record::kLength);
    pending_ = true;
    pendingLine_ = lineNumber_;
  }

  void skipUnreadable(std::int64_t line) noexcept {
    if (count_.unreadable++ == 0 || line < count_.firstUnreadableLine) {
      count_.firstUnreadableLine = line;
    }
  }

  OutputFile& output_;
  // kPadding bytes that the field readers may load, then the records.
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  SourceForm form_;
  std::size_t needed_;
  RecordCheck check_;
  char line_[kFullWidthMinLength];
  std::size_t length_ = 0;
  bool started_ = false;
  std::int64_t lineNumber_ = 0;
  bool pending_ = false;  // a record after the size_ bytes waits for its check
  std::int64_t pendingLine_ = 0;
  ConversionCount count_;
};

static_assert(kColumns160MinLength <= kFullWidthMinLength);

// The source's first line (up to kFirstLineKept characters, CRs dropped) and
// whether the source has a line at all, collected from the source's first reads.
class FirstLine {
 public:
  // Takes the next size bytes of the source (none: its end); returns whether
  // the first line may still go on after them.
  bool take(const char* bytes, std::size_t size) noexcept {
    if (size == 0) return false;
    if (!begun_) {
      begun_ = true;
      exists_ = bytes[0] != kEndOfInput;
    }
    for (std::size_t i = 0; i < size; ++i) {
      const char c = bytes[i];
      if (c == '\n' || c == kEndOfInput) return false;
      if (c == '\r') continue;
      text_[length_++] = c;
      if (length_ == kFirstLineKept) return false;
    }
    return true;
  }

  bool exists() const noexcept { return exists_; }
  std::string_view view() const noexcept { return {text_, length_}; }

 private:
  char text_[kFirstLineKept];
  std::size_t length_ = 0;
  bool begun_ = false;
  bool exists_ = false;
};

// Collects the source's first line in reads of readBytes into block. Leaves the
// source's first read in block and returns its size: the first line usually
// ends within it, and otherwise the start is read again.
std::size_t readFirstLine(const RecordFile& in, char* block, std::size_t readBytes,
                          FirstLine& first) {
  const std::size_t got = in.readAt(0, block, readBytes);
  if (!first.take(block, got)) return got;
  auto offset = static_cast<std::int64_t>(got);
  for (;;) {
    const std::size_t more = in.readAt(offset, block, readBytes);
    if (!first.take(block, more)) break;
    offset += static_cast<std::int64_t>(more);
  }
  return in.readAt(0, block, readBytes);
}

}  // namespace

ConversionCount convertLineList(const std::string& source, const std::string& target,
                                SourceForm form, std::size_t readBytes) {
  readBytes = std::max<std::size_t>(readBytes, 1);
  const RecordFile in(source);
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 &&
      FileIdentity{existing.st_dev, existing.st_ino} == in.identity()) {
    throw FileError::sameFile(target);
  }

  OutputFile output(target);
  const auto block = std::make_unique_for_overwrite<char[]>(readBytes);
  FirstLine first;
  std::size_t got = readFirstLine(in, block.get(), readBytes, first);
  if (form == SourceForm::Detect) form = detectSourceForm(first.view());
  RecordWriter writer(output, form);

  std::int64_t offset = 0;
  bool ended = false;
  while (got > 0) {
    offset += static_cast<std::int64_t>(got);
    const char* p = block.get();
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
    if (ended) break;
    got = in.readAt(offset, block.get(), readBytes);
  }
  writer.endLine();  // a last line without a line end
  writer.settle();

  const ConversionCount& count = writer.count();
  if (first.exists() && count.converted == 0 && count.otherMoleculeLines() == 0) {
    throw ConversionError::notALineList(source, first.view());
  }
  writer.flush();
  output.commit();
  return count;
}

ConversionCount convertFullWidth(const std::string& source, const std::string& target) {
  return convertLineList(source, target, SourceForm::FullWidth);
}

}  // namespace nelvo
