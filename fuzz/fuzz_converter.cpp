// Fuzzes convertFullWidth on arbitrary source bytes that cross a read-block edge.
//
// Input: byte 0 bit 0 selects the plain mode, bytes 1-2 (little-endian) the
// block edge; the rest is the input.
//
// The converter reads its source in blocks of kReadBlock bytes. The source made
// from an input is a fixed lead of whole full-width lines, then pad lines, then
// the input; the edge bytes pick where in the input the first block ends, and
// the pad fills the first block up to that place. So every byte of an input (a
// CR before its LF, a Ctrl-Z, the middle of a long line) falls at a block edge
// for some header. In the plain mode the source is the input alone, so a source
// with no line to convert, which must fail, is reachable too.
//
// A plain reference splitter cuts pad and input into lines (LF ends a line, CR
// is dropped, Ctrl-Z ends the input, a last line without LF counts). A line
// shorter than 129 characters is skipped; a longer one gives the record of its
// positions 1-38 and 124-129 with 'E' at position 20, written when its numbers
// read back through the core's general number readers and otherwise counted as
// unreadable, the first of them by its line number. The converter must count
// every line once, write exactly the reference records and leave no temporary
// file behind; when no line converts it must fail with a ConversionError and
// leave the earlier output as it was.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_check.h"
#include "linelist/converter.h"
#include "linelist/errors.h"
#include "linelist/number_text.h"
#include "memory_file.h"

namespace {

using nelvo::fuzz::require;

constexpr std::size_t kRecordLength = 46;
constexpr std::size_t kMinLineLength = 129;
constexpr std::size_t kHeaderSize = 3;
constexpr char kEndOfInput = 26;  // Ctrl-Z

// The converter's read size (its block), and how much of the first block is
// left after the lead for the pad and the input's first part.
constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kRoom = 16384;

// A full-width line of 160 characters and LF whose record reads back, and that record.
constexpr std::string_view kLeadLine =
    " 1000.000000 0.1234E-20 .0700 100.0000 0.75-.001000          0 0 1          0 0 0"
    "  1  0  1        0  0  0      465554 5 8 2     1    30.0   10.0                \n";
constexpr std::string_view kLeadRecord = " 1000.000000 0.1234E-20 .0700 100.0000     1\r\n";
static_assert(kLeadLine.size() == 161 && kLeadRecord.size() == kRecordLength);

// As many lead lines as fit before the room.
constexpr std::size_t kLeadLines = (kReadBlock - kRoom) / kLeadLine.size();

std::vector<std::string> referenceLines(std::string_view source) {
  std::vector<std::string> lines;
  std::string line;
  bool started = false;
  for (const char c : source) {
    if (c == kEndOfInput) break;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      started = false;
      continue;
    }
    started = true;
    if (c != '\r') line += c;
  }
  if (started) lines.push_back(line);
  return lines;
}

// Whether a record's wavenumber (1-12), intensity (13-23, trimmed), energy
// (30-39) and molecule (44 to the end, trimmed) read as numbers.
bool readsBack(std::string_view record) {
  double value = 0;
  int molecule = 0;
  return nelvo::tryReadFloat(nelvo::positions(record, 1, 12), value) &&
         nelvo::tryReadFloat(nelvo::trimmed(nelvo::positions(record, 13, 23)), value) &&
         nelvo::tryReadFloat(nelvo::positions(record, 30, 39), value) &&
         nelvo::tryReadInteger(nelvo::trimmed(nelvo::positions(record, 44, 46)), molecule);
}

// What converting the given lines, after `before` lines that each convert,
// must give.
struct Expected {
  std::string records;
  std::int64_t converted = 0;
  std::int64_t skipped = 0;
  std::int64_t unreadable = 0;
  std::int64_t firstUnreadableLine = 0;
};

Expected reference(const std::vector<std::string>& lines, std::size_t before) {
  Expected expected;
  expected.converted = static_cast<std::int64_t>(before);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() < kMinLineLength) {
      ++expected.skipped;
      continue;
    }
    std::string record = line.substr(0, 38) + line.substr(123, 6) + "\r\n";
    record[19] = 'E';
    if (!readsBack(record)) {
      if (expected.unreadable++ == 0)
        expected.firstUnreadableLine = static_cast<std::int64_t>(before + i + 1);
      continue;
    }
    expected.records += record;
    ++expected.converted;
  }
  return expected;
}

// Lines of up to 100 characters, each skipped as too short, that take exactly
// size bytes.
std::string padLines(std::size_t size) {
  std::string pad;
  while (pad.size() < size) {
    const std::size_t line = std::min<std::size_t>(size - pad.size(), 100);
    pad.append(line - 1, 'p');
    pad += '\n';
  }
  return pad;
}

// A private folder for the output, removed when the process ends normally. It
// is on a memory file system where there is one, so that the converter's fsync
// costs nothing.
class OutputFolder {
 public:
  OutputFolder() {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path parent = std::filesystem::is_directory(memory, error)
                                             ? memory
                                             : std::filesystem::temp_directory_path();
    std::string pattern = (parent / "nelvo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
  }
  ~OutputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  const std::filesystem::path& path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
};

// The file's content; empty when it does not exist. Read in one piece: the
// output is a megabyte for every input.
std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string content(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  return content;
}

// The source with the lead, written once: later inputs replace only what follows it.
nelvo::fuzz::MemoryFile& leadSource() {
  static nelvo::fuzz::MemoryFile file;
  static const bool written = [] {
    std::string lead;
    for (std::size_t i = 0; i < kLeadLines; ++i) lead += kLeadLine;
    file.assign(reinterpret_cast<const std::uint8_t*>(lead.data()), lead.size());
    return true;
  }();
  (void)written;
  return file;
}

const std::string& leadRecords() {
  static const std::string records = [] {
    std::string all;
    for (std::size_t i = 0; i < kLeadLines; ++i) all += kLeadRecord;
    return all;
  }();
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static nelvo::fuzz::MemoryFile plainSource;
  static OutputFolder folder;
  const std::filesystem::path target = folder.path() / "lines.par.reduced";
  if (size < kHeaderSize) return 0;

  const bool plain = (data[0] & 1) != 0;
  const std::string_view input(reinterpret_cast<const char*>(data + kHeaderSize),
                               size - kHeaderSize);
  std::string tail;  // what follows the lead
  nelvo::fuzz::MemoryFile* source = &plainSource;
  if (plain) {
    tail = input;
    plainSource.assign(reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size());
  } else {
    const std::size_t room = kReadBlock - kLeadLines * kLeadLine.size();
    const std::size_t edge =
        (data[1] | std::size_t{data[2]} << 8) % (std::min(input.size(), room) + 1);
    tail = padLines(room - edge) + std::string(input);
    source = &leadSource();
    source->replaceFrom(kLeadLines * kLeadLine.size(),
                        reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size());
  }

  const std::vector<std::string> lines = referenceLines(tail);
  const std::size_t lead = plain ? 0 : kLeadLines;
  const Expected expected = reference(lines, lead);
  const bool hasFirstLine = !tail.empty() && tail[0] != kEndOfInput;
  const std::string earlierOutput = plain ? contentOf(target) : std::string();

  nelvo::ConversionCount count;
  try {
    count = nelvo::convertFullWidth(source->path(), target.string());
  } catch (const nelvo::ConversionError& error) {
    require(plain && hasFirstLine && expected.converted == 0,
            "conversion failed although a line converts");
    const std::string start =
        "'" + source->path() + "' is neither a full-width nor a 160-column line list (line 1: ";
    require(std::string_view(error.what()).starts_with(start), "wrong text for no line list");
    require(contentOf(target) == earlierOutput, "a failed conversion changed the earlier output");
    return 0;
  }
  require(!(plain && hasFirstLine && expected.converted == 0),
          "a source with no line to convert did not fail");

  require(count.converted + count.skipped + count.unreadable + count.otherMoleculeLines() ==
              static_cast<std::int64_t>(lead + lines.size()),
          "the counts differ from the reference line count");
  require(count.otherMoleculeLines() == 0, "a full-width line counted as another molecule");
  require(count.converted == expected.converted, "converted differs from the reference");
  require(count.skipped == expected.skipped, "skipped differs from the reference");
  require(count.unreadable == expected.unreadable, "unreadable differs from the reference");
  require(count.firstUnreadableLine == expected.firstUnreadableLine,
          "the first unreadable line differs from the reference");

  const std::string output = contentOf(target);
  require(output.size() == kRecordLength * static_cast<std::size_t>(count.converted),
          "output size is not 46 bytes per converted line");
  const std::size_t leadSize = plain ? 0 : leadRecords().size();
  require(output.compare(0, leadSize, leadRecords(), 0, leadSize) == 0,
          "the lead's records differ");
  require(output.compare(leadSize, std::string::npos, expected.records) == 0,
          "output differs from the reference records");

  const auto entries = std::distance(std::filesystem::directory_iterator(folder.path()),
                                     std::filesystem::directory_iterator());
  require(entries == 1, "a temporary file was left next to the output");
  return 0;
}
