#include "command_line.h"

#include <algorithm>

namespace nelvo::cli {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

bool CommandLine::hasFlag(const std::string& flag) const {
  return contains(flags, flag);
}

const std::string* CommandLine::value(const std::string& option) const {
  const auto found = values.find(option);
  return found == values.end() ? nullptr : &found->second;
}

CommandLine parseCommandLine(const std::vector<std::string>& words,
                             const std::vector<std::string>& valueOptions,
                             const std::vector<std::string>& flagOptions) {
  CommandLine line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.size() < 2 || word.compare(0, 2, "--") != 0) {
      line.positional.push_back(word);
    } else if (contains(valueOptions, word)) {
      if (i + 1 == words.size()) throw UsageError("option " + word + " needs a value");
      line.values[word] = words[++i];
    } else if (contains(flagOptions, word)) {
      line.flags.push_back(word);
    } else {
      throw UsageError("unknown option " + word);
    }
  }
  return line;
}

}  // namespace nelvo::cli
