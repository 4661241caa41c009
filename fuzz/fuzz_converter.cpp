// Fuzzes convertFullWidth on arbitrary source bytes.
//
// A plain reference splitter cuts the input into lines (LF ends a line, CR is
// dropped, Ctrl-Z ends the input, a last line without LF counts) and builds the
// expected records. The converter must count every line as converted or
// skipped, write 46 bytes per converted line, each record ending CR LF with 'E'
// at position 20, write exactly the reference output, and leave no temporary
// file behind.
#include <unistd.h>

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
  const std::filesystem::path target = folder.path() / "lines.par.reduced";

  source.assign(data, size);
  const nelvo::ConversionCount count = nelvo::convertFullWidth(source.path(), target.string());

  const std::vector<std::string> lines =
      referenceLines(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string expected;
  std::int64_t expectedConverted = 0;
  for (const std::string& line : lines) {
    if (line.size() < kMinLineLength) continue;
    std::string record = line.substr(0, 38) + line.substr(123, 6) + "\r\n";
    record[19] = 'E';
    expected += record;
    ++expectedConverted;
  }

  require(count.converted + count.skipped == static_cast<std::int64_t>(lines.size()),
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
