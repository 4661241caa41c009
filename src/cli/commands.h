#pragma once

#include <string>
#include <vector>

// The tool's commands. Each takes the words after its name, writes its result
// to standard output and returns the exit status; errors are thrown (UsageError
// or the core's errors) and reported by main.
namespace nelvo::cli {

int runRange(const std::vector<std::string>& words);
int runLines(const std::vector<std::string>& words);
int runConvert(const std::vector<std::string>& words);
// Renders the chart the viewer shows into an image file (needs the GUI build).
int runPlot(const std::vector<std::string>& words);

}  // namespace nelvo::cli
