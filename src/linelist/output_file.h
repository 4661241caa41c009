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
//  - The data goes to an unnamed file in the target's folder (O_TMPFILE);
//    commit() flushes it to disk, gives it a name and renames it over the
//    target. A process that ends before commit(), by any signal, SIGKILL
//    included, leaves nothing behind. Where the file system makes no unnamed
//    files, the data goes to a named ".nelvo-XXXXXX.partial" file instead (see
//    partial_files.h): the ending signals remove it (temporary_file_registry.h),
//    and the partial files of processes that no longer run (SIGKILL) are
//    removed by the next OutputFile made in that folder. An existing target's
//    mode is kept, and its owner and group where the system allows.
//  - Without commit() (a failure, an exception), the destructor removes the
//    temporary file and the target stays as it was.
//  - When the target's folder refuses a new file, or a sticky folder keeps the
//    caller from replacing another user's file, but the existing target is
//    writable, the target is rewritten in place: decided at construction, the
//    data is staged in an unnamed file in the temporary folder ($TMPDIR, or
//    /tmp), and only commit() touches the target (see in_place_rewrite.h): a
//    failure or an interruption before or during the copy leaves the target
//    byte for byte as it was.
//
// Example:
//   OutputFile out(path);        // fails here for a FIFO or a read-only file
//   out.write(header);
//   out.write(body);
//   out.commit();                // the target now holds header and body
class OutputFile {
 public:
  // Where the data waits for commit(). Named is what a file system without
  // unnamed files (or a system without /proc) gets; tests ask for it to reach
  // that path anywhere.
  enum class Temporary { Unnamed, Named };

  explicit OutputFile(const std::string& path, Temporary temporary = Temporary::Unnamed);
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
  void createTemporary(bool existing, Temporary temporary);
  void openInPlace(const std::string& path);
  void nameUnnamedFile();
  // Closes what is open and removes an uncommitted temporary file.
  void release() noexcept;

  std::string folder_;         // the resolved target's folder
  std::string name_;           // the resolved target's name in it
  std::string temporaryName_;  // in folder_; empty while unnamed or writing in place
  int folderFd_ = -1;
  int fd_ = -1;        // where write() puts the data
  int targetFd_ = -1;  // the target, when written in place
  int registration_ = -1;
  std::int64_t written_ = 0;      // bytes written so far
  std::int64_t writtenBack_ = 0;  // of which the disk writes were started
  bool inPlace_ = false;
  bool committed_ = false;
};

// Writes bytes as the whole content of the file at path, through an
// OutputFile (same checks and guarantees).
void writeOutputFile(const std::string& path, std::string_view bytes);

}  // namespace nelvo
