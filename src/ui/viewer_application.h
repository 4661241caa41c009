#pragma once

#include <QApplication>
#include <optional>
#include <string>

#include "user_prompts.h"

namespace nelvo {

// The application object. It names the program (application name, version,
// desktop entry, window icon) and takes Qt's own options (-reverse, -platform,
// ...) out of argc and argv. Handlers guard themselves; this catches whatever
// escapes an event elsewhere (a paint, a framework callback) and shows it in the
// "Error" box, so no exception ever crosses the event loop.
class ViewerApplication : public QApplication {
 public:
  ViewerApplication(int& argc, char** argv, UserPrompts& prompts);
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  UserPrompts& prompts_;
};

// What the viewer's own command line asks for: nelvo-viewer [--help] [--help-all] [--version]
// [FILE].
struct ViewerCommandLine {
  // FILE as the file system spells it, whatever its bytes; none when not given.
  std::optional<std::string> lineListFile;
  // Set when the viewer is to end without a window: --help or --version
  // (status 0, text for standard output) or a usage error (status 2, text for
  // standard error, the problem and "Try 'nelvo-viewer --help'.").
  std::optional<int> exitStatus;
  std::string output;
  std::string error;
  // --help-all: the help with Qt's own options, which printHelpWithQtOptions() prints.
  bool withQtOptions = false;
};

// True when the arguments (before "--") ask only for a text: --help, -h,
// --help-all, --version or -v. Such a run opens no window and needs no display.
bool asksOnlyForText(int argc, const char* const* argv);

// Prints the help with Qt's own options (-platform, -reverse, ...) on standard
// output and ends the program with status 0. Needs the application object.
[[noreturn]] void printHelpWithQtOptions();

// Reads the arguments left in argv once the application object has taken
// Qt's own; "--" ends the options, so FILE may start with '-'. An unknown
// option or a second FILE is a usage error.
ViewerCommandLine readViewerCommandLine(int argc, const char* const* argv);

}  // namespace nelvo
