#pragma once

#include <string>

namespace nelvo {

// Named temporary files in an output's folder, ".nelvo-XXXXXX.partial" (XXXXXX
// random), used where a file system cannot make unnamed ones. A living writer
// holds an exclusive flock on its file for as long as the file has that name,
// so a partial file that nobody holds locked was left by a process that no
// longer runs (ended by SIGKILL, a power cut) and may be removed.

// A new name of that pattern; others cannot predict it.
std::string newPartialFileName();

// An open partial file, created exclusively and locked.
struct PartialFile {
  std::string name;
  int fd = -1;
  int registration = -1;  // its slot in the temporary file registry
};

// Creates a partial file in the folder open as folderFd with the given mode
// (less the umask), registered with the temporary file registry before it
// exists. Returns fd -1 with errno set when the folder refuses it.
PartialFile createPartialFile(int folderFd, int mode);

// Removes the partial files in the folder open as folderFd that no living
// process holds. Files this process cannot open or remove are left alone;
// nothing else in the folder is touched. Never throws.
void removeStalePartialFiles(int folderFd) noexcept;

}  // namespace nelvo
