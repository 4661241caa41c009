#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "linelist/errors.h"

namespace nelvo::cli {

// An error about one file: "FILE: TEXT", FILE as given on the command line and
// TEXT the core's exact message ("lines.reduced: The specified file was not found").
// A text that starts with the file's name in quotes ("'fifo' is not a regular
// file") names it already and stays as it is.
class FileNamedError : public std::runtime_error {
 public:
  FileNamedError(const std::string& path, const std::string& text)
      : std::runtime_error(text.starts_with("'" + path + "'") ? text : path + ": " + text) {}
};

// Standard output could not be written: "standard output: Disk full".
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(int errnoValue)
      : std::runtime_error("standard output: " + systemErrorMessage(errnoValue)) {}
};

// Runs work and returns what it returns; an error of type Raised that escapes it
// (by default any error of the core) is thrown again as a FileNamedError naming
// path. Other errors (an OutputError, a UsageError) pass unchanged.
template <typename Raised = Error, typename Work>
decltype(auto) aboutFile(const std::string& path, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const Raised& error) {
    throw FileNamedError(path, error.what());
  }
}

}  // namespace nelvo::cli
