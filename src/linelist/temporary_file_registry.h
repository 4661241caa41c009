#pragma once

// Temporary files that must not outlive their process when it is ended by a
// signal. While a file is registered, every signal whose default action ends
// the process and that can be caught (INT, TERM, HUP, QUIT, ABRT, SEGV, BUS,
// FPE, ILL, TRAP, SYS, USR1, USR2, PIPE, ALRM, VTALRM, PROF, XCPU, XFSZ, IO,
// PWR, STKFLT and the real-time signals) removes it and then takes its default
// action: the process ends as it would have without the registry. A signal
// whose disposition was not the default when the first file was registered
// (ignored, or handled by the program) is left alone. SIGKILL cannot be
// caught: its leftovers keep their names (see partial_files.h for their
// removal by a later run).
namespace nelvo {

// Up to this many files are registered at once; further ones go unregistered.
inline constexpr int kTemporaryFileSlots = 16;
// The longest name (without the folder) that can be registered.
inline constexpr int kTemporaryFileNameLength = 63;

// Registers the file called name in the folder open as folderFd (a descriptor
// that stays open until unregisterTemporaryFile) and installs the signal
// handlers on first use. Returns the registration's slot, or -1 when every slot
// is taken or name is too long; the file then simply is not removed by signals.
// The file need not exist yet: register before creating it, so that no moment
// is left in which a signal would leave it behind.
int registerTemporaryFile(int folderFd, const char* name) noexcept;

// Ends a registration (slot -1 is ignored). Call it after the file was renamed
// or removed.
void unregisterTemporaryFile(int slot) noexcept;

// Removes every registered file; what the signal handler does before the
// default action. Async-signal-safe.
void removeRegisteredTemporaryFiles() noexcept;

// Holds back the ending signals above, on every thread, while work that must
// not be cut in half runs (a file rewritten in place): a signal that arrives
// meanwhile is remembered and acted on when the outermost holder ends. Installs
// the handlers like registerTemporaryFile. Signals of a fault (SEGV, BUS, FPE,
// ILL, TRAP, SYS, ABRT) are never held back.
class EndingSignalsHeldBack {
 public:
  EndingSignalsHeldBack() noexcept;
  ~EndingSignalsHeldBack();
  EndingSignalsHeldBack(const EndingSignalsHeldBack&) = delete;
  EndingSignalsHeldBack& operator=(const EndingSignalsHeldBack&) = delete;
};

}  // namespace nelvo
