/*
 * Gathers text in one fixed buffer and writes it to the stream only on flush, which room() and
 * append() call whenever the buffer runs low.
 */
#include "buffered_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tool_errors.h"

namespace nelvo::cli {

BufferedOutput::BufferedOutput(std::FILE* stream, std::size_t capacity)
    : stream_(stream),
      capacity_(std::max(capacity, 2 * kRowRoom)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

void BufferedOutput::append(std::string_view text) {
  while (!text.empty()) {
    char* const at = room();
    const std::size_t part = std::min(text.size(), capacity_ - used_);
    std::memcpy(at, text.data(), part);
    commit(at + part);
    text.remove_prefix(part);
  }
}

void BufferedOutput::flush() {
  errno = 0;
  const std::size_t written = std::fwrite(buffer_.get(), 1, used_, stream_);
  const bool failed = written != used_ || std::fflush(stream_) != 0;
  // Reset even when writing fails, so the unwritten bytes are dropped.
  used_ = 0;
  if (failed) throw OutputError(errno != 0 ? errno : EIO);
}

}  // namespace nelvo::cli
