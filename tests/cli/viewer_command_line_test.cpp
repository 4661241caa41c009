// The viewer's command line: Qt's options first, then --help, --version and FILE.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "run_tool.h"
#include "ui/scripted_prompts.h"
#include "ui/startup.h"
#include "ui/viewer_application.h"

namespace nelvo {
namespace {

using testing::TempDir;

// Puts the program's name first, as a real argv has it, and reads the arguments with
// readViewerCommandLine alone; no ViewerApplication is built here, so no Qt options are taken out
// first.
ViewerCommandLine read(std::initializer_list<const char*> arguments) {
  std::vector<const char*> argv = {"nelvo-viewer"};
  argv.insert(argv.end(), arguments);
  return readViewerCommandLine(static_cast<int>(argv.size()), argv.data());
}

// One application object per process: every case runs in this test.
TEST(ViewerCommandLine, QtTakesItsOptionsThenTheViewerReadsFile) {
  TempDir dir;
  const std::string file = dir.write("caf\xe9.reduced", testing::records({{"1000.5"}, {"1002"}}));
  // Qt keeps pointers into argv and may drop the options it knows from it, so the strings must be
  // writable and outlive the application, and the array must end with a null pointer.
  std::string program = "nelvo-viewer", reverse = "-reverse", name = file;
  char* argv[] = {program.data(), reverse.data(), name.data(), nullptr};
  int argc = 3;
  testing::ScriptedPrompts prompts;
  ViewerApplication application(argc, argv, prompts);
  EXPECT_EQ(application.layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(QCoreApplication::applicationName(), "nelvo-viewer");
  EXPECT_EQ(QGuiApplication::desktopFileName(), "nelvo-viewer");
  EXPECT_FALSE(QGuiApplication::windowIcon().isNull());

  // Reproduces a fault: "-reverse" was taken for the line list.
  const ViewerCommandLine commandLine = readViewerCommandLine(argc, argv);
  ASSERT_FALSE(commandLine.exitStatus);
  EXPECT_EQ(commandLine.lineListFile, file);  // bytes kept, not UTF-8
  const ViewerStart start = startViewer(prompts, commandLine.lineListFile);
  ASSERT_TRUE(start.window) << prompts.fatalErrors.join("\n").toStdString();
  EXPECT_EQ(start.window->Edit1->text(), "1000.5");
  EXPECT_TRUE(prompts.requests.empty());

  // Without FILE the viewer asks for one, as before.
  const ViewerCommandLine none = read({});
  EXPECT_FALSE(none.exitStatus);
  EXPECT_FALSE(none.lineListFile);
  EXPECT_FALSE(startViewer(prompts, none.lineListFile).window);  // the prompt was cancelled
  // The same prompts object is shared with the first start, which made no request, so exactly one
  // request here means this start asked once.
  EXPECT_EQ(prompts.requests.size(), 1u);

  // "--" ends the options, so a name starting with a dash is taken as FILE.
  EXPECT_EQ(read({"--", "-f.reduced"}).lineListFile, "-f.reduced");
  for (const auto& help : {read({"--help"}), read({"-h"})}) {
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.output.find("Usage: nelvo-viewer [options] [FILE]"), std::string::npos);
  }
  const ViewerCommandLine version = read({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  // rfind from position 0 returns 0 only when the output starts with the text, so this is a prefix
  // test.
  EXPECT_EQ(version.output.rfind("nelvo-viewer ", 0), 0u);
  const struct {
    std::initializer_list<const char*> arguments;
    const char* error;
  } usageErrors[] = {
      {{"--frob"}, "nelvo-viewer: Unknown option 'frob'.\nTry 'nelvo-viewer --help'.\n"},
      {{"a", "b"}, "nelvo-viewer: more than one FILE given\nTry 'nelvo-viewer --help'.\n"},
  };
  // Usage errors give status 2 and put their message in error rather than output.
  for (const auto& c : usageErrors) {
    const ViewerCommandLine error = read(c.arguments);
    EXPECT_EQ(error.exitStatus, 2);
    EXPECT_EQ(error.error, c.error);
  }
}

// Reproduces faults: --help ended in the fatal box; without a display --help
// and --version aborted (status 134); --help-all opened the open-file prompt.
TEST(ViewerProgram, HelpAndVersionEndWithoutAWindowOrADisplay) {
  TempDir dir;
  // Removing these variables makes the viewer start as if no display were present; the string ends
  // in a quote that the program's path closes.
  const std::string noDisplay = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY '";
  const struct {
    const char* arguments;
    const char* shows;
  } cases[] = {
      {"--help", "nelvo-viewer [options] [FILE]"},
      {"--version", "nelvo-viewer "},
      {"--help-all", "--platform <platformName"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Standard input from /dev/null means an open-file prompt would find no input to wait for.
    const std::string command = noDisplay + NELVO_VIEWER + "' " + c.arguments + " >'" +
                                dir.path("out") + "' 2>/dev/null </dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
    EXPECT_NE(testing::readFile(dir.path("out")).find(c.shows), std::string::npos)
        << testing::readFile(dir.path("out"));
  }
  // Every write to /dev/full fails with "no space", so status 1 shows the program noticed that its
  // text was lost.
  for (const char* arguments : {"--help", "--version"}) {
    const std::string full =
        noDisplay + NELVO_VIEWER + "' " + arguments + " >/dev/full 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(full.c_str())), 1) << arguments;
  }
}

}  // namespace
}  // namespace nelvo
