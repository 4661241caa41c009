#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nelvo {

// A file written whole or not at all. Independent of line lists: any output
// (a converted line list, an exported image) goes through it.
//
// Paths are raw bytes, passed to the system as they are; they are never
// re-encoded. Errors are FileError with the usual texts ("File access denied",
// "The specified file was not found", "Disk full", "I/O error N") or
// "'PATH' is not a regular file".
//
// Contract:
//  - Construction checks the target at once, before any data is made, so a
//    caller can fail early: an existing folder is "File access denied", any
//    other existing target that is not a regular file (FIFO, device, socket)
//    is "'PATH' is not a regular file" and is never opened; an existing file
//    the caller may not write is "File access denied" and stays untouched.
//  - A symlink target writes through: the file the link names (followed to the
//    end of a chain of links) is replaced, and the link stays a link.
//  - The data goes to a new file in the target's folder, named
//    ".nelvo-XXXXXX.partial" (XXXXXX random), created exclusively; commit()
//    flushes it to disk and renames it over the target. An existing target's
//    mode is kept, and its owner and group where the system allows.
//  - Without commit() (a failure, an exception), the destructor removes the
//    temporary file and the target stays as it was. SIGINT, SIGTERM, SIGHUP
//    and SIGXFSZ while the file is open remove it too, then end the process as
//    usual. Only a SIGKILL leaves a ".nelvo-*.partial" file behind.
//  - When the folder refuses a new file but the existing target is writable,
//    the target itself is truncated and written (no rename): a failure midway
//    then leaves it partly written. It is truncated only at the first write or
//    at commit(), so an OutputFile destroyed before either leaves it untouched.
//
// Example:
//   OutputFile out(path);        // fails here for a FIFO or a read-only file
//   out.write(header);
//   out.write(body);
//   out.commit();                // the target now holds header and body
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends bytes. Throws FileError.
  void write(const char* data, std::size_t size);
  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }

  // Flushes the data to disk and puts it in place of the target. Throws
  // FileError; after a failure the destructor still cleans up.
  void commit();

  // True when the target is written in place (its folder refused a new file).
  bool writesInPlace() const noexcept { return inPlace_; }

 private:
  void createTemporary(bool existing);
  void openInPlace(const std::string& path);
  void truncateInPlace();
  // Closes what is open and removes an uncommitted temporary file.
  void release() noexcept;

  std::string folder_;         // the resolved target's folder
  std::string name_;           // the resolved target's name in it
  std::string temporaryName_;  // in folder_; empty when writing in place
  int folderFd_ = -1;
  int fd_ = -1;
  int registration_ = -1;
  std::int64_t written_ = 0;      // bytes written so far
  std::int64_t writtenBack_ = 0;  // of which the disk writes were started
  bool inPlace_ = false;
  bool truncated_ = false;
  bool committed_ = false;
};

// Writes bytes as the whole content of the file at path, through an
// OutputFile (same checks and guarantees).
void writeOutputFile(const std::string& path, std::string_view bytes);

}  // namespace nelvo
