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

  // "'TEXT' is not a valid floating point value", TEXT unaltered but for NUL
  // bytes, written "\0" so that the message stays whole wherever it is shown.
  static ConversionError notAFloat(std::string_view text);
  // "'TEXT' is not a valid integer value", TEXT as above.
  static ConversionError notAnInteger(std::string_view text);
};

// A failed file operation. code() is the system's error number (errno) for a
// failed system call, or the line-list code of the two conditions the system
// does not report itself.
class FileError : public Error {
 public:
  static constexpr int kReadBeyondEnd = 100;    // a read past the last whole record
  static constexpr int kSeekBeforeStart = 131;  // positioning before the first record

  const char* kind() const noexcept override { return "FileError"; }
  int code() const noexcept { return code_; }

  // The error for the errno left by a failed system call.
  static FileError fromErrno(int errnoValue);
  // "Read beyond end of file": fewer bytes than a whole record were left.
  static FileError readBeyondEnd();
  // "I/O error 131": a record before the first one was asked for.
  static FileError seekBeforeStart();

 private:
  FileError(int code, const std::string& message) : Error(message), code_(code) {}
  int code_;
};

// The user-visible text for an errno value: "The specified file was not found",
// "File access denied", "Disk full" or "I/O error N".
std::string systemErrorMessage(int errnoValue);

}  // namespace nelvo
