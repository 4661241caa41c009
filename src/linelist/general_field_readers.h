#pragma once

#include "line_scan.h"
#include "scan_records.h"

// The scans' general readers of a record's fields, for every shape the fast
// readers leave: each reads its field as the scan's rules say, or ends run with
// the field's error and returns false. text is a whole record.
namespace nelvo::detail {

bool readWavenumberOrFail(const char* text, double& value, ScanRun& run) noexcept;
bool readMoleculeOrFail(const char* text, int& value, ScanRun& run) noexcept;
bool readValueOrFail(const char* text, ScanQuantity quantity, double& value, ScanRun& run) noexcept;

}  // namespace nelvo::detail
