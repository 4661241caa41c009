#include "error_guard.h"

#include "plot/qt_text.h"
#include "viewer/messages.h"

namespace nelvo {

void showErrorBox(UserPrompts& prompts, const std::exception& error) noexcept {
  try {
    prompts.showError(fromBytes(errorBoxText(error.what())));
  } catch (...) {
    // Nothing sensible is left to do when the error box itself fails.
  }
}

void runGuarded(UserPrompts& prompts, const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    showErrorBox(prompts, error);
  }
}

}  // namespace nelvo
