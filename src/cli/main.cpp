// nelvo: the line-list tool for scripts: a file's range, the lines a plot would
// draw, and conversion of full-width line lists.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "linelist/errors.h"

namespace {

constexpr const char* kUsage =
    "usage: nelvo range FILE\n"
    "       nelvo lines FILE [--from NU] [--to NU] [--molecules LIST]\n"
    "                        [--quantity intensities|energies] [--count]\n"
    "       nelvo convert SOURCE [OUTPUT]\n"
#ifdef NELVO_WITH_PLOT
    "       nelvo plot FILE --out IMAGE [--from NU] [--to NU] [--molecules LIST]\n"
    "                       [--quantity intensities|energies] [--size WxH]\n"
#endif
    "       nelvo --help | --version\n"
    "\n"
    "range    prints the first and last wavenumber and the record count\n"
    "lines    prints the lines a plot would draw as CSV: wavenumber,molecule,value\n"
    "         (LIST is comma-separated from H2O,CO2,O3; default all; values are\n"
    "         intensities in cm/molecule or lower-level energies in cm-1)\n"
    "convert  makes a reduced line list (default OUTPUT: SOURCE.reduced)\n"
#ifdef NELVO_WITH_PLOT
    "plot     renders the viewer's chart of those lines, 696x441 unless --size says\n"
    "         otherwise, in the format of IMAGE's extension (.bmp, .png, ...)\n"
#endif
    ;

int dispatch(const std::string& command, const std::vector<std::string>& words) {
  using namespace nelvo::cli;
  if (command == "range") return runRange(words);
  if (command == "lines") return runLines(words);
  if (command == "convert") return runConvert(words);
#ifdef NELVO_WITH_PLOT
  if (command == "plot") return runPlot(words);
#endif
  throw UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (args[0] == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::puts("nelvo " NELVO_VERSION);
    return 0;
  }
  try {
    const int status = dispatch(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    // Output that could not be written (a full disk, a closed pipe) is a failure.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      throw nelvo::FileError::fromErrno(errno != 0 ? errno : EIO);
    }
    return status;
  } catch (const nelvo::cli::UsageError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "nelvo: %s\n%s", error.what(), kUsage);
    return 2;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "nelvo: %s\n", error.what());
    return 1;
  }
}
