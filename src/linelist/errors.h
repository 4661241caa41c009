#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace nelvo {

// Base of every error the core raises. what() is the exact text a user sees;
// kind() names the error's type for the fatal start-up box.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  virtual const char* kind() const noexcept = 0;
};

// A text that is not a number of the expected kind.
class ConversionError : public Error {
 public:
  using Error::Error;
  const char* kind() const noexcept override { return "ConversionError"; }

  // "'TEXT' is not a valid floating point value", TEXT written as
  // escapedText writes it (NUL as "\0", ESC as "\x1b", ...), so that the message
  // stays whole and inert wherever it is shown.
  static ConversionError notAFloat(std::string_view text);
  // "'TEXT' is not a valid integer value", TEXT as above.
  static ConversionError notAnInteger(std::string_view text);
  // "'NAME' is neither a full-width nor a 160-column line list (line 1: LINE)":
  // a converter source none of whose lines converts. LINE is the first line
  // without its line end, cut to its first 80 bytes followed by "..." when
  // longer; NAME and LINE written as escapedText writes them, so that a binary
  // file shows no control byte raw ("\x1f\x8b\x08...").
  static ConversionError notALineList(std::string_view name, std::string_view firstLine);
};

// A failed file operation. code() is the system's error number (errno) for a
// failed system call, or the line-list code of the two conditions the system
// does not report itself.
class FileError : public Error {
 public:
  static constexpr int kReadBeyondEnd = 100;    // a read past the last whole record
  static constexpr int kSeekBeforeStart = 131;  // positioning before the first record
  // Codes of the program's own refusals, above every errno value.
  static constexpr int kNotRegularFile = 1001;     // a FIFO, a device, a socket, ...
  static constexpr int kSameFile = 1002;           // a conversion onto its own source
  static constexpr int kDamagedCompressed = 1003;  // compressed data that cannot be decoded

  const char* kind() const noexcept override { return "FileError"; }
  int code() const noexcept { return code_; }

  // The error for the errno left by a failed system call.
  static FileError fromErrno(int errnoValue);
  // "Read beyond end of file": fewer bytes than a whole record were left.
  static FileError readBeyondEnd();
  // "I/O error 131": a record before the first one was asked for.
  static FileError seekBeforeStart();
  // "'PATH' is not a regular file": a FIFO, device or socket where a file is
  // read or written. PATH is the name as the caller gave it, escaped (escapedText).
  static FileError notRegularFile(std::string_view path);
  // "'TARGET' is the source file itself": an output that is the same file
  // (same device and inode) as the input it would be made from.
  static FileError sameFile(std::string_view target);
  // "'PATH' is a damaged FORMAT file (REASON)": compressed data (FORMAT "gzip",
  // "bzip2", "xz" or "zstd") that its decoder refuses, cut short or followed by
  // bytes that start no further stream. PATH escaped (escapedText).
  static FileError damagedCompressed(std::string_view path, std::string_view format,
                                     std::string_view reason);

 private:
  FileError(int code, const std::string& message) : Error(message), code_(code) {}
  int code_;
};

// The user-visible text for an errno value: "The specified file was not found",
// "File access denied", "Disk full" or "I/O error N".
std::string systemErrorMessage(int errnoValue);

}  // namespace nelvo
