// nelvo-viewer [--help] [--help-all] [--version] [FILE]: the line-list viewer. Without FILE
// it asks for a line list.
#include <cerrno>
#include <cstdio>

#include "linelist/errors.h"
#include "startup.h"
#include "viewer_application.h"
#include "widget_prompts.h"

namespace {

// Prints the text of a command line that ends the viewer at once; output that
// cannot be written fails with status 1.
int endWithoutWindow(const nelvo::ViewerCommandLine& commandLine) {
  if (commandLine.withQtOptions) nelvo::printHelpWithQtOptions();
  std::fputs(commandLine.error.c_str(), stderr);
  std::fputs(commandLine.output.c_str(), stdout);
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "nelvo-viewer: standard output: %s\n",
                 nelvo::systemErrorMessage(errno != 0 ? errno : EIO).c_str());
    return 1;
  }
  return *commandLine.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  // A run that only prints a text needs no display: one that cannot be reached
  // would otherwise end the program before the text is printed.
  if (nelvo::asksOnlyForText(argc, argv)) qputenv("QT_QPA_PLATFORM", "offscreen");
  nelvo::WidgetPrompts prompts;
  // Takes Qt's own options out of argv before the viewer reads its own.
  nelvo::ViewerApplication application(argc, argv, prompts);
  nelvo::ViewerCommandLine commandLine = nelvo::readViewerCommandLine(argc, argv);
  if (commandLine.exitStatus) return endWithoutWindow(commandLine);
  return nelvo::runViewer(application, prompts, std::move(commandLine.lineListFile));
}
