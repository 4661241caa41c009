#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "linelist/converter.h"
#include "linelist/record_file.h"
#include "tool_errors.h"

namespace nelvo::cli {

int runConvert(const CommandLine& line) {
  const std::string& source = line.positional.at(0);
  const std::string target = line.positional.size() == 2 ? line.positional[1] : source + ".reduced";
  const std::string* form = line.value("--form");
  if (form && *form != "full") {
    throw UsageError("--form " + *form + ": only the full-width form is read by this build");
  }
  // A source that opens leaves the target as the file a failed conversion concerns.
  aboutFile(source, [&] { const RecordFile opened(source); });
  const ConversionCount count =
      aboutFile<FileError>(target, [&] { return convertFullWidth(source, target); });
  std::printf("%s\n", conversionMessage(count.converted).c_str());
  if (count.skipped > 0) std::printf("%s\n", skippedLinesMessage(count.skipped).c_str());
  return 0;
}

}  // namespace nelvo::cli
