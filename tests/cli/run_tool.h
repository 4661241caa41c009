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
  // Appended piece by piece: GCC 12 warns falsely (-Warray-bounds) on a chain of
  // string + literal once the headers are precompiled.
  std::string command = "'";
  command.append(NELVO_TOOL).append("' ").append(arguments);
  command.append(" >'").append(dir.path("stdout")).append("' 2>'");
  command.append(dir.path("stderr")).append("'");
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.path("stdout")),
          readFile(dir.path("stderr"))};
}

// Four lines, one of each molecule and a second H2O, from 1000.5 to 1003.125 cm-1.
inline std::string sample(const TempDir& dir) {
  return dir.write("s.reduced", records({{"1000.5", "0.1234E-19", "12.5", "1"},
                                         {"1001.25", "0.5E-20", "100", "2"},
                                         {"1002", "0.25E-22", "7", "3"},
                                         {"1003.125", "0.1E-18", "0.5", "1"}}));
}

}  // namespace nelvo::testing
