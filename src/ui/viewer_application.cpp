#include "viewer_application.h"

#include "error_guard.h"

namespace nelvo {

ViewerApplication::ViewerApplication(int& argc, char** argv, UserPrompts& prompts)
    : QApplication(argc, argv), prompts_(prompts) {}

bool ViewerApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  runGuarded(prompts_, [&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace nelvo
