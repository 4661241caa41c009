#pragma once

#include <stdexcept>
#include <string>

namespace nelvo {

// Saving a chart image failed. what() is the exact user-visible text:
// "Saving bitmap failed." for a file name whose last extension names no image format we write,
// "Cannot create file \"PATH\". REASON" when the file cannot be created or written, REASON being
// the system's text (for example "No such file or directory").
class ChartExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The chart could not be drawn or encoded for want of memory; what() is the
// window's text for it, which names the chart's size.
class ChartOutOfMemory : public ChartExportError {
 public:
  using ChartExportError::ChartExportError;
};

}  // namespace nelvo
