#include "errors.h"

#include <cerrno>

namespace nelvo {

namespace {

// The text as it stands, except that a NUL byte, which would end the message
// where it is shown, is written "\0".
std::string escaped(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (c == '\0') {
      result += "\\0";
    } else {
      result += c;
    }
  }
  return result;
}

std::string quoted(std::string_view text) {
  return "'" + escaped(text) + "'";
}

}  // namespace

ConversionError ConversionError::notAFloat(std::string_view text) {
  return ConversionError(quoted(text) + " is not a valid floating point value");
}

ConversionError ConversionError::notAnInteger(std::string_view text) {
  return ConversionError(quoted(text) + " is not a valid integer value");
}

ConversionError ConversionError::notALineList(std::string_view name, std::string_view firstLine) {
  constexpr std::size_t kQuotedLength = 80;
  std::string line = escaped(firstLine.substr(0, kQuotedLength));
  if (firstLine.size() > kQuotedLength) line += "...";
  return ConversionError(
      quoted(name) + " is neither a full-width nor a 160-column line list (line 1: " + line + ")");
}

FileError FileError::fromErrno(int errnoValue) {
  return FileError(errnoValue, systemErrorMessage(errnoValue));
}

FileError FileError::readBeyondEnd() {
  return FileError(kReadBeyondEnd, "Read beyond end of file");
}

FileError FileError::seekBeforeStart() {
  return FileError(kSeekBeforeStart, "I/O error " + std::to_string(kSeekBeforeStart));
}

FileError FileError::notRegularFile(std::string_view path) {
  return FileError(kNotRegularFile, quoted(path) + " is not a regular file");
}

FileError FileError::sameFile(std::string_view target) {
  return FileError(kSameFile, quoted(target) + " is the source file itself");
}

std::string systemErrorMessage(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
      return "The specified file was not found";
    case EACCES:
    case EPERM:
    case EISDIR:  // a folder chosen where a file is expected
      return "File access denied";
    case ENOSPC:
    case EDQUOT:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(errnoValue);
  }
}

}  // namespace nelvo
