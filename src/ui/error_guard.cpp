#include "error_guard.h"

#include <exception>

#include "viewer/messages.h"

namespace nelvo {

void runGuarded(UserPrompts& prompts, const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    try {
      prompts.showError(QString::fromStdString(errorBoxText(error.what())));
    } catch (...) {
      // Nothing sensible is left to do when the error box itself fails.
    }
  }
}

}  // namespace nelvo
