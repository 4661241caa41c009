#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "linelist/isotopologues.h"
#include "linelist/line_list.h"
#include "linelist/number_text.h"
#include "order_notice.h"
#include "plot_selection.h"
#include "tool_errors.h"

namespace nelvo::cli {

namespace {

// "molecules:" and each molecule's name from the isotopologue table, as
// --molecules takes it, in number order; a number the table does not name
// stands as its number.
std::string moleculesLine(const std::vector<int>& molecules) {
  std::string line = "molecules:";
  for (const int molecule : molecules) {
    const std::optional<std::string_view> name = moleculeNameOf(molecule);
    line += ' ';
    line += name ? std::string(*name) : std::to_string(molecule);
  }
  return line;
}

}  // namespace

int runRange(const CommandLine& line) {
  const std::string& path = line.positional.at(0);
  LineListRange range;
  const std::optional<std::vector<int>> molecules =
      aboutFile(path, [&] { return readRangeAndMolecules(path, range, formOption(line)); });
  tellLinesOutOfOrder(range.outOfOrderAfter);
  std::printf("%s %s %lld\n", writeFloat(range.nu1).c_str(), writeFloat(range.nu2).c_str(),
              static_cast<long long>(range.countLines));
  if (molecules) std::printf("%s\n", moleculesLine(*molecules).c_str());
  return 0;
}

}  // namespace nelvo::cli
