#pragma once

#include <cstdint>

#include "linelist/line_scan.h"

namespace nelvo::cli {

// Tells standard error, once per run of the tool, that the line list is out of
// wavenumber order after line afterLine (from 1): "nelvo: Lines are not in
// wavenumber order after line N: a plot may miss lines." Nothing for 0.
void tellLinesOutOfOrder(std::int64_t afterLine);

// A sink that tells what the scan finds of the list's order (tellLinesOutOfOrder).
class OrderTellingSink : public PointSink {
 public:
  void linesOutOfOrder(std::int64_t afterLine) override { tellLinesOutOfOrder(afterLine); }
};

}  // namespace nelvo::cli
