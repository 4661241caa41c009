#include "line_scan.h"

#include <algorithm>

#include "catalogue_scan.h"
#include "line_list_form.h"
#include "partition_sums.h"
#include "record_file.h"
#include "scan_pipeline.h"

namespace nelvo {

namespace {

// Records per read: large enough that the call and hand-over costs vanish,
// small enough for a block to stay in a processor's cache.
constexpr std::int64_t kBlockRecords = 16384;

// The request for a reduced list: its lines are of their molecule's principal
// isotopologue, so a list of isotopologues ticks the molecules of those.
ScanRequest reducedRequest(const ScanRequest& request) {
  if (request.isotopologues.empty()) return request;
  ScanRequest reduced = request;
  for (int molecule = 1; molecule <= kMoleculeCount; ++molecule) {
    const auto listed = std::find(request.isotopologues.begin(), request.isotopologues.end(),
                                  principalIsotopologue(molecule));
    if (listed == request.isotopologues.end()) reduced.ticked[molecule - 1] = false;
  }
  return reduced;
}

}  // namespace

std::int64_t scanLines(const std::string& path, const ScanRequest& request, PointSink& sink) {
  LineListShape shape;
  {
    const RecordFile file(path);
    shape = lineListShapeOf(file, path, request.form);
    if (shape.isCatalogue()) return scanCatalogue(file, shape, request, sink);
  }
  if (!request.isotopologues.empty()) {
    return scanLinesInBlocks(path, reducedRequest(request), sink, kBlockRecords);
  }
  return scanLinesInBlocks(path, request, sink, kBlockRecords);
}

}  // namespace nelvo
