#include "viewer_application.h"

#include <QCommandLineParser>
#include <QIcon>
#include <cstdlib>
#include <string_view>

#include "error_guard.h"

namespace nelvo {

namespace {

// The name of the desktop entry, of the icon and of the program.
constexpr const char* kProgramName = "nelvo-viewer";

}  // namespace

ViewerApplication::ViewerApplication(int& argc, char** argv, UserPrompts& prompts)
    : QApplication(argc, argv), prompts_(prompts) {
  setApplicationName(kProgramName);
  setApplicationVersion(NELVO_VERSION);
  setDesktopFileName(kProgramName);
  // The installed icon theme first, so that the window and its desktop entry match.
  setWindowIcon(QIcon::fromTheme(kProgramName, QIcon(":/icons/nelvo-viewer.svg")));
}

bool ViewerApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    showErrorBox(prompts_, error);
    return false;
  }
}

namespace {

// The parser of the viewer's own options; the help option includes --help-all.
struct ViewerOptions {
  QCommandLineParser parser;
  QCommandLineOption help;
  QCommandLineOption version;

  ViewerOptions() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
    parser.setApplicationDescription("The NELVO line-list viewer. Without FILE it asks for one.");
    parser.addPositionalArgument("FILE", "the reduced line list (.reduced) to open", "[FILE]");
  }
};

const char* const kTextOnlyOptions[] = {"-h", "--help", "--help-all", "-v", "--version"};

}  // namespace

bool asksOnlyForText(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") return false;
    for (const char* option : kTextOnlyOptions) {
      if (argument == option) return true;
    }
  }
  return false;
}

void printHelpWithQtOptions() {
  ViewerOptions options;
  options.parser.process(QStringList{kProgramName, QStringLiteral("--help-all")});
  std::exit(0);  // not reached: process() prints the help and ends the program
}

ViewerCommandLine readViewerCommandLine(int argc, const char* const* argv) {
  // Each byte as one character, so that FILE comes back with its bytes whatever
  // the locale's encoding; the options are ASCII.
  QStringList arguments = {kProgramName};  // the name the help shows, however it was started
  for (int i = 1; i < argc; ++i) arguments << QString::fromLatin1(argv[i]);

  ViewerOptions options;
  QCommandLineParser& parser = options.parser;
  const QCommandLineOption& help = options.help;
  const QCommandLineOption& version = options.version;

  ViewerCommandLine result;
  const QStringList files = parser.parse(arguments) ? parser.positionalArguments() : QStringList();
  if (!parser.errorText().isEmpty() || files.size() > 1) {
    const QString problem = files.size() > 1 ? "more than one FILE given" : parser.errorText();
    result.exitStatus = 2;
    result.error = QString("%1: %2\nTry '%1 --help'.\n").arg(kProgramName, problem).toStdString();
  } else if (parser.isSet(QStringLiteral("help-all"))) {
    result.exitStatus = 0;
    result.withQtOptions = true;
  } else if (parser.isSet(help)) {
    result.exitStatus = 0;
    result.output = parser.helpText().toStdString();
  } else if (parser.isSet(version)) {
    result.exitStatus = 0;
    result.output = std::string(kProgramName) + " " NELVO_VERSION "\n";
  } else if (!files.isEmpty()) {
    result.lineListFile = files.front().toLatin1().toStdString();
  }
  return result;
}

}  // namespace nelvo
