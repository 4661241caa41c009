#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "linelist/line_list.h"
#include "linelist/number_text.h"
#include "order_notice.h"
#include "plot_selection.h"
#include "tool_errors.h"

namespace nelvo::cli {

int runRange(const CommandLine& line) {
  const std::string& path = line.positional.at(0);
  LineListRange range;
  aboutFile(path, [&] { readRange(path, range, formOption(line)); });
  tellLinesOutOfOrder(range.outOfOrderAfter);
  std::printf("%s %s %lld\n", writeFloat(range.nu1).c_str(), writeFloat(range.nu2).c_str(),
              static_cast<long long>(range.countLines));
  return 0;
}

}  // namespace nelvo::cli
