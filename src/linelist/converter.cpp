#include "converter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "compressed_source.h"
#include "errors.h"
#include "output_file.h"
#include "record_check.h"
#include "record_file.h"
#include "record_format.h"
#include "record_sorter.h"

namespace nelvo {

namespace {

// The records are written in blocks of this size, whatever the read size.
constexpr std::size_t kWriteBlockSize = 1 << 20;
constexpr char kEndOfInput = 26;  // Ctrl-Z
// The longest line a form reads; kept of the first line, to detect its form and
// quote it in an error.
constexpr std::size_t kFirstLineKept = 160;

// Assembles source lines, keeping only the characters their form reads, and
// makes the record of every line that gives one in a large buffer. Without a
// sorter the records go to the output as long as their wavenumbers ascend (see
// outOfOrder()); with one they all go to the sorter.
class RecordWriter {
 public:
  RecordWriter(OutputFile& output, RecordSorter* sorter, SourceForm form)
      : output_(output),
        sorter_(sorter),
        buffer_(std::make_unique_for_overwrite<char[]>(RecordCheck::kPadding + kWriteBlockSize)),
        keys_(std::make_unique_for_overwrite<double[]>(kWriteBlockSize / record::kLength)),
        form_(form),
        needed_(form == SourceForm::Columns160 ? kColumns160MinLength : kFullWidthMinLength) {
    std::memset(buffer_.get(), ' ', RecordCheck::kPadding);
    count_.form = form;
  }

  // A whole line that holds neither its line end nor Ctrl-Z. The usual line,
  // long enough and without a CR but for the one of a CR LF, is converted
  // straight from the source block; any other goes through append().
  void addLine(const char* first, const char* last) {
    if (!started_) {
      const char* content = last != first && last[-1] == '\r' ? last - 1 : last;
      if (static_cast<std::size_t>(content - first) >= needed_ &&
          std::memchr(first, '\r', static_cast<std::size_t>(content - first)) == nullptr) {
        ++lineNumber_;
        convert(first);
        return;
      }
    }
    append(first, last);
    endLine();
  }

  // Appends a piece of the current line that holds neither its line end nor
  // Ctrl-Z. CRs in it are dropped; those that a line's end does not follow at
  // once are counted as lines joined.
  void append(const char* first, const char* last) {
    started_ = true;
    if (first == last) return;
    if (pendingCr_) ++count_.joinedLines;
    pendingCr_ = false;
    while (first != last) {
      const void* cr = std::memchr(first, '\r', static_cast<std::size_t>(last - first));
      const char* const plainEnd = cr ? static_cast<const char*>(cr) : last;
      const std::size_t take =
          std::min(static_cast<std::size_t>(plainEnd - first), needed_ - length_);
      std::memcpy(line_ + length_, first, take);
      length_ += take;
      if (!cr) break;
      first = plainEnd + 1;
      // A CR that ends the piece may be the first half of a CR LF.
      if (first == last) {
        pendingCr_ = true;
      } else {
        ++count_.joinedLines;
      }
    }
  }

  // Ends the current line, if one was started.
  void endLine() {
    pendingCr_ = false;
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
    double wavenumber = 0.0;
    if (!check_.readsBack(records() + size_, wavenumber)) {
      skipUnreadable(pendingLine_);
      return false;
    }
    if (wavenumber < lastWavenumber_) outOfOrder_ = true;
    lastWavenumber_ = wavenumber;
    keys_[size_ / record::kLength] = wavenumber;
    size_ += record::kLength;
    ++count_.converted;
    return true;
  }

  // Writes every record made so far, checked; without a sorter, only while
  // they are in order.
  void flush() {
    settle();
    if (sorter_ != nullptr) {
      for (std::size_t at = 0; at < size_; at += record::kLength) {
        sorter_->add(records() + at, keys_[at / record::kLength]);
      }
    } else if (!outOfOrder_) {
      output_.write(records(), size_);
    }
    size_ = 0;
  }

  // Whether, without a sorter, a record's wavenumber was below the one before
  // it: nothing is written from then on.
  bool outOfOrder() const noexcept { return sorter_ == nullptr && outOfOrder_; }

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
    int molecule = 0;
    const LineOutcome outcome = form_ == SourceForm::Columns160
                                    ? columns160Record(line, record, molecule)
                                    : fullWidthRecord(line, record, molecule);
    switch (outcome) {
      case LineOutcome::Record:
        break;
      case LineOutcome::OtherMolecule:
        if (form_ == SourceForm::FullWidth && !readsBackAsMoleculeOne(record)) {
          skipUnreadable(lineNumber_);
          return;
        }
        ++count_.otherMolecules[static_cast<std::size_t>(molecule)];
        return;
      case LineOutcome::Unreadable:
        skipUnreadable(lineNumber_);
        return;
    }
    if (pending_ && !settle()) std::memcpy(records() + size_, record, record::kLength);
    pending_ = true;
    pendingLine_ = lineNumber_;
  }

  // Whether a full-width line of another molecule, whose record holds the
  // other fields, is a line at all: its fields read back with molecule 1. A
  // line of another form read as full-width mostly is not.
  bool readsBackAsMoleculeOne(char* record) noexcept {
    record[record::kMolecule - 1] = '1';
    record[record::kMolecule - 2] = ' ';
    return otherCheck_.readsBack(record);
  }

  void skipUnreadable(std::int64_t line) noexcept {
    if (count_.unreadable++ == 0 || line < count_.firstUnreadableLine) {
      count_.firstUnreadableLine = line;
    }
  }

  OutputFile& output_;
  RecordSorter* sorter_;
  // kPadding bytes that the field readers may load, then the records.
  std::unique_ptr<char[]> buffer_;
  std::unique_ptr<double[]> keys_;  // the wavenumbers of the records in the buffer
  std::size_t size_ = 0;
  SourceForm form_;
  std::size_t needed_;
  RecordCheck check_;
  RecordCheck otherCheck_;  // for lines of other molecules, whose layouts may differ
  char line_[kFullWidthMinLength];
  std::size_t length_ = 0;
  bool started_ = false;
  bool pendingCr_ = false;  // the last piece appended ended with a CR
  std::int64_t lineNumber_ = 0;
  double lastWavenumber_ = -std::numeric_limits<double>::infinity();
  bool outOfOrder_ = false;
  bool pending_ = false;  // a record after the size_ bytes waits for its check
  std::int64_t pendingLine_ = 0;
  ConversionCount count_;
};

static_assert(kColumns160MinLength <= kFullWidthMinLength);

// The one place the converter reads its source: in blocks of readBytes, from
// its start, as often as asked. A conversion reads the start of the source to
// learn how its lines end and what its first line is, then the whole source
// once, or twice when it turns out not to be in wavenumber order.
class SourceReader {
 public:
  SourceReader(CompressedSource& file, std::size_t readBytes)
      : file_(file),
        readBytes_(std::max<std::size_t>(readBytes, 1)),
        block_(std::make_unique_for_overwrite<char[]>(readBytes_)) {}

  // The next bytes of the source, empty at its end; valid until the next call.
  std::string_view next() {
    // A compressed source's bytes are read where they were decompressed.
    const std::string_view bytes = file_.viewAt(offset_, block_.get(), readBytes_);
    offset_ += static_cast<std::int64_t>(bytes.size());
    return bytes;
  }
  // Starts over at the source's first byte.
  void rewind() noexcept { offset_ = 0; }

 private:
  CompressedSource& file_;
  std::size_t readBytes_;
  std::unique_ptr<char[]> block_;
  std::int64_t offset_ = 0;
};

// What ends the source's lines: LF (with an optional CR before it), or a lone
// CR when no LF comes before the end of the input (its end or a Ctrl-Z). Reads
// the source up to its first LF, and leaves it rewound.
char lineEndOf(SourceReader& source) {
  char lineEnd = '\r';
  for (std::string_view bytes = source.next(); !bytes.empty(); bytes = source.next()) {
    const std::size_t stop = bytes.find_first_of("\n\x1a");
    if (stop != std::string_view::npos) {
      if (bytes[stop] == '\n') lineEnd = '\n';
      break;
    }
  }
  source.rewind();
  return lineEnd;
}

// The source's first line (up to kFirstLineKept characters, CRs dropped) and
// whether the source has a line at all, collected from the source's first reads.
class FirstLine {
 public:
  explicit FirstLine(char lineEnd) : lineEnd_(lineEnd) {}

  // Takes the next bytes of the source (none: its end); returns whether the
  // first line may still go on after them.
  bool take(std::string_view bytes) noexcept {
    if (bytes.empty()) return false;
    if (!begun_) {
      begun_ = true;
      exists_ = bytes[0] != kEndOfInput;
    }
    for (const char c : bytes) {
      if (c == lineEnd_ || c == kEndOfInput) return false;
      if (c == '\r') continue;
      text_[length_++] = c;
      if (length_ == kFirstLineKept) return false;
    }
    return true;
  }

  bool exists() const noexcept { return exists_; }
  std::string_view view() const noexcept { return {text_, length_}; }

 private:
  char lineEnd_;
  char text_[kFirstLineKept];
  std::size_t length_ = 0;
  bool begun_ = false;
  bool exists_ = false;
};

// Collects the source's first line; leaves the source rewound.
void readFirstLine(SourceReader& source, FirstLine& first) {
  while (first.take(source.next())) {
  }
  source.rewind();
}

// Reads the whole source into writer, line by line. Returns false, having
// stopped early, when the writer has no sorter and the records turn out not to
// be in order; leaves the source rewound.
bool convertLines(SourceReader& source, char lineEnd, RecordWriter& writer) {
  bool ended = false;
  for (std::string_view bytes = source.next(); !bytes.empty() && !ended; bytes = source.next()) {
    const char* p = bytes.data();
    const char* last = p + bytes.size();
    if (const void* stop = std::memchr(p, kEndOfInput, bytes.size())) {
      last = static_cast<const char*>(stop);
      ended = true;
    }
    while (p != last) {
      const void* end = std::memchr(p, lineEnd, static_cast<std::size_t>(last - p));
      if (!end) {
        writer.append(p, last);
        break;
      }
      const char* lineStop = static_cast<const char*>(end);
      writer.addLine(p, lineStop);
      p = lineStop + 1;
    }
    if (writer.outOfOrder()) {
      source.rewind();
      return false;
    }
  }
  writer.endLine();  // a last line without a line end
  writer.settle();
  source.rewind();
  return !writer.outOfOrder();
}

// The folder a path names its file in.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

ConversionCount convertLineList(const std::string& source, const std::string& target,
                                SourceForm form, std::size_t readBytes, std::size_t sortMemory) {
  CompressedSource in(source);
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 &&
      FileIdentity{existing.st_dev, existing.st_ino} == in.identity()) {
    throw FileError::sameFile(target);
  }

  std::optional<OutputFile> output(std::in_place, target);
  SourceReader reader(in, readBytes);
  const char lineEnd = lineEndOf(reader);
  FirstLine first(lineEnd);
  readFirstLine(reader, first);
  if (form == SourceForm::Detect) form = detectSourceForm(first.view());

  std::optional<RecordWriter> writer(std::in_place, *output, nullptr, form);
  std::optional<RecordSorter> sorter;
  if (!convertLines(reader, lineEnd, *writer)) {
    // What was written is dropped: the source is read again into the sorter.
    writer.reset();
    output.reset();
    output.emplace(target);
    sorter.emplace(folderOf(target), sortMemory);
    writer.emplace(*output, &*sorter, form);
    convertLines(reader, lineEnd, *writer);
  }

  ConversionCount count = writer->count();
  count.sorted = sorter.has_value();
  if (count.converted == 0) {
    if (first.exists() && count.otherMoleculeLines() == 0) {
      throw ConversionError::notALineList(source, first.view());
    }
    throw ConversionError(noLineFoundMessage(count));
  }
  writer->flush();
  if (sorter) sorter->writeSorted(*output);
  output->commit();
  return count;
}

ConversionCount convertFullWidth(const std::string& source, const std::string& target) {
  return convertLineList(source, target, SourceForm::FullWidth);
}

}  // namespace nelvo
