#pragma once

#include <atomic>

// Reading a file through a memory mapping while another process truncates it
// raises SIGBUS at the first page past the new end, which would end the
// process. A BusErrorGuard turns that fault, on its own thread and inside one
// mapped range, into a page of zeros and a note of where it happened, so the
// reader can end with an error instead.
namespace nelvo {

// The mapped range a guard watches, shared by the threads reading it.
class GuardedRange {
 public:
  GuardedRange(const char* begin, const char* end) : begin_(begin), end_(end) {}
  GuardedRange(const GuardedRange&) = delete;
  GuardedRange& operator=(const GuardedRange&) = delete;

  bool contains(const char* address) const { return address >= begin_ && address < end_; }

  // The start of the lowest page of the range that faulted (its bytes now read
  // as zeros), or nullptr while none did. Every byte before it was read from the file.
  const char* firstFault() const { return firstFault_.load(std::memory_order_acquire); }

  // Records a fault at page; safe in a signal handler.
  void noteFault(const char* page);

 private:
  const char* begin_;
  const char* end_;
  std::atomic<const char*> firstFault_{nullptr};
};

// While alive, a bus error raised on this thread by a read inside range is
// answered by mapping a page of zeros over the faulting page and noting it in
// range; any other bus error goes to the handler that was there before (by
// default, the end of the process). Guards nest per thread; the innermost one
// is active. The handler is installed on the first guard and stays installed.
class BusErrorGuard {
 public:
  explicit BusErrorGuard(GuardedRange& range);
  ~BusErrorGuard();
  BusErrorGuard(const BusErrorGuard&) = delete;
  BusErrorGuard& operator=(const BusErrorGuard&) = delete;

 private:
  GuardedRange* previous_;
};

}  // namespace nelvo
