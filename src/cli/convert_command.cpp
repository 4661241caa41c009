#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "linelist/converter.h"

namespace nelvo::cli {

namespace {

// The form named by --form: "full" or "160"; none given lets the source's first line decide.
SourceForm formOption(const CommandLine& line) {
  const std::string* form = line.value("--form");
  if (form == nullptr) return SourceForm::Detect;
  if (*form == "full") return SourceForm::FullWidth;
  if (*form == "160") return SourceForm::Columns160;
  throw UsageError("--form takes full or 160");
}

}  // namespace

int runConvert(const std::vector<std::string>& words) {
  const CommandLine line = parseCommandLine(words, {"--form"}, {});
  if (line.positional.empty() || line.positional.size() > 2) {
    throw UsageError("convert takes SOURCE [OUTPUT] [--form full|160]");
  }
  const std::string& source = line.positional[0];
  const std::string target = line.positional.size() == 2 ? line.positional[1] : source + ".reduced";
  const ConversionCount count = convertLineList(source, target, formOption(line));
  std::printf("%s\n", conversionReport(count).c_str());
  return 0;
}

}  // namespace nelvo::cli
