#include "viewer_application.h"

#include "error_guard.h"

namespace nelvo {

ViewerApplication::ViewerApplication(int& argc, char** argv, UserPrompts& prompts)
    : QApplication(argc, argv), prompts_(prompts) {}

bool ViewerApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    showErrorBox(prompts_, error);
    return false;
  }
}

}  // namespace nelvo
