// Fuzzes convertFullWidth on arbitrary source bytes that cross a read-block edge.
//
// The converter reads its source in blocks of kReadBlock bytes. The source made
// from an input is a fixed lead of whole full-width lines, then pad lines, then
// the input after its two header bytes; the header (little-endian) picks where
// in the input the first block ends, and the pad fills the first block up to
// that place. So every byte of an input, a CR before its LF, a Ctrl-Z, the
// middle of a long line, falls at a block edge for some header.
//
// A plain reference splitter cuts pad and input into lines (LF ends a line, CR
// is dropped, Ctrl-Z ends the input, a last line without LF counts) and builds
// the expected records after the lead's. The converter must count every line as
// converted or skipped, write 46 bytes per converted line, each record ending
// CR LF with 'E' at position 20, write exactly the reference output, and leave
// no temporary file behind.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_check.h"
#include "linelist/converter.h"
#include "linelist/errors.h"
#include "memory_file.h"

namespace {

using nelvo::fuzz::require;

constexpr std::size_t kRecordLength = 46;
constexpr std::size_t kMinLineLength = 129;
constexpr std::size_t kHeaderSize = 2;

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

// As many lead lines as fit before the room: the part of the source that stays
// the same for every input.
std::size_t leadLineCount() {
  return (kReadBlock - kRoom) / kLeadLine.size();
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

std::vector<std::string> referenceLines(std::string_view input) {
  std::vector<std::string> lines;
  std::string line;
  bool started = false;
  for (const char c : input) {
    if (c == 26) break;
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

// A private folder under the temporary directory holding the output, removed
// when the process ends normally.
class OutputFolder {
 public:
  OutputFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nelvo-fuzz-XXXXXX").string();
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

std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static nelvo::fuzz::MemoryFile source;
  static OutputFolder folder;
  static const std::size_t leadBytes = [] {
    std::string lead;
    for (std::size_t i = 0; i < leadLineCount(); ++i) lead += kLeadLine;
    source.assign(reinterpret_cast<const std::uint8_t*>(lead.data()), lead.size());
    return lead.size();
  }();
  const std::filesystem::path target = folder.path() / "lines.par.reduced";
  if (size < kHeaderSize) return 0;

  const std::string_view input(reinterpret_cast<const char*>(data + kHeaderSize),
                               size - kHeaderSize);
  const std::size_t room = kReadBlock - leadBytes;
  const std::size_t edge =
      (data[0] | std::size_t{data[1]} << 8) % (std::min(input.size(), room) + 1);
  const std::string tail = padLines(room - edge) + std::string(input);
  source.replaceFrom(leadBytes, reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size());

  const nelvo::ConversionCount count = nelvo::convertFullWidth(source.path(), target.string());

  const std::vector<std::string> lines = referenceLines(tail);
  static const std::string leadRecords = [] {
    std::string records;
    for (std::size_t i = 0; i < leadLineCount(); ++i) records += kLeadRecord;
    return records;
  }();
  std::string expected = leadRecords;
  std::int64_t expectedConverted = static_cast<std::int64_t>(leadLineCount());
  for (const std::string& line : lines) {
    if (line.size() < kMinLineLength) continue;
    std::string record = line.substr(0, 38) + line.substr(123, 6) + "\r\n";
    record[19] = 'E';
    expected += record;
    ++expectedConverted;
  }

  require(
      count.converted + count.skipped == static_cast<std::int64_t>(leadLineCount() + lines.size()),
      "converted + skipped differs from the reference line count");
  require(count.converted == expectedConverted, "converted differs from the reference");

  const std::string output = contentOf(target);
  require(output.size() == kRecordLength * static_cast<std::size_t>(count.converted),
          "output size is not 46 bytes per converted line");
  for (std::size_t at = 0; at < output.size(); at += kRecordLength) {
    require(output[at + 19] == 'E', "record without 'E' at position 20");
    require(output.compare(at + 44, 2, "\r\n") == 0, "record not ended by CR LF");
  }
  require(output == expected, "output differs from the reference records");

  const auto entries = std::distance(std::filesystem::directory_iterator(folder.path()),
                                     std::filesystem::directory_iterator());
  require(entries == 1, "a temporary file was left next to the output");
  return 0;
}
