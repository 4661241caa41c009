#pragma once

#include <cstdint>
#include <string>

namespace nelvo {

struct ConversionCount {
  std::int64_t converted = 0;  // records written
  std::int64_t skipped = 0;    // source lines shorter than 129 characters, not written
};

// Converts the full-width line list at source into the reduced line list at
// target. Each source line of at least 129 characters becomes one record:
// positions 1-38 and 124-129, position 20 set to 'E', ended by CR LF. A line
// ends at LF or CR LF; a CR not followed by LF is dropped; byte 26 (Ctrl-Z) ends
// the input; a last line without a line end counts. Bytes are copied as they are.
// The source must be a regular file (else FileError "'SOURCE' is not a regular
// file"); a target that is the same file as the source is refused with
// FileError "'TARGET' is the source file itself" before anything is written.
// The output is written through an OutputFile (see output_file.h): an earlier
// target stays untouched unless the whole conversion succeeds. Throws
// FileError; both files are closed on every path.
ConversionCount convertFullWidth(const std::string& source, const std::string& target);

// "N lines have been converted."
std::string conversionMessage(std::int64_t converted);

// "N lines shorter than 129 characters were skipped."
std::string skippedLinesMessage(std::int64_t skipped);

}  // namespace nelvo
