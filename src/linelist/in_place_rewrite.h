#pragma once

#include <cstdint>

namespace nelvo {

// Replaces the whole content of a file that can only be written in place (its
// folder refuses new files) with the first size bytes of a staged copy.
//
// The old content stays byte for byte as it was until the space for the new
// one is sure: the space is reserved first (fallocate, or zeros appended past
// the old end where the file system cannot reserve, removed again on failure),
// so a full disk, a quota or a file size limit fails before the first old byte
// is overwritten. The copy then runs with the ending signals held back
// (temporary_file_registry.h), so an interrupt or termination waits until the
// file is whole; only SIGKILL or a failing disk can still cut it short.
//
// targetFd is open for writing, stagedFd for reading. Throws FileError.
void rewriteInPlace(int targetFd, int stagedFd, std::int64_t size);

}  // namespace nelvo
