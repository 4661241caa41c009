#include <charconv>
#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "linelist/line_scan.h"
#include "plot_selection.h"

namespace nelvo::cli {

namespace {

// Writes each point as a CSV row, numbers in the shortest form that reads back
// to the same double.
class CsvSink : public PointSink {
 public:
  void addPoint(int molecule, double x, double y) override {
    char row[96];
    char* end = std::to_chars(row, row + 32, x).ptr;
    *end++ = ',';
    const std::string_view name = moleculeName(molecule);
    end = std::copy(name.begin(), name.end(), end);
    *end++ = ',';
    end = std::to_chars(end, row + sizeof(row) - 1, y).ptr;
    *end++ = '\n';
    std::fwrite(row, 1, static_cast<std::size_t>(end - row), stdout);
  }
};

class CountingSink : public PointSink {
 public:
  void addPoint(int, double, double) override {}
};

}  // namespace

int runLines(const std::vector<std::string>& words) {
  const CommandLine line = parseCommandLine(words, kSelectionOptions, {"--count"});
  if (line.positional.size() != 1) throw UsageError("lines takes one FILE");
  const std::string& path = line.positional[0];
  const ScanRequest request = selectionFromCommandLine(line, path);

  if (line.hasFlag("--count")) {
    CountingSink sink;
    std::printf("%lld\n", static_cast<long long>(scanLines(path, request, sink)));
  } else {
    std::fputs("wavenumber,molecule,value\n", stdout);
    CsvSink sink;
    scanLines(path, request, sink);
  }
  return 0;
}

}  // namespace nelvo::cli
