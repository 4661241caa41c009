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

constexpr std::size_t kBlockSize = 1 << 20;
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
        buffer_(std::make_unique_for_overwrite<char[]>(RecordCheck::kPadding + kBlockSize)),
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
    if (size_ + 2 * record::kLength > kBlockSize) flush();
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

// The first line of block (up to kFirstLineKept characters, CRs dropped) and
// whether the source has a line at all.
struct FirstLine {
  char text[kFirstLineKept];
  std::size_t length = 0;
  bool exists = false;

  std::string_view view() const noexcept { return {text, length}; }
};

FirstLine firstLineOf(const char* block, std::size_t size) noexcept {
  FirstLine line;
  line.exists = size > 0 && block[0] != kEndOfInput;
  for (std::size_t i = 0; i < size && line.length < kFirstLineKept; ++i) {
    const char c = block[i];
    if (c == '\n' || c == kEndOfInput) break;
    if (c != '\r') line.text[line.length++] = c;
  }
  return line;
}

}  // namespace

ConversionCount convertLineList(const std::string& source, const std::string& target,
                                SourceForm form) {
  const RecordFile in(source);
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 &&
      FileIdentity{existing.st_dev, existing.st_ino} == in.identity()) {
    throw FileError::sameFile(target);
  }

  OutputFile output(target);
  const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  std::size_t got = in.readAt(0, block.get(), kBlockSize);
  const FirstLine first = firstLineOf(block.get(), got);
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
    got = in.readAt(offset, block.get(), kBlockSize);
  }
  writer.endLine();  // a last line without a line end
  writer.settle();

  const ConversionCount& count = writer.count();
  if (first.exists && count.converted == 0 && count.otherMoleculeLines() == 0) {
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
