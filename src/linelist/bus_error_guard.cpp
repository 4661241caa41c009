#include "bus_error_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace nelvo {

namespace {

// The range watched on this thread. Initial-exec, so the handler reads it
// without a call that could allocate.
[[gnu::tls_model("initial-exec")]] thread_local GuardedRange* activeRange = nullptr;

struct sigaction previousAction {};
std::uintptr_t pageSize = 0;  // set before the handler is installed

void passOn(int signal, siginfo_t* info, void* context) {
  if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
    previousAction.sa_sigaction(signal, info, context);
    return;
  }
  if (previousAction.sa_handler == SIG_DFL || previousAction.sa_handler == SIG_IGN) {
    // A fault cannot be ignored: the default action, on the faulting read that
    // runs again when this handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGBUS, &fallback, nullptr);
    return;
  }
  previousAction.sa_handler(signal);
}

void onBusError(int signal, siginfo_t* info, void* context) {
  GuardedRange* const range = activeRange;
  const auto* const address = static_cast<const char*>(info->si_addr);
  if (range != nullptr && range->contains(address)) {
    auto* const page =
        reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(address) & ~(pageSize - 1));
    if (mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      range->noteFault(page);
      return;  // the read runs again and finds zeros
    }
  }
  passOn(signal, info, context);
}

void installHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousAction);
  });
}

}  // namespace

void GuardedRange::noteFault(const char* page) {
  const char* seen = firstFault_.load(std::memory_order_relaxed);
  while ((seen == nullptr || page < seen) &&
         !firstFault_.compare_exchange_weak(seen, page, std::memory_order_release,
                                            std::memory_order_relaxed)) {
  }
}

BusErrorGuard::BusErrorGuard(GuardedRange& range) : previous_(activeRange) {
  installHandler();
  activeRange = &range;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

BusErrorGuard::~BusErrorGuard() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  activeRange = previous_;
}

}  // namespace nelvo
