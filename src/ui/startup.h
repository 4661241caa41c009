#pragma once

#include <QApplication>
#include <QStringList>
#include <memory>

#include "main_tee.h"
#include "user_prompts.h"

namespace nelvo {

struct ViewerStart {
  std::unique_ptr<TForm1> window;  // null when the viewer is to end at once
  int exitCode = 0;
};

// Creates the window and runs its start-up without showing it. arguments are the
// program's (the first is the program itself); a second one names the line list
// to open instead of asking. A cancelled prompt gives no window and exit code 0;
// an error gives the fatal "Application Error" box, no window and exit code 1.
ViewerStart startViewer(UserPrompts& prompts, const QStringList& arguments);

// The program's main block after the application object exists: start-up, then
// the event loop until the window closes.
int runViewer(QApplication& application, UserPrompts& prompts);

}  // namespace nelvo
