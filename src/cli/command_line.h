#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace nelvo::cli {

// A command line that does not fit a command's usage; the tool prints the usage
// and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words after a command's name, split into positional arguments, options
// with a value ("--from 1000") and flags ("--count"). Unknown options and
// missing values are usage errors.
struct CommandLine {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;
  std::vector<std::string> flags;

  bool hasFlag(const std::string& flag) const;
  // The option's value, or nullptr when it was not given.
  const std::string* value(const std::string& option) const;
};

CommandLine parseCommandLine(const std::vector<std::string>& words,
                             const std::vector<std::string>& valueOptions,
                             const std::vector<std::string>& flagOptions);

}  // namespace nelvo::cli
