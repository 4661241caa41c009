#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "decompressed_stream.h"

namespace nelvo {

// A DecompressedStream read ahead on a helper thread: while the caller works on
// the bytes it has, the next blocks are decompressed, so that decompression and
// the caller's work overlap. At most a few blocks of 1 MiB are held.
class PrefetchedStream {
 public:
  explicit PrefetchedStream(std::unique_ptr<DecompressedStream> stream);
  // Stops the helper thread and waits for it.
  ~PrefetchedStream();
  PrefetchedStream(const PrefetchedStream&) = delete;
  PrefetchedStream& operator=(const PrefetchedStream&) = delete;

  // As DecompressedStream::read. An error of the stream is thrown by the read
  // that reaches it: the bytes before it are handed out first.
  std::size_t read(char* buffer, std::size_t length);
  // The next bytes of the text where they were decompressed, without copying
  // them: at most length of them, fewer at the end of a block, none at the
  // text's end. Valid until the next read, next or rewind. Throws as read.
  std::string_view next(std::size_t length);

  // Starts again at the text's first byte.
  void rewind();

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };

  // Waits until a block is ready or the helper has ended; false at the text's
  // end, after throwing the stream's error when there is one.
  bool waitForBlock(std::unique_lock<std::mutex>& lock);
  // Gives the block next() lent out back to the helper.
  void releaseLent();
  void stop();
  void work() noexcept;

  std::unique_ptr<DecompressedStream> stream_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> ready_;  // decompressed blocks, in the text's order
  std::vector<std::unique_ptr<char[]>> free_;
  std::size_t frontTaken_ = 0;    // bytes of ready_.front() handed out
  std::unique_ptr<char[]> lent_;  // the block whose bytes next() last handed out
  bool stopping_ = false;
  bool ended_ = false;  // the helper has read the text to its end or to an error
  std::exception_ptr error_;
  std::thread worker_;
};

}  // namespace nelvo
