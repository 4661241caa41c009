#include "scan_pipeline.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "errors.h"
#include "processors.h"
#include "record_blocks.h"
#include "record_file.h"
#include "record_format.h"
#include "scan_records.h"

namespace nelvo {

namespace {

constexpr auto kRecordLength = static_cast<std::int64_t>(record::kLength);

// Blocks scanned but not yet delivered, at most; bounds how far the helper runs ahead.
constexpr std::int64_t kSlots = 4;

// The blocks of one scan: which are claimed by a thread, which are scanned and
// waiting for delivery. Block b is scanned into slot b % kSlots.
//
// The calling thread delivers the blocks in order. When the next one is not
// ready it scans a later block into a free slot; when no slot is free it scans
// the next block itself, even one the helper holds: with the helper that far
// behind, the helper is most likely not running (another program has its
// processor), and waiting for it would cost more than the block. A result that
// arrives for a block already delivered is dropped.
class BlockQueue {
 public:
  BlockQueue(RecordBlocks& blocks, const ScanRequest& request, const RunScanner& scanner,
             PointSink& sink, std::int64_t blockRecords)
      : blocks_(blocks),
        request_(request),
        scanner_(scanner),
        sink_(sink),
        records_(blocks.records()),
        blockRecords_(std::min(records_, blockRecords)),
        blockLimit_(blockCount()) {}

  std::int64_t blockCount() const {
    return records_ == 0 ? 0 : (records_ + blockRecords_ - 1) / blockRecords_;
  }

  // Whether the last block delivered ended with the file's last record, not
  // above the range.
  bool reachedEnd() const { return reachedEnd_ || records_ == 0; }

  // The calling thread: delivers every block in order. Throws the first error in file order.
  std::int64_t deliver() {
    std::int64_t count = 0;
    ScanRun own(blockRecords_);
    RunBuffer buffer;
    PreparedRun ownPrepared;
    std::unique_lock lock(mutex_);
    while (nextDelivery_ < blockLimit_) {
      const std::int64_t block = nextDelivery_;
      Slot* const slot = slotHolding(block);
      if (slot != nullptr && slot->state == SlotState::Ready) {
        lock.unlock();
        if (!deliverRun(block, slot->run, slot->isPrepared ? &slot->prepared : nullptr, count))
          return count;
        lock.lock();
        slot->state = SlotState::Free;
      } else if (canClaim() && nextClaim_ > block) {
        scanNext(lock);
        continue;
      } else {
        nextClaim_ = std::max(nextClaim_, block + 1);
        lock.unlock();
        const bool isPrepared = readAndScan(block, buffer, own, ownPrepared);
        if (!deliverRun(block, own, isPrepared ? &ownPrepared : nullptr, count)) return count;
        lock.lock();
        // The helper's copy of the block, if it finished one meanwhile.
        if (Slot* const copy = slotHolding(block);
            copy != nullptr && copy->state == SlotState::Ready) {
          copy->state = SlotState::Free;
        }
      }
      ++nextDelivery_;
      changed_.notify_all();
      lock.unlock();
      blocks_.releaseBefore(nextDelivery_ * blockRecords_);
      sink_.recordsPassed(std::min(nextDelivery_ * blockRecords_, records_), records_);
      lock.lock();
    }
    return count;
  }

  // The helper thread: scans blocks ahead until none is left or the queue is closed.
  void help() noexcept {
    try {
      std::unique_lock lock(mutex_);
      while (true) {
        changed_.wait(lock, [this] { return closed_ || nextClaim_ >= blockLimit_ || canClaim(); });
        if (closed_ || nextClaim_ >= blockLimit_) return;
        scanNext(lock);
      }
    } catch (...) {
      // Without its slots the helper leaves every block to the calling thread.
    }
  }

  // Stops the helper after the block it is scanning.
  void close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }

 private:
  enum class SlotState { Free, Scanning, Ready };

  struct Slot {
    explicit Slot(std::int64_t capacity) : run(capacity) {}
    ScanRun run;
    // The records of an unmapped file, kept until the run is delivered: its
    // points refer to them.
    RunBuffer records;
    PreparedRun prepared;  // what the sink made of the run, when prepared
    bool isPrepared = false;
    std::int64_t block = -1;
    SlotState state = SlotState::Free;
  };

  Slot& slotOf(std::int64_t block) {
    if (slots_.empty()) {
      slots_.reserve(kSlots);
      for (std::int64_t i = 0; i < kSlots; ++i) slots_.emplace_back(blockRecords_);
    }
    return slots_[static_cast<std::size_t>(block % kSlots)];
  }

  Slot* slotHolding(std::int64_t block) {
    if (slots_.empty()) return nullptr;
    Slot& slot = slotOf(block);
    return slot.block == block ? &slot : nullptr;
  }

  bool canClaim() {
    return nextClaim_ < blockLimit_ && nextClaim_ < nextDelivery_ + kSlots &&
           slotOf(nextClaim_).state == SlotState::Free;
  }

  // Tells the sink of the first descending wavenumber, within block's run or
  // between it and the runs delivered before.
  void checkOrder(std::int64_t block, const ScanRun& run) {
    if (std::isnan(run.firstWavenumber) || orderTold_) return;
    std::int64_t descent = -1;
    if (run.firstWavenumber < lastDelivered_) {
      descent = 0;
    } else if (run.firstDescent >= 0) {
      descent = run.firstDescent;
    }
    lastDelivered_ = run.lastWavenumber;
    if (descent < 0) return;
    orderTold_ = true;
    sink_.linesOutOfOrder(block * blockRecords_ + descent);
  }

  // Delivers block's run's points, with what the sink made of them where it
  // prepared them; false when the run ended the scan (throws its error).
  bool deliverRun(std::int64_t block, const ScanRun& run, const PreparedRun* prepared,
                  std::int64_t& count) {
    checkOrder(block, run);
    {
      // The sink may read the run's records, which a truncation of the file
      // since they were scanned turns into zeros rather than a bus error.
      const BusErrorGuard guard(blocks_.guarded());
      const std::span<const ScanPoint> points(run.points.get(), static_cast<std::size_t>(run.size));
      if (prepared != nullptr) {
        sink_.addPreparedRun(points, run.records, prepared->bytes());
      } else {
        sink_.addRun(points, run.records);
      }
    }
    count += run.size;
    if (run.end == RunEnd::Failed) std::rethrow_exception(run.error);
    reachedEnd_ = run.end == RunEnd::Complete && block + 1 == blockCount();
    return run.end == RunEnd::Complete;
  }

  // Claims the next block, scans it into its slot with the lock released, and
  // marks it ready, or drops it when the calling thread delivered it meanwhile.
  void scanNext(std::unique_lock<std::mutex>& lock) {
    const std::int64_t block = nextClaim_++;
    Slot& slot = slotOf(block);
    slot.block = block;
    slot.state = SlotState::Scanning;
    lock.unlock();
    slot.isPrepared = readAndScan(block, slot.records, slot.run, slot.prepared);
    lock.lock();
    if (block < nextDelivery_) {
      slot.block = -1;
      slot.state = SlotState::Free;
    } else {
      slot.state = SlotState::Ready;
      // Nothing after a block that ended the scan is needed.
      if (slot.run.end != RunEnd::Complete) blockLimit_ = std::min(blockLimit_, block + 1);
    }
    changed_.notify_all();
  }

  // Scans a block into run, then has the sink prepare it; returns whether it
  // did.
  bool readAndScan(std::int64_t block, RunBuffer& buffer, ScanRun& run,
                   PreparedRun& prepared) const noexcept {
    run.size = 0;
    run.startOrder();
    try {
      const std::int64_t first = block * blockRecords_;
      const std::int64_t wanted = std::min(blockRecords_, records_ - first);
      RecordRun records = blocks_.read(first, wanted, buffer);
      const BusErrorGuard guard(blocks_.guarded());
      while (true) {
        scanner_.scan(records.text, records.records, first, request_, run, scanner_.context);
        // A file truncated while it was read: scan again what was read whole.
        const std::int64_t intact = blocks_.intactRecords(records);
        if (intact == records.records) break;
        records.records = intact;
      }
      // The records missing from a shrunk file: the first is a read beyond the end.
      if (run.end == RunEnd::Complete && records.records < wanted) {
        run.end = RunEnd::Failed;
        run.error = std::make_exception_ptr(FileError::readBeyondEnd());
      }
    } catch (...) {
      run.end = RunEnd::Failed;
      run.error = std::current_exception();
    }
    try {
      // Records cut off by a truncation since the scan read them read as zeros here.
      const BusErrorGuard guard(blocks_.guarded());
      return sink_.prepareRun({run.points.get(), static_cast<std::size_t>(run.size)}, run.records,
                              prepared);
    } catch (...) {
      return false;  // delivered through addRun instead
    }
  }

  RecordBlocks& blocks_;
  const ScanRequest& request_;
  const RunScanner& scanner_;
  PointSink& sink_;
  const std::int64_t records_;
  const std::int64_t blockRecords_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t nextClaim_ = 0;     // blocks before it are claimed
  std::int64_t nextDelivery_ = 0;  // blocks before it are delivered
  std::int64_t blockLimit_;        // blocks from here on are not needed
  bool closed_ = false;
  bool reachedEnd_ = false;
  std::vector<Slot> slots_;
  // The last wavenumber delivered, and whether a descent was told; the calling thread's.
  double lastDelivered_ = -std::numeric_limits<double>::infinity();
  bool orderTold_ = false;  // made when a block is first scanned ahead
};

// Runs the queue's helper on its own thread when there is more than one block
// and more than one processor to run on; closes the queue and joins the thread
// on every path.
class Helper {
 public:
  explicit Helper(BlockQueue& queue) : queue_(queue) {
    if (queue.blockCount() < 2 || !severalProcessors()) return;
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

// The reduced list's scan of a run.
void scanReducedRun(const char* text, std::int64_t count, std::int64_t /*firstRecord*/,
                    const ScanRequest& request, ScanRun& run, const void* /*context*/) noexcept {
  scanRecords(text, count, request, run);
}

}  // namespace

BlockScanOutcome scanRunsInBlocks(const RecordFile& file, std::int64_t records,
                                  const ScanRequest& request, const RunScanner& scanner,
                                  PointSink& sink, std::int64_t blockRecords,
                                  RecordBlocks::Access access) {
  RecordBlocks blocks(file, records, access, scanner.recordLength);
  BlockQueue queue(blocks, request, scanner, sink, std::max<std::int64_t>(1, blockRecords));
  const Helper helper(queue);
  BlockScanOutcome outcome;
  outcome.delivered = queue.deliver();
  outcome.reachedEnd = queue.reachedEnd();
  return outcome;
}

std::int64_t scanLinesInBlocks(const std::string& path, const ScanRequest& request, PointSink& sink,
                               std::int64_t blockRecords, RecordBlocks::Access access) {
  const RecordFile file(path);
  const RunScanner reduced{kRecordLength, scanReducedRun, nullptr};
  return scanRunsInBlocks(file, file.size() / kRecordLength, request, reduced, sink, blockRecords,
                          access)
      .delivered;
}

}  // namespace nelvo
