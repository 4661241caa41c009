#include "temporary_file_registry.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace nelvo {

namespace {

enum SlotState : int { kFree, kFilling, kActive };

// A slot is claimed (kFree -> kFilling) by one registering thread, filled, then
// published (kActive); the handler reads only published slots.
struct Slot {
  std::atomic<int> state{kFree};
  int folderFd = -1;
  char name[kTemporaryFileNameLength + 1] = {};
};

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

Slot slots[kTemporaryFileSlots];

// Work that must not be cut in half is running while positive; a signal that
// came meanwhile waits in heldSignal.
std::atomic<int> holders{0};
std::atomic<int> heldSignal{0};

// Every signal that can be caught and whose default action ends the process.
// The faults among them are delivered at the faulting instruction and are never held back.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};
constexpr int kOtherEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                       SIGUSR2, SIGPIPE, SIGALRM,   SIGXCPU, SIGXFSZ,
                                       SIGIO,   SIGPWR,  SIGVTALRM, SIGPROF, SIGSTKFLT};

std::vector<int> endingSignals() {
  std::vector<int> numbers(std::begin(kFaultSignals), std::end(kFaultSignals));
  numbers.insert(numbers.end(), std::begin(kOtherEndingSignals), std::end(kOtherEndingSignals));
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) numbers.push_back(number);
  return numbers;
}

bool isFault(int signalNumber) {
  for (const int fault : kFaultSignals) {
    if (fault == signalNumber) return true;
  }
  return false;
}

void removeAndEnd(int signalNumber) {
  removeRegisteredTemporaryFiles();
  // The signal is blocked while its handler runs: raised again with the default
  // action, it ends the process as soon as the handler returns.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signalNumber, &standard, nullptr);
  raise(signalNumber);
}

extern "C" void onEndingSignal(int signalNumber) {
  if (holders.load() > 0 && !isFault(signalNumber)) {
    int none = 0;
    heldSignal.compare_exchange_strong(none, signalNumber);
    return;
  }
  removeAndEnd(signalNumber);
}

void installHandlers() noexcept {
  for (const int signalNumber : endingSignals()) {
    struct sigaction current {};
    if (sigaction(signalNumber, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction handler {};
    handler.sa_handler = onEndingSignal;
    // No other signal interrupts the removal.
    sigfillset(&handler.sa_mask);
    sigaction(signalNumber, &handler, nullptr);
  }
}

bool ensureHandlers() noexcept {
  static std::once_flag installed;
  try {
    std::call_once(installed, installHandlers);
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace

int registerTemporaryFile(int folderFd, const char* name) noexcept {
  if (!ensureHandlers()) return -1;
  const std::size_t length = std::strlen(name);
  if (length > static_cast<std::size_t>(kTemporaryFileNameLength)) return -1;
  for (int index = 0; index < kTemporaryFileSlots; ++index) {
    Slot& slot = slots[index];
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    slot.folderFd = folderFd;
    std::memcpy(slot.name, name, length + 1);
    slot.state.store(kActive);
    return index;
  }
  return -1;
}

void unregisterTemporaryFile(int slot) noexcept {
  if (slot >= 0 && slot < kTemporaryFileSlots) slots[slot].state.store(kFree);
}

void removeRegisteredTemporaryFiles() noexcept {
  const int savedErrno = errno;
  for (Slot& slot : slots) {
    if (slot.state.load() == kActive) ::unlinkat(slot.folderFd, slot.name, 0);
  }
  errno = savedErrno;
}

EndingSignalsHeldBack::EndingSignalsHeldBack() noexcept {
  ensureHandlers();
  holders.fetch_add(1);
}

EndingSignalsHeldBack::~EndingSignalsHeldBack() {
  if (holders.fetch_sub(1) != 1) return;
  const int held = heldSignal.exchange(0);
  if (held == 0) return;
  // As the handler would have done, with the other signals blocked meanwhile.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  removeAndEnd(held);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace nelvo
