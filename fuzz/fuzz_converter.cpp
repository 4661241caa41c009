// Fuzzes convertLineList on arbitrary source bytes read a few bytes at a time.
//
// Input: byte 0 picks the read size, the form and the length, the rest is the
// source. Its low six bits modulo 17 give the read size: 1 to 16 bytes, or (0)
// the converter's default. So line ends, CR LF pairs, Ctrl-Z and the first line
// fall across reads everywhere. Bit 7 clear forces the full-width form; set, the
// form is detected from the first line. Bit 6 set repeats the source until it
// holds enough lines for more than a 1 MiB block of output (up to a few MiB),
// so that the converter's writes cross its write-block flush; reads are then
// 4096 times as large, to keep an execution short.
//
// A plain reference splitter cuts the source into lines (LF ends a line, CR is
// dropped, Ctrl-Z ends the input, a last line without LF counts; without any LF
// before the input's end a CR ends a line) and counts the CRs that join lines.
// In the full-width form, forced or detected, a line shorter than 129
// characters is skipped; a longer one gives the record of its positions 1-39
// and 125-129 with 'E' at position 20, written when its numbers read back
// through the core's general number readers and otherwise counted as
// unreadable, the first of them by its line number; a molecule number of 10 or
// more (127-128 not blank) is another molecule when the rest reads back.
// In the 160-column form a line shorter than 55 characters is skipped; columns
// 1-2 that hold no integer make it unreadable, a molecule other than 1..3 makes
// it another molecule's; otherwise its record is columns 4-15 (wavenumber),
// the intensity of columns 16-25 split at its first exponent letter (the
// mantissa without its leading blanks right-aligned in positions 13-19, 'E',
// the exponent without its trailing blanks left-aligned in 21-23; unreadable
// when either does not fit), a blank, columns 36-40 (air half-width), 46-55
// (lower-state energy), four blanks and the molecule digit, written when it
// reads back and otherwise unreadable.
// The records are written sorted by wavenumber, stably, and the count says
// whether they had to be. The converter must count every line once and write
// exactly the reference records. When no line converts, it must fail with a
// ConversionError (quoting the reference's first line when the source has lines
// and none of another molecule) and leave the earlier output as it was. No
// temporary file may be left behind.
//
// A source that starts like a gzip, bzip2, xz or zstd stream is read as the
// text CompressedSource gives; one that cannot be decoded to its end must fail
// with the same damaged-data error, leaving the earlier output as it was.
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
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "linelist/compressed_source.h"
#include "linelist/converter.h"
#include "linelist/errors.h"
#include "linelist/number_text.h"
#include "linelist/source_form.h"
#include "memory_file.h"

namespace {

using nelvo::fuzz::require;

constexpr std::size_t kRecordLength = 46;
constexpr std::size_t kHeaderSize = 1;
constexpr std::size_t kReadSizes = 17;  // 1..16 bytes and the default
constexpr std::uint8_t kDetectBit = 0x80;
constexpr std::uint8_t kRepeatBit = 0x40;
constexpr std::uint8_t kReadSizeBits = 0x3f;
// A repeated source holds at least this many lines: more records than a 1 MiB
// write block takes, when they convert. It stays under kRepeatedBytesLimit.
constexpr std::size_t kRepeatedLines = (std::size_t{1} << 20) / kRecordLength + 1000;
constexpr std::size_t kRepeatedBytesLimit = std::size_t{6} << 20;
constexpr std::size_t kRepeatedReadFactor = 4096;
constexpr char kEndOfInput = 26;  // Ctrl-Z

// The text a source stands for, decompressed when it is compressed; the error
// decoding it, if any.
struct SourceText {
  std::string text;
  std::string damage;
};

SourceText sourceTextOf(const std::string& path) {
  SourceText result;
  try {
    nelvo::CompressedSource source(path);
    char block[4096];
    for (std::int64_t offset = 0;;) {
      const std::size_t got = source.readAt(offset, block, sizeof block);
      if (got == 0) break;
      result.text.append(block, got);
      offset += static_cast<std::int64_t>(got);
    }
  } catch (const nelvo::FileError& error) {
    require(error.code() == nelvo::FileError::kDamagedCompressed, "a memory file failed to read");
    result.damage = error.what();
  }
  return result;
}

std::size_t readSizeOf(std::uint8_t header) {
  const std::size_t pick = (header & kReadSizeBits) % kReadSizes;
  if (pick == 0) return nelvo::kConversionReadBytes;
  return (header & kRepeatBit) != 0 ? pick * kRepeatedReadFactor : pick;
}

// The source, or with the repeat bit copies of it end to end, enough for
// kRepeatedLines lines.
std::string sourceOf(std::uint8_t header, std::string_view input) {
  if ((header & kRepeatBit) == 0 || input.empty()) return std::string(input);
  const std::size_t lines = std::max<std::size_t>(
      1, static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')));
  const std::size_t copies = std::min((kRepeatedLines + lines - 1) / lines,
                                      std::max<std::size_t>(1, kRepeatedBytesLimit / input.size()));
  std::string source;
  source.reserve(copies * input.size());
  for (std::size_t i = 0; i < copies; ++i) source += input;
  return source;
}

struct ReferenceLines {
  std::vector<std::string> lines;
  std::int64_t joined = 0;  // CRs followed by something else than LF, in a source with LFs
};

ReferenceLines referenceLines(std::string_view source) {
  source = source.substr(0, std::min(source.size(), source.find(kEndOfInput)));
  const char lineEnd = source.find('\n') == std::string_view::npos ? '\r' : '\n';
  ReferenceLines reference;
  std::vector<std::string>& lines = reference.lines;
  std::string line;
  bool started = false;
  // Whole stretches between CRs and LFs at a time: repeated sources are long.
  std::size_t nextCr = source.find('\r'), nextLf = source.find('\n');
  for (std::size_t at = 0; at < source.size();) {
    if (nextCr < at) nextCr = source.find('\r', at);
    if (nextLf < at) nextLf = source.find('\n', at);
    const std::size_t stop = std::min({nextCr, nextLf, source.size()});
    if (stop > at) {
      line.append(source.substr(at, stop - at));
      started = true;
    }
    if (stop == source.size()) break;
    at = stop + 1;
    if (source[stop] == lineEnd) {
      lines.push_back(line);
      line.clear();
      started = false;
      continue;
    }
    // A CR in a source with LFs: dropped, joining lines unless an LF follows.
    started = true;
    if (at < source.size() && source[at] != '\n') ++reference.joined;
  }
  if (started) lines.push_back(line);
  return reference;
}

// Whether a record's wavenumber (1-12), intensity (13-23, trimmed), air
// half-width (24-29), energy (30-39) and molecule (44 to the end, trimmed) read
// as numbers.
bool readsBack(std::string_view record) {
  double value = 0;
  int molecule = 0;
  return nelvo::tryReadFloat(nelvo::positions(record, 1, 12), value) &&
         nelvo::tryReadFloat(nelvo::trimmed(nelvo::positions(record, 13, 23)), value) &&
         nelvo::tryReadFloat(nelvo::positions(record, 24, 29), value) &&
         nelvo::tryReadFloat(nelvo::positions(record, 30, 39), value) &&
         nelvo::tryReadInteger(nelvo::trimmed(nelvo::positions(record, 44, 46)), molecule);
}

// What converting the lines must give.
struct Expected {
  std::string records;
  std::int64_t converted = 0;
  std::int64_t skipped = 0;
  std::int64_t unreadable = 0;
  std::int64_t firstUnreadableLine = 0;
  std::int64_t otherMolecules = 0;
  bool sorted = false;
};

double wavenumberOf(std::string_view record) {
  double value = 0;
  nelvo::tryReadFloat(nelvo::positions(record, 1, 12), value);
  return value;
}

enum class Outcome { Skipped, Record, OtherMolecule, Unreadable };

// A full-width line's outcome, and its record when it has one.
Outcome fullWidthLine(const std::string& line, std::string& record) {
  if (line.size() < nelvo::kFullWidthMinLength) return Outcome::Skipped;
  record = line.substr(0, 39) + line.substr(124, 5) + "\r\n";
  record[19] = 'E';
  int molecule = 0;
  const bool numbered = line[126] != ' ' || line[127] != ' ';
  bool readable =
      !numbered ||
      (nelvo::tryReadInteger(nelvo::trimmed(std::string_view(line).substr(126, 3)), molecule) &&
       molecule >= 0);
  if (readable && molecule >= 10) {
    record.replace(42, 2, " 1");
    if (readsBack(record)) return Outcome::OtherMolecule;
    readable = false;
  }
  return readable && readsBack(record) ? Outcome::Record : Outcome::Unreadable;
}

// Positions 13-23 of a 160-column line's intensity field (columns 16-25), or
// nothing when it has no exponent letter or its parts do not fit.
std::optional<std::string> columns160Intensity(std::string_view field) {
  const std::size_t letter = field.find_first_of("Ee");
  if (letter == std::string_view::npos) return std::nullopt;
  std::string_view mantissa = field.substr(0, letter);
  mantissa.remove_prefix(std::min(mantissa.size(), mantissa.find_first_not_of(' ')));
  std::string_view exponent = field.substr(letter + 1);
  const std::size_t exponentEnd = exponent.find_last_not_of(' ');
  exponent = exponent.substr(0, exponentEnd == std::string_view::npos ? 0 : exponentEnd + 1);
  constexpr std::size_t kMantissaRoom = 7, kExponentRoom = 3;
  if (mantissa.size() > kMantissaRoom || exponent.size() > kExponentRoom) return std::nullopt;
  return std::string(kMantissaRoom - mantissa.size(), ' ') + std::string(mantissa) + 'E' +
         std::string(exponent) + std::string(kExponentRoom - exponent.size(), ' ');
}

// A 160-column line's outcome, and its record when it has one.
Outcome columns160Line(const std::string& line, std::string& record) {
  if (line.size() < nelvo::kColumns160MinLength) return Outcome::Skipped;
  int molecule = 0;
  if (!nelvo::tryReadInteger(nelvo::trimmed(std::string_view(line).substr(0, 2)), molecule) ||
      molecule < 0) {
    return Outcome::Unreadable;
  }
  if (molecule < 1 || molecule > 3) return Outcome::OtherMolecule;
  const std::optional<std::string> intensity =
      columns160Intensity(std::string_view(line).substr(15, 10));
  if (!intensity) return Outcome::Unreadable;
  record = line.substr(3, 12) + *intensity + " " + line.substr(35, 5) + line.substr(45, 10) +
           "    " + static_cast<char>('0' + molecule) + "\r\n";
  return readsBack(record) ? Outcome::Record : Outcome::Unreadable;
}

// A line's outcome, its record, and the record's wavenumber.
struct LineResult {
  Outcome outcome;
  std::string record;
  double wavenumber = 0;
};

Expected referenceOf(const std::vector<std::string>& lines, nelvo::SourceForm form) {
  Expected expected;
  std::vector<std::pair<double, std::string>> records;
  // Each distinct line is read once: a repeated source has few.
  std::unordered_map<std::string_view, LineResult> known;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto [found, isNew] = known.try_emplace(lines[i]);
    LineResult& result = found->second;
    if (isNew) {
      result.outcome = form == nelvo::SourceForm::Columns160
                           ? columns160Line(lines[i], result.record)
                           : fullWidthLine(lines[i], result.record);
      result.wavenumber = wavenumberOf(result.record);
    }
    switch (result.outcome) {
      case Outcome::Skipped:
        ++expected.skipped;
        break;
      case Outcome::OtherMolecule:
        ++expected.otherMolecules;
        break;
      case Outcome::Unreadable:
        if (expected.unreadable++ == 0)
          expected.firstUnreadableLine = static_cast<std::int64_t>(i + 1);
        break;
      case Outcome::Record:
        records.emplace_back(result.wavenumber, result.record);
        ++expected.converted;
        break;
    }
  }
  const auto below = [](const auto& a, const auto& b) { return a.first < b.first; };
  expected.sorted = !std::is_sorted(records.begin(), records.end(), below);
  std::stable_sort(records.begin(), records.end(), below);
  expected.records.reserve(records.size() * kRecordLength);
  for (const auto& sortedRecord : records) expected.records += sortedRecord.second;
  return expected;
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

// The file's content; empty when it does not exist.
std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void checkAgainst(const nelvo::ConversionCount& count, const std::string& output,
                  const Expected& expected) {
  require(count.otherMoleculeLines() == expected.otherMolecules,
          "other molecules differ from the reference");
  require(count.sorted == expected.sorted, "sorted differs from the reference");
  require(count.converted == expected.converted, "converted differs from the reference");
  require(count.skipped == expected.skipped, "skipped differs from the reference");
  require(count.unreadable == expected.unreadable, "unreadable differs from the reference");
  require(count.firstUnreadableLine == expected.firstUnreadableLine,
          "the first unreadable line differs from the reference");
  require(output == expected.records, "output differs from the reference records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static nelvo::fuzz::MemoryFile source;
  static OutputFolder folder;
  const std::filesystem::path target = folder.path() / "lines.par.reduced";
  if (size < kHeaderSize) return 0;

  const std::size_t readBytes = readSizeOf(data[0]);
  const bool detect = (data[0] & kDetectBit) != 0;
  const std::string input = sourceOf(
      data[0],
      std::string_view(reinterpret_cast<const char*>(data + kHeaderSize), size - kHeaderSize));
  source.assign(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());

  const SourceText text = sourceTextOf(source.path());
  if (!text.damage.empty()) {
    const std::string earlierOutput = contentOf(target);
    try {
      nelvo::convertLineList(source.path(), target.string(), nelvo::SourceForm::Detect, readBytes);
      require(false, "a damaged compressed source converted");
    } catch (const nelvo::FileError& error) {
      require(error.what() == text.damage, "a damaged compressed source failed otherwise");
    }
    require(contentOf(target) == earlierOutput, "a failed conversion changed the earlier output");
    return 0;
  }
  const ReferenceLines reference = referenceLines(text.text);
  const std::vector<std::string>& lines = reference.lines;
  const nelvo::SourceForm form = detect && !lines.empty() ? nelvo::detectSourceForm(lines.front())
                                                          : nelvo::SourceForm::FullWidth;
  const Expected expected = referenceOf(lines, form);
  const bool mustFail = expected.converted == 0;
  const std::string earlierOutput = contentOf(target);

  nelvo::ConversionCount count;
  try {
    count = nelvo::convertLineList(
        source.path(), target.string(),
        detect ? nelvo::SourceForm::Detect : nelvo::SourceForm::FullWidth, readBytes);
  } catch (const nelvo::ConversionError& error) {
    const std::string_view text = error.what();
    require(mustFail, "conversion failed although a line converts");
    if (!lines.empty() && expected.otherMolecules == 0) {
      require(text == nelvo::ConversionError::notALineList(source.path(), lines.front()).what(),
              "wrong text for no line list");
    } else {
      require(text.starts_with("0 lines have been converted.") &&
                  text.ends_with("No line of H2O, CO2 or O3 was found; nothing was written."),
              "wrong text for no line found");
    }
    require(contentOf(target) == earlierOutput, "a failed conversion changed the earlier output");
    return 0;
  }
  require(!mustFail && count.converted > 0, "a source with no line to convert did not fail");
  require(count.joinedLines == reference.joined, "joined lines differ from the reference");

  require(count.form == form, "the form differs from the one the first line shows");
  require(count.converted + count.skipped + count.unreadable + count.otherMoleculeLines() ==
              static_cast<std::int64_t>(lines.size()),
          "the counts differ from the reference line count");
  const std::string output = contentOf(target);
  require(output.size() == kRecordLength * static_cast<std::size_t>(count.converted),
          "output size is not 46 bytes per converted line");
  checkAgainst(count, output, expected);

  const auto entries = std::distance(std::filesystem::directory_iterator(folder.path()),
                                     std::filesystem::directory_iterator());
  require(entries == 1, "a temporary file was left next to the output");
  return 0;
}
