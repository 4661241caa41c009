#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "linelist/errors.h"
#include "linelist/escaped_text.h"

namespace nelvo::cli {

// The tool's text for an error of the core about the file at path: the core's
// exact message, except where the tool can say more than the window's fixed
// texts do: a system error number becomes the system's own text ("Read-only
// file system", "No space left on device" where the window says "Disk full"),
// a folder is "'PATH' is a folder", a list with no whole record "'PATH' holds
// no whole record" and a list of 0 bytes that gives no number "'PATH' is empty".
// "The specified file was not found" and "File access denied" stay.
std::string toolErrorText(const std::string& path, const Error& error);

// The tool's text for an errno value, as toolErrorText says it.
std::string toolSystemErrorText(int errnoValue);

// An error about one file: "FILE: TEXT", FILE as given on the command line and
// TEXT the tool's message ("lines.reduced: The specified file was not found").
// A text that starts with the file's name in quotes ("'fifo' is not a regular
// file") names it already and stays as it is. FILE is written as escapedText
// writes it, as the core's texts write it.
class FileNamedError : public std::runtime_error {
 public:
  FileNamedError(const std::string& path, const std::string& text)
      : std::runtime_error(text.starts_with(quotedText(path)) ? text
                                                              : escapedText(path) + ": " + text) {}
};

// An option's value that does not fit it: "--from: 'abc' is not a number",
// VALUE escaped (escapedText). Fails the command with status 1, like the core's
// errors.
class OptionValueError : public std::runtime_error {
 public:
  OptionValueError(const std::string& option, const std::string& value, const std::string& reason)
      : std::runtime_error(option + ": " + quotedText(value) + " " + reason) {}
};

// Standard output could not be written: "standard output: No space left on device".
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(int errnoValue)
      : std::runtime_error("standard output: " + toolSystemErrorText(errnoValue)) {}
};

// Runs work and returns what it returns; an error of type Raised that escapes it
// (by default any error of the core) is thrown again as a FileNamedError naming
// path, and so is running out of memory ("PATH: out of memory"). Other errors
// (an OutputError, a UsageError) pass unchanged.
template <typename Raised = Error, typename Work>
decltype(auto) aboutFile(const std::string& path, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const std::bad_alloc&) {
    throw FileNamedError(path, "out of memory");
  } catch (const Raised& error) {
    if constexpr (std::is_base_of_v<Error, Raised>) {
      throw FileNamedError(path, toolErrorText(path, error));
    } else if (const auto* core = dynamic_cast<const Error*>(&error)) {
      throw FileNamedError(path, toolErrorText(path, *core));
    } else {
      throw FileNamedError(path, error.what());
    }
  }
}

}  // namespace nelvo::cli
