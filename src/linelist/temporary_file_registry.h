#pragma once

// Temporary files that must not outlive their process when it is ended by a
// signal. While a file is registered, SIGINT, SIGTERM, SIGHUP and SIGXFSZ
// remove it and then take their default action (the process ends as it would
// have without the registry). A signal whose disposition was not the default
// when the first file was registered (ignored, or handled by the program) is
// left alone. SIGKILL cannot be caught: its leftovers keep their names.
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

}  // namespace nelvo
