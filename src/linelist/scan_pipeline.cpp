#include "scan_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "errors.h"
#include "record_file.h"
#include "record_format.h"
#include "scan_records.h"

namespace nelvo {

namespace {

constexpr auto kRecordLength = static_cast<std::int64_t>(record::kLength);

// Blocks scanned but not yet delivered, at most; bounds how far the helper runs ahead.
constexpr std::int64_t kSlots = 4;

// One thread's read buffer of blockRecords records, after kRunPadding bytes.
class BlockBuffer {
 public:
  explicit BlockBuffer(std::int64_t blockRecords)
      : storage_(
            std::make_unique_for_overwrite<char[]>(kRunPadding + blockRecords * kRecordLength)) {
    std::fill_n(storage_.get(), kRunPadding, ' ');
  }
  char* records() const { return storage_.get() + kRunPadding; }

 private:
  std::unique_ptr<char[]> storage_;
};

// The blocks of one scan: which are claimed by a thread, which are scanned and
// waiting for delivery. Block b is scanned into slot b % kSlots, which is free
// once block b - kSlots is delivered.
class BlockQueue {
 public:
  BlockQueue(const RecordFile& file, const ScanRequest& request, std::int64_t records,
             std::int64_t blockRecords)
      : file_(file),
        request_(request),
        records_(records),
        blockRecords_(blockRecords),
        blockLimit_(blockCount()) {
    slots_.reserve(kSlots);
    for (std::int64_t i = 0; i < kSlots; ++i) slots_.emplace_back(std::min(records, blockRecords));
  }

  std::int64_t blockCount() const { return (records_ + blockRecords_ - 1) / blockRecords_; }

  // The calling thread: delivers every block in order, scanning blocks itself
  // whenever the next one is not ready yet. Throws the first error in file order.
  std::int64_t deliver(PointSink& sink) {
    BlockBuffer buffer(std::min(records_, blockRecords_));
    std::int64_t count = 0;
    std::unique_lock lock(mutex_);
    while (nextDelivery_ < blockLimit_) {
      Slot& slot = slotOf(nextDelivery_);
      if (slot.ready) {
        lock.unlock();
        const ScanRun& run = slot.run;
        for (std::int64_t i = 0; i < run.size; ++i) {
          const ScanPoint& point = run.points[i];
          sink.addPoint(point.molecule, point.x, point.y);
        }
        count += run.size;
        if (run.end == RunEnd::AboveRange) return count;
        if (run.end == RunEnd::Failed) std::rethrow_exception(run.error);
        lock.lock();
        slot.ready = false;
        ++nextDelivery_;
        changed_.notify_one();
      } else if (canClaim()) {
        scanNext(lock, buffer);
      } else {
        changed_.wait(lock);
      }
    }
    return count;
  }

  // The helper thread: scans blocks until none is left or the queue is closed.
  void help() noexcept {
    try {
      BlockBuffer buffer(std::min(records_, blockRecords_));
      std::unique_lock lock(mutex_);
      while (true) {
        changed_.wait(lock, [this] { return closed_ || nextClaim_ >= blockLimit_ || canClaim(); });
        if (closed_ || nextClaim_ >= blockLimit_) return;
        scanNext(lock, buffer);
      }
    } catch (...) {
      // Without its buffer the helper leaves every block to the calling thread.
    }
  }

  // Stops the helper after the block it is scanning.
  void close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_one();
  }

 private:
  struct Slot {
    explicit Slot(std::int64_t capacity) : run(capacity) {}
    ScanRun run;
    bool ready = false;
  };

  Slot& slotOf(std::int64_t block) { return slots_[static_cast<std::size_t>(block % kSlots)]; }

  bool canClaim() const { return nextClaim_ < blockLimit_ && nextClaim_ < nextDelivery_ + kSlots; }

  // Claims the next block, scans it with the lock released, and marks it ready.
  void scanNext(std::unique_lock<std::mutex>& lock, const BlockBuffer& buffer) {
    const std::int64_t block = nextClaim_++;
    Slot& slot = slotOf(block);
    lock.unlock();
    readAndScan(block, buffer.records(), slot.run);
    lock.lock();
    slot.ready = true;
    // Nothing after a block that ended the scan is needed.
    if (slot.run.end != RunEnd::Complete) blockLimit_ = std::min(blockLimit_, block + 1);
    changed_.notify_one();
  }

  void readAndScan(std::int64_t block, char* records, ScanRun& run) const noexcept {
    run.size = 0;
    try {
      const std::int64_t first = block * blockRecords_;
      const std::int64_t wanted = std::min(blockRecords_, records_ - first);
      const std::size_t bytes = file_.readAt(first * kRecordLength, records,
                                             static_cast<std::size_t>(wanted * kRecordLength));
      const std::int64_t whole = static_cast<std::int64_t>(bytes) / kRecordLength;
      scanRecords(records, whole, request_, run);
      // A file truncated while it is scanned: the whole records read are scanned,
      // then the missing record is a read beyond the end.
      if (run.end == RunEnd::Complete && whole < wanted) {
        run.end = RunEnd::Failed;
        run.error = std::make_exception_ptr(FileError::readBeyondEnd());
      }
    } catch (...) {
      run.end = RunEnd::Failed;
      run.error = std::current_exception();
    }
  }

  const RecordFile& file_;
  const ScanRequest& request_;
  const std::int64_t records_;
  const std::int64_t blockRecords_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t nextClaim_ = 0;     // blocks before it are claimed
  std::int64_t nextDelivery_ = 0;  // blocks before it are delivered
  std::int64_t blockLimit_;        // blocks from here on are not needed
  bool closed_ = false;
  std::vector<Slot> slots_;
};

// Runs the queue's helper on its own thread when there is more than one block;
// closes the queue and joins the thread on every path.
class Helper {
 public:
  explicit Helper(BlockQueue& queue) : queue_(queue) {
    if (queue.blockCount() < 2) return;
    try {
      thread_ = std::thread([&queue] { queue.help(); });
    } catch (const std::exception&) {
      // No thread: the calling thread scans every block.
    }
  }
  ~Helper() {
    queue_.close();
    if (thread_.joinable()) thread_.join();
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

 private:
  BlockQueue& queue_;
  std::thread thread_;
};

}  // namespace

std::int64_t scanLinesInBlocks(const std::string& path, const ScanRequest& request, PointSink& sink,
                               std::int64_t blockRecords) {
  const RecordFile file(path);
  BlockQueue queue(file, request, file.size() / kRecordLength,
                   std::max<std::int64_t>(1, blockRecords));
  const Helper helper(queue);
  return queue.deliver(sink);
}

}  // namespace nelvo
