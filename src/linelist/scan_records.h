#pragma once

#include <cstdint>
#include <exception>
#include <limits>
#include <memory>

#include "line_scan.h"
#include "page_array.h"

// The scan's rules applied to a run of whole records in memory, without the
// sink: the points found and how the run ended, so that runs can be read on
// several threads and delivered in file order by the caller.
namespace nelvo {

enum class RunEnd {
  Complete,    // every record of the run was scanned
  AboveRange,  // a record above the upper bound ended the scan
  Failed,      // a record failed; `error` holds the error to raise
};

// The outcome of one run: its points in file order, then how it ended.
struct ScanRun {
  explicit ScanRun(std::int64_t capacity)
      : points(makePageArray<ScanPoint>(static_cast<std::size_t>(capacity))) {}

  PageArray<ScanPoint> points;
  std::int64_t size = 0;
  const char* records = nullptr;  // the run's records, which the points' `record` indexes
  RunEnd end = RunEnd::Complete;
  std::exception_ptr error;
  // The run's order, among the records not above the range: the first one's
  // wavenumber (NaN when there is none), the last one's, and the index of the
  // first record whose wavenumber is below the one before it (-1: none).
  double firstWavenumber = 0.0;
  double lastWavenumber = 0.0;
  std::int64_t firstDescent = -1;

  // Forgets the order of what was scanned before.
  void startOrder() noexcept {
    firstWavenumber = std::numeric_limits<double>::quiet_NaN();
    // Above every wavenumber, so that the first record notes itself (noteDescent).
    lastWavenumber = std::numeric_limits<double>::infinity();
    firstDescent = -1;
  }
};

// Ends run with the error made by makeError (or the one making it raised).
template <typename MakeError>
void fail(ScanRun& run, MakeError makeError) noexcept {
  run.end = RunEnd::Failed;
  try {
    run.error = std::make_exception_ptr(makeError());
  } catch (...) {
    run.error = std::current_exception();
  }
}

// Bytes before a run of records that the readers may load (and ignore).
inline constexpr std::size_t kRunPadding = 16;

// Scans count whole records at text (kRunPadding readable bytes before it) by
// the rules of scanLines, filling run (capacity >= count) from its start and
// stopping at the first record above the range or the first failing record.
void scanRecords(const char* text, std::int64_t count, const ScanRequest& request,
                 ScanRun& run) noexcept;

// The environment variable that makes scanRecords run its portable build
// where the paired one could run: set to anything but "" or "0". Read once, at
// the first scan; the tests run with it set to check both builds.
inline constexpr const char* kForcePortableScanVariable = "NELVO_FORCE_PORTABLE_SCAN";

// Whether scanRecords runs its paired build: where the processor has it and
// kForcePortableScanVariable does not force the portable one.
bool pairedScanChosen() noexcept;

namespace detail {

// A record (index in run) whose wavenumber nu lies below the record's before
// it, or the run's first record: out of the scans' loop, which meets it rarely.
void noteDescent(ScanRun& run, std::uint32_t index, double nu) noexcept;

// Whether a value of kForcePortableScanVariable (null when it is unset)
// forces the portable build.
bool portableScanForced(const char* setting) noexcept;

// The builds of scanRecords it chooses from, with the same contract: the
// portable one reads one field at a time; the paired one reads a record's
// wavenumber and value together with 256-bit instructions, and runs only where
// pairedFieldReadersAvailable() (elsewhere it is the portable one).
void scanRecordsPortable(const char* text, std::int64_t count, const ScanRequest& request,
                         ScanRun& run) noexcept;
void scanRecordsPaired(const char* text, std::int64_t count, const ScanRequest& request,
                       ScanRun& run) noexcept;
bool pairedFieldReadersAvailable() noexcept;

}  // namespace detail

}  // namespace nelvo
