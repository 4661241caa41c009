#pragma once

#include <cstddef>
#include <string>

#include "conversion_report.h"
#include "record_sorter.h"
#include "source_form.h"

namespace nelvo {

// The bytes convertLineList takes from its source in one read, unless told otherwise.
inline constexpr std::size_t kConversionReadBytes = std::size_t{1} << 20;

// Converts the line list at source, in the given form (by default the one its
// first line shows, see detectSourceForm), into the reduced line list at target.
//
// A source compressed with gzip, bzip2, xz or zstd is read as the text it
// holds (see CompressedSource), streamed, whatever its name.
//
// Source lines: a line ends at LF or CR LF, and a CR not followed by LF is
// dropped, joining the line it would end to the next (counted as joinedLines);
// a source with no LF at all has its lines ended by a lone CR instead. Byte 26
// (Ctrl-Z) ends the input; a last line without a line end counts. Bytes are
// copied as they are.
//
// Each line long enough for its form (kFullWidthMinLength, kColumns160MinLength)
// gives one record (fullWidthRecord, columns160Record), written only when it
// reads back through the scans' number rules (RecordCheck); the lines that give
// no record are counted by reason in the result. The records are written in
// ascending wavenumber order: a source that is not in that order is read a
// second time and its records sorted (stably: equal wavenumbers keep the
// source's order), in memory up to sortMemory bytes and beyond that in runs in
// a temporary file in the target's folder, which nothing outlives (see
// RecordSorter); the result's `sorted` then says so.
//
// Throws, writing nothing and leaving an earlier target as it was:
//  - FileError "'SOURCE' is not a regular file" for a FIFO, device, pipe, ...;
//  - FileError "'TARGET' is the source file itself" when target is the source
//    (same device and inode), before anything is written;
//  - ConversionError "'SOURCE' is neither a full-width nor a 160-column line
//    list (line 1: ...)" when the source has lines but none converts and none
//    belongs to another molecule;
//  - ConversionError noLineFoundMessage(count) when no line converts otherwise
//    (an empty source, or lines of other molecules only);
//  - FileError for a failed read or write, FileError::damagedCompressed for a
//    compressed source that cannot be decoded to its end.
// The output goes through an OutputFile (see output_file.h). Every file is
// closed on every path. Streams in blocks: no allocation per line.
//
// Each read of the source takes at most readBytes bytes (0 counts as 1), into a
// buffer of that size. The result and the output are the same for every read
// size: lines, CR LF pairs and the first line the form is detected from may
// span any number of reads. The source's start is read up to its first LF, to
// learn how its lines end, and up to its first line's end, before the whole
// source is read (see SourceReader in converter.cpp, the one place that reads it).
ConversionCount convertLineList(const std::string& source, const std::string& target,
                                SourceForm form = SourceForm::Detect,
                                std::size_t readBytes = kConversionReadBytes,
                                std::size_t sortMemory = kSortMemoryBytes);

// convertLineList in the full-width form.
ConversionCount convertFullWidth(const std::string& source, const std::string& target);

}  // namespace nelvo
