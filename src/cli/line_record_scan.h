#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "linelist/line_record.h"
#include "linelist/line_scan.h"

namespace nelvo::cli {

// Scans the reduced line list at path as scanLines does (the same lines, in
// the same order, the same stop at the first record above the range, the same
// errors for wavenumbers and molecules) but hands over every field of each line
// taken, decoded by decodeRecord, with its record (record_format.h) readable
// during the call; the request's quantity and scale are not used.
// A taken line whose intensity, energy or air half-width is not a number fails
// with ConversionError. Returns how many lines it delivered; lines delivered
// before an error stay delivered.
std::int64_t scanLineRecords(
    const std::string& path, const ScanRequest& request,
    const std::function<void(const LineRecord& line, const char* record)>& deliver);

}  // namespace nelvo::cli
