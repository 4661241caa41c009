// nelvo-viewer [FILE]: the line-list viewer. Without FILE it asks for a line list.
#include "startup.h"
#include "viewer_application.h"
#include "widget_prompts.h"

int main(int argc, char** argv) {
  // The path as the file system spells it, whatever its bytes.
  std::optional<std::string> lineListFile;
  if (argc > 1) lineListFile = argv[1];
  nelvo::WidgetPrompts prompts;
  nelvo::ViewerApplication application(argc, argv, prompts);
  return nelvo::runViewer(application, prompts, std::move(lineListFile));
}
