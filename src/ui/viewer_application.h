#pragma once

#include <QApplication>

#include "user_prompts.h"

namespace nelvo {

// The application object. Handlers guard themselves; this catches whatever
// escapes an event elsewhere (a paint, a framework callback) and shows it in the
// "Error" box, so no exception ever crosses the event loop.
class ViewerApplication : public QApplication {
 public:
  ViewerApplication(int& argc, char** argv, UserPrompts& prompts);
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  UserPrompts& prompts_;
};

}  // namespace nelvo
