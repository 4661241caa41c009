/*
 * Reads a DecompressedStream ahead on one helper thread, moving fixed 1 MiB buffers between places
 * guarded by one mutex. free_ holds buffers for the helper to fill, ready_ holds filled blocks for
 * the caller to use in order, and lent_ holds the block next() last handed out whole. The helper
 * starts on the first read or next. Because stop() joins it, rewind can reset the stream and
 * gather every buffer back into free_. changed_ signals each move, both to the waiting caller and
 * to the helper.
 */
#include "prefetched_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace nelvo {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// Four buffers are allocated once, at construction, so the helper is never more than this many
// blocks ahead of the caller.
constexpr int kBlocks = 4;

}  // namespace

PrefetchedStream::PrefetchedStream(std::unique_ptr<DecompressedStream> stream)
    : stream_(std::move(stream)) {
  for (int i = 0; i < kBlocks; ++i) {
    free_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
  }
}

PrefetchedStream::~PrefetchedStream() {
  stop();
}

bool PrefetchedStream::waitForBlock(std::unique_lock<std::mutex>& lock) {
  // The helper starts lazily and is not restarted once it has ended, so a call past the end waits
  // for nothing; after rewind clears ended_, the next call starts a fresh thread.
  if (!worker_.joinable() && !ended_) worker_ = std::thread([this] { work(); });
  changed_.wait(lock, [this] { return !ready_.empty() || ended_; });
  return !ready_.empty();
}

void PrefetchedStream::releaseLent() {
  if (!lent_) return;
  free_.push_back(std::move(lent_));
  changed_.notify_all();
}

std::string_view PrefetchedStream::next(std::size_t length) {
  std::unique_lock lock(mutex_);
  // Returning the lent block first is what ends the validity of the view the previous next()
  // handed out.
  releaseLent();
  if (length == 0) return {};
  if (!waitForBlock(lock)) {
    if (error_) std::rethrow_exception(error_);
    return {};
  }
  // The helper only appends to ready_, which leaves its front in place.
  Block& front = ready_.front();
  const std::size_t take = std::min(front.size - frontTaken_, length);
  const std::string_view bytes(front.bytes.get() + frontTaken_, take);
  frontTaken_ += take;
  if (frontTaken_ == front.size) {
    // Handed out whole: the block stays lent until the next call.
    lent_ = std::move(front.bytes);
    ready_.pop_front();
    frontTaken_ = 0;
  }
  return bytes;
}

std::size_t PrefetchedStream::read(char* buffer, std::size_t length) {
  std::unique_lock lock(mutex_);
  releaseLent();
  std::size_t done = 0;
  while (done < length) {
    if (!waitForBlock(lock)) {
      // An error that comes after some bytes is held back: those bytes are returned now, and with
      // ended_ still set the next read finds nothing ready and throws.
      if (error_ && done == 0) std::rethrow_exception(error_);
      break;
    }
    // The helper only appends to ready_, which leaves its front in place.
    const Block& front = ready_.front();
    const std::size_t take = std::min(front.size - frontTaken_, length - done);
    const char* from = front.bytes.get() + frontTaken_;
    // The copy runs unlocked so the helper can go on filling other buffers; the front block stays
    // put meanwhile, since only the calling side pops ready_.
    lock.unlock();
    std::memcpy(buffer + done, from, take);
    lock.lock();
    done += take;
    frontTaken_ += take;
    if (frontTaken_ == front.size) {
      free_.push_back(std::move(ready_.front().bytes));
      ready_.pop_front();
      frontTaken_ = 0;
      changed_.notify_all();
    }
  }
  return done;
}

void PrefetchedStream::rewind() {
  // The helper must be joined before the stream is rewound, because it may be inside
  // stream_->read.
  stop();
  stream_->rewind();
  if (lent_) free_.push_back(std::move(lent_));
  for (Block& block : ready_) free_.push_back(std::move(block.bytes));
  ready_.clear();
  frontTaken_ = 0;
  ended_ = false;
  error_ = nullptr;
}

void PrefetchedStream::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
  // Reset after the join, so the next helper does not exit at once.
  stopping_ = false;
}

void PrefetchedStream::work() noexcept {
  for (;;) {
    std::unique_ptr<char[]> bytes;
    {
      std::unique_lock lock(mutex_);
      // stopping_ takes precedence over a free buffer, so once stop() is called no further read is
      // started.
      changed_.wait(lock, [this] { return !free_.empty() || stopping_; });
      if (stopping_) return;
      bytes = std::move(free_.back());
      free_.pop_back();
    }
    std::size_t got = 0;
    std::exception_ptr error;
    try {
      got = stream_->read(bytes.get(), kBlockSize);
    } catch (...) {
      error = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    // A zero-byte result, whether from the end or from a caught error, ends the helper: its buffer
    // goes back to free_, and ended_ and error_ tell the caller.
    if (got > 0) {
      ready_.push_back({std::move(bytes), got});
    } else {
      free_.push_back(std::move(bytes));
    }
    if (got == 0) {
      ended_ = true;
      error_ = error;
    }
    changed_.notify_all();
    if (got == 0) return;
  }
}

}  // namespace nelvo
