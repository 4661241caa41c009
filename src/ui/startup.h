#pragma once

#include <QApplication>
#include <memory>

#include "main_tee.h"
#include "user_prompts.h"

namespace nelvo {

struct ViewerStart {
  std::unique_ptr<TForm1> window;  // null when the viewer is to end at once
  int exitCode = 0;
};

// Creates the window and runs its start-up without showing it. lineListFile, the
// path given on the command line as the file system spells it, is opened
// instead of asking. A cancelled prompt gives no window and exit code 0; an
// error gives the fatal "Application Error" box, no window and exit code 1.
ViewerStart startViewer(UserPrompts& prompts, std::optional<std::string> lineListFile);

// The program's main block after the application object exists: start-up, then
// the event loop until the window closes.
int runViewer(QApplication& application, UserPrompts& prompts,
              std::optional<std::string> lineListFile);

}  // namespace nelvo
