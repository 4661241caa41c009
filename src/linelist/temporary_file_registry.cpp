#include "temporary_file_registry.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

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

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

extern "C" void removeAndEnd(int signalNumber) {
  removeRegisteredTemporaryFiles();
  // The signal is blocked while its handler runs: raised again with the default
  // action, it ends the process as soon as the handler returns.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signalNumber, &standard, nullptr);
  raise(signalNumber);
}

void installHandlers() noexcept {
  for (const int signalNumber : kEndingSignals) {
    struct sigaction current {};
    if (sigaction(signalNumber, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction handler {};
    handler.sa_handler = removeAndEnd;
    sigemptyset(&handler.sa_mask);
    for (const int other : kEndingSignals) sigaddset(&handler.sa_mask, other);
    sigaction(signalNumber, &handler, nullptr);
  }
}

}  // namespace

int registerTemporaryFile(int folderFd, const char* name) noexcept {
  static std::once_flag installed;
  try {
    std::call_once(installed, installHandlers);
  } catch (...) {
    return -1;
  }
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

}  // namespace nelvo
