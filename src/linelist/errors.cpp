/*
 * Builds each error's code and user-visible text. Every file name, field text and reason passes
 * through escapedText() or quotedText(), so control bytes show as escapes. systemErrorMessage()
 * maps errno values to a few fixed texts, with several values sharing one text.
 */
#include "errors.h"

#include <cerrno>

#include "escaped_text.h"

namespace nelvo {

ConversionError ConversionError::notAFloat(std::string_view text) {
  return ConversionError(quotedText(text) + " is not a valid floating point value");
}

ConversionError ConversionError::notAnInteger(std::string_view text) {
  return ConversionError(quotedText(text) + " is not a valid integer value");
}

ConversionError ConversionError::notALineList(std::string_view name, std::string_view firstLine) {
  constexpr std::size_t kQuotedLength = 80;
  // The cut comes before escaping, so the 80 counts input bytes, not written characters, and the
  // escaped line can be longer. A cut inside a UTF-8 character leaves bytes that escapedText()
  // reads as Latin-1. A 100-byte line shows its first 80 bytes followed by "...".
  std::string line = escapedText(firstLine.substr(0, kQuotedLength));
  if (firstLine.size() > kQuotedLength) line += "...";
  return ConversionError(quotedText(name) +
                         " is neither a full-width nor a 160-column line list (line 1: " + line +
                         ")");
}

FileError FileError::fromErrno(int errnoValue) {
  // The code keeps the errno value itself, so callers can test code() against errno constants.
  return FileError(errnoValue, systemErrorMessage(errnoValue));
}

FileError FileError::readBeyondEnd() {
  return FileError(kReadBeyondEnd, "Read beyond end of file");
}

FileError FileError::seekBeforeStart() {
  // The text has the same form as systemErrorMessage() gives for an errno value it does not name.
  return FileError(kSeekBeforeStart, "I/O error " + std::to_string(kSeekBeforeStart));
}

FileError FileError::notRegularFile(std::string_view path) {
  return FileError(kNotRegularFile, quotedText(path) + " is not a regular file");
}

FileError FileError::sameFile(std::string_view target) {
  return FileError(kSameFile, quotedText(target) + " is the source file itself");
}

FileError FileError::damagedCompressed(std::string_view path, std::string_view format,
                                       std::string_view reason) {
  return FileError(kDamagedCompressed, quotedText(path) + " is a damaged " + std::string(format) +
                                           " file (" + escapedText(reason) + ")");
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
    // Any other value shows its number, so errno 5 gives "I/O error 5".
    default:
      return "I/O error " + std::to_string(errnoValue);
  }
}

}  // namespace nelvo
