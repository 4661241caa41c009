#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace nelvo::cli {

// A command line that does not fit the tool's usage. main prints what() on one
// line, then "Try 'nelvo --help'.", and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One command's words after parsing: its positional arguments in order, the
// options given with a value (the last one wins when an option is repeated) and
// the flags given.
struct CommandLine {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;
  std::vector<std::string> flags;

  bool hasFlag(const std::string& flag) const;
  // The option's value, or nullptr when it was not given.
  const std::string* value(const std::string& option) const;
};

// What the arguments ask for: a command with its words, or a text to print on
// standard output before ending with status 0 (the help of the tool or of a
// command, the version).
struct Invocation {
  std::string command;  // "range", "lines", "convert" or "plot"; empty when text is to be printed
  CommandLine line;
  std::string text;
};

// Parses the arguments after the program's name the GNU way: the command
// first, then its options and positional arguments in any order; an option's
// value as "--opt value" or "--opt=value" (also empty: "--opt="); "--" ends the
// options, so a file name may start with '-'; -h and --help for the tool and for
// every command; --version. Each command takes a fixed number of positional
// arguments. Values are kept as given, bytes unaltered; what they mean is the
// command's business. Throws UsageError naming the problem: an unknown command
// or option, a missing or extra argument, a value outside an option's choices.
Invocation parseInvocation(const std::vector<std::string>& arguments);

}  // namespace nelvo::cli
