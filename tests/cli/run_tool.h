#pragma once

// Runs the built nelvo tool with arguments, capturing its output in files of a
// temporary folder.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/line_list_fixture.h"

namespace nelvo::testing {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

inline ToolRun runTool(const TempDir& dir, const std::string& arguments) {
  const std::string command = std::string("'") + NELVO_TOOL + "' " + arguments + " >'" +
                              dir.path("stdout") + "' 2>'" + dir.path("stderr") + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.path("stdout")),
          readFile(dir.path("stderr"))};
}

}  // namespace nelvo::testing
