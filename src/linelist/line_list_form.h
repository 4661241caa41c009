#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue_layout.h"
#include "errors.h"
#include "record_file.h"

// Which form a line list is in, recognised from its first line.
namespace nelvo {

// How the lines of a file are laid out: its form and the bytes of one line
// with its line end (46 for a reduced list; 161 or 162 for a 160-column
// catalogue with LF or CR LF line ends, 253 or 254 for a 252-column one).
struct LineListShape {
  LineListForm form = LineListForm::Reduced;
  std::int64_t lineLength = 46;

  bool isCatalogue() const { return form != LineListForm::Reduced; }

  // The lines of a file of size bytes: its whole lines, and for a catalogue
  // also a last line that lacks only its line end (a text editor may save one
  // so). A reduced list's partial last record is never read.
  std::int64_t linesIn(std::int64_t size) const;
};

// The form whose name is text: "reduced", "160" or "252"; none for another.
std::optional<LineListForm> lineListFormNamed(std::string_view text);

// The shape of a file whose first bytes are head (at least its first line, or
// the whole file when shorter): a 160- or 252-column catalogue when the first
// line has exactly that many characters before its LF or CR LF, a reduced
// list otherwise, so that anything else fails as a reduced list does. forced,
// when given, decides the form instead; a catalogue's line end is then still
// the first line's (LF where none is found).
LineListShape lineListShapeOf(std::string_view head, std::optional<LineListForm> forced);

// The shape of the open file named path (for messages), from its first
// bytes. Throws FileError when it cannot be read, and CompressedFileError for
// a gzip, bzip2, xz or zstd file, which the scans do not read in place.
LineListShape lineListShapeOf(const RecordFile& file, const std::string& path,
                              std::optional<LineListForm> forced);

// A compressed line list, which is refused with what to do instead:
// "'lines.par.bz2' is compressed with bzip2: unpack it first (bunzip2 -k
// 'lines.par.bz2'), or convert it to a reduced list (nelvo convert reads it as
// it is)".
class CompressedFileError : public Error {
 public:
  using Error::Error;
  const char* kind() const noexcept override { return "FileError"; }
};

}  // namespace nelvo
