// nelvo: the line-list tool for scripts: a file's range, the lines a plot would
// draw, conversion of full-width line lists and, in the GUI build, the chart as
// an image.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "tool_errors.h"

namespace {

int dispatch(const nelvo::cli::Invocation& invocation) {
  using namespace nelvo::cli;
  if (invocation.command.empty()) {
    std::fputs(invocation.text.c_str(), stdout);
    return 0;
  }
  if (invocation.command == "range") return runRange(invocation.line);
  if (invocation.command == "lines") return runLines(invocation.line);
  if (invocation.command == "convert") return runConvert(invocation.line);
#ifdef NELVO_WITH_PLOT
  if (invocation.command == "plot") return runPlot(invocation.line);
#endif
  throw UsageError("unknown command '" + invocation.command + "'");
}

// Output that could not be written (a full disk, a closed pipe) fails the
// command, whatever it printed.
void finishOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    throw nelvo::cli::OutputError(errno != 0 ? errno : EIO);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int status =
        dispatch(nelvo::cli::parseInvocation(std::vector<std::string>(argv + 1, argv + argc)));
    finishOutput();
    return status;
  } catch (const nelvo::cli::UsageError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "nelvo: %s\nTry 'nelvo --help'.\n", error.what());
    return 2;
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fputs("nelvo: out of memory\n", stderr);
    return 1;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "nelvo: %s\n", error.what());
    return 1;
  }
}
