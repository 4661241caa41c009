/*
 * Builds the viewer's window and turns any exception thrown while building it into the fatal error
 * box and exit code 1. runViewer shows a built window and enters the event loop, or returns the
 * start-up's exit code at once.
 */
#include "startup.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <typeinfo>

#include "linelist/errors.h"
#include "plot/qt_text.h"
#include "viewer/messages.h"

namespace nelvo {

namespace {

const char* errorKind(const std::exception& error) {
  // Errors of the core give their own kind; any other exception gives its type name as the runtime
  // reports it.
  if (const auto* known = dynamic_cast<const Error*>(&error)) return known->kind();
  return typeid(error).name();
}

// The code address of the failed start-up relative to the program's load address.
std::uint64_t startupCodeAddress() {
  Dl_info info{};
  const auto* code = reinterpret_cast<const char*>(&startViewer);
  // Gives 0 when the address cannot be placed in a loaded object.
  if (dladdr(reinterpret_cast<const void*>(code), &info) == 0 || info.dli_fbase == nullptr)
    return 0;
  return static_cast<std::uint64_t>(code - static_cast<const char*>(info.dli_fbase));
}

}  // namespace

ViewerStart startViewer(UserPrompts& prompts, std::optional<std::string> lineListFile) {
  try {
    auto window = std::make_unique<TForm1>(prompts, std::move(lineListFile));
    if (window->terminateRequested()) return {nullptr, 0};
    return {std::move(window), 0};
  } catch (const std::exception& error) {
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    prompts.showFatalError(
        fromBytes(fatalErrorText(errorKind(error), program, startupCodeAddress(), error.what())));
    return {nullptr, 1};
  }
}

int runViewer(QApplication& application, UserPrompts& prompts,
              std::optional<std::string> lineListFile) {
  ViewerStart start = startViewer(prompts, std::move(lineListFile));
  if (!start.window) return start.exitCode;
  start.window->show();
  return application.exec();
}

}  // namespace nelvo
