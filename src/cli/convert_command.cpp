#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "linelist/converter.h"

namespace nelvo::cli {

int runConvert(const std::vector<std::string>& words) {
  const CommandLine line = parseCommandLine(words, {}, {});
  if (line.positional.empty() || line.positional.size() > 2) {
    throw UsageError("convert takes SOURCE [OUTPUT]");
  }
  const std::string& source = line.positional[0];
  const std::string target = line.positional.size() == 2 ? line.positional[1] : source + ".reduced";
  const ConversionCount count = convertFullWidth(source, target);
  std::printf("%s\n", conversionMessage(count.converted).c_str());
  if (count.skipped > 0) std::printf("%s\n", skippedLinesMessage(count.skipped).c_str());
  return 0;
}

}  // namespace nelvo::cli
