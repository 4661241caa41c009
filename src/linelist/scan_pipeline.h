#pragma once

#include <cstdint>
#include <string>

#include "line_scan.h"

namespace nelvo {

// scanLines reading blockRecords records per read. The blocks are read and
// scanned by the calling thread and, when there is more than one, a helper
// thread, a few blocks ahead at most; only the calling thread calls the sink,
// with the points in file order, and it acts on the first end or error in file
// order, so the outcome is the one of a scan record by record. Memory is a few
// blocks whatever the file's size.
std::int64_t scanLinesInBlocks(const std::string& path, const ScanRequest& request, PointSink& sink,
                               std::int64_t blockRecords);

}  // namespace nelvo
