#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "linelist/line_list.h"
#include "linelist/number_text.h"

namespace nelvo::cli {

int runRange(const std::vector<std::string>& words) {
  const CommandLine line = parseCommandLine(words, {}, {});
  if (line.positional.size() != 1) throw UsageError("range takes one FILE");
  LineListRange range;
  readRange(line.positional[0], range);
  std::printf("%s %s %lld\n", writeFloat(range.nu1).c_str(), writeFloat(range.nu2).c_str(),
              static_cast<long long>(range.countLines));
  return 0;
}

}  // namespace nelvo::cli
