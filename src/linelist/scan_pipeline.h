#pragma once

#include <cstdint>
#include <string>

#include "line_scan.h"
#include "record_blocks.h"
#include "record_file.h"

namespace nelvo {

// scanLines in blocks of blockRecords records, read from a read-only mapping of
// the file (or with reads into a buffer where the system does not map it). The
// blocks are scanned by the calling thread and, when there is more than one
// block and the process may use more than one processor, a helper thread a few
// blocks ahead at most. The thread that scanned a block has the sink prepare it
// (PointSink::prepareRun); only the calling thread delivers to the sink, with
// the points in file order, and it acts on the first end or error in file order, so the
// outcome is the one of a scan record by record. A file truncated while it is
// scanned never ends the process: the records no longer in it are a read beyond
// the end. Memory is a few blocks whatever the file's size.
// access Read reads the file as where the system does not map it.
std::int64_t scanLinesInBlocks(const std::string& path, const ScanRequest& request, PointSink& sink,
                               std::int64_t blockRecords,
                               RecordBlocks::Access access = RecordBlocks::Access::Mapped);

struct ScanRun;

// How a scan reads the runs of a file of fixed-length records: the records'
// length, and the scan of count whole records at text, the first of them being
// the file's record firstRecord (from 0), into run (from its start), by
// scanRecords' contract. context is handed to scan as it is.
struct RunScanner {
  std::int64_t recordLength;
  void (*scan)(const char* text, std::int64_t count, std::int64_t firstRecord,
               const ScanRequest& request, ScanRun& run, const void* context) noexcept;
  const void* context;
};

// What scanRunsInBlocks did: the points delivered, and whether the scan went
// through the last of its records without stopping (above the range or at an
// error): a catalogue then reads the piece of a line after them, if any.
struct BlockScanOutcome {
  std::int64_t delivered = 0;
  bool reachedEnd = false;
};

// The scan of scanLinesInBlocks over the first `records` records of file, each
// run read by scanner.
BlockScanOutcome scanRunsInBlocks(const RecordFile& file, std::int64_t records,
                                  const ScanRequest& request, const RunScanner& scanner,
                                  PointSink& sink, std::int64_t blockRecords,
                                  RecordBlocks::Access access = RecordBlocks::Access::Mapped);

}  // namespace nelvo
