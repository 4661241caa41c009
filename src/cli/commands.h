#pragma once

#include "command_line.h"

// The tool's commands. Each takes its parsed words (the positional arguments
// the command's usage asks for are all there), writes its result to standard
// output and returns the exit status; errors are thrown (UsageError,
// FileNamedError, OutputError or the core's errors) and reported by main.
namespace nelvo::cli {

int runRange(const CommandLine& line);
int runLines(const CommandLine& line);
int runConvert(const CommandLine& line);
// Renders the chart the viewer shows into an image file (needs the GUI build).
int runPlot(const CommandLine& line);

}  // namespace nelvo::cli
