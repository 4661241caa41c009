/*
 * Turns the core's errors into the tool's message texts. A FileError's code picks a folder,
 * whole-record or system text. A ConversionError about a regular file of zero bytes reads as "is
 * empty". Every other error keeps its own message.
 */
#include "tool_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace nelvo::cli {

std::string toolSystemErrorText(int errnoValue) {
  // Only these four errno values take systemErrorMessage's text; any other code takes the C
  // library's strerror text.
  switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
      return systemErrorMessage(errnoValue);
    default:
      return std::strerror(errnoValue);
  }
}

std::string toolErrorText(const std::string& path, const Error& error) {
  if (const auto* file = dynamic_cast<const FileError*>(&error)) {
    switch (file->code()) {
      case EISDIR:
        return "'" + path + "' is a folder";
      case FileError::kSeekBeforeStart:
        return "'" + path + "' holds no whole record";
      case FileError::kReadBeyondEnd:
      case FileError::kNotRegularFile:
      case FileError::kSameFile:
        return error.what();
      default:
        return toolSystemErrorText(file->code());
    }
  }
  struct stat info {};
  // stat runs only for a conversion error; if it fails, or the path is not a regular file of size
  // 0, the core's message stands.
  if (dynamic_cast<const ConversionError*>(&error) != nullptr && ::stat(path.c_str(), &info) == 0 &&
      S_ISREG(info.st_mode) && info.st_size == 0) {
    return "'" + path + "' is empty";
  }
  return error.what();
}

}  // namespace nelvo::cli
