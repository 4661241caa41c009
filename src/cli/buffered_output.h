#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace nelvo::cli {

// Text for standard output gathered in one large buffer, so that a million CSV
// rows cost a few write calls rather than one each. A write that fails throws
// OutputError at once, so that whatever produces the text stops there.
// Nothing is written before the first flush: the destructor drops what was
// not flushed.
class BufferedOutput {
 public:
  // The most bytes a caller may put at room() before calling commit().
  static constexpr std::size_t kRowRoom = 512;

  explicit BufferedOutput(std::FILE* stream = stdout, std::size_t capacity = std::size_t{1} << 20);

  // Where the next at most kRowRoom bytes go; writes the buffer out first when
  // fewer are free. Throws OutputError.
  char* room() {
    if (capacity_ - used_ < kRowRoom) flush();
    return buffer_.get() + used_;
  }
  // Keeps the bytes put at room() up to end.
  void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

  // Appends text of any length. Throws OutputError.
  void append(std::string_view text);

  // Writes out what is gathered and flushes the stream. Throws OutputError.
  void flush();

 private:
  std::FILE* stream_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace nelvo::cli
