#include "line_scan.h"

#include "scan_pipeline.h"

namespace nelvo {

namespace {

// Records per read: large enough that the call and hand-over costs vanish,
// small enough for a block to stay in a processor's cache.
constexpr std::int64_t kBlockRecords = 16384;

}  // namespace

std::int64_t scanLines(const std::string& path, const ScanRequest& request, PointSink& sink) {
  return scanLinesInBlocks(path, request, sink, kBlockRecords);
}

}  // namespace nelvo
