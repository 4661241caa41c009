/*
 * Works out how a line list is laid out from its first bytes. The file overload reads up to 256
 * bytes, refuses a gzip, bzip2, xz or zstd file with a message naming its unpack command, and
 * passes the bytes read to the text overload. That overload measures the first line up to its LF
 * or CR LF and picks a catalogue form when that width matches a layout. The shape's line length
 * (width plus 1 or 2) then lets linesIn count a catalogue's lines, including a last line with no
 * line end.
 */
#include "line_list_form.h"

#include <algorithm>
#include <array>

#include "escaped_text.h"
#include "stream_decoders.h"

namespace nelvo {

namespace {

// Bytes enough for the first line of the widest form and its line end.
constexpr std::size_t kHeadLength = 256;

// The program that unpacks a compression, keeping the packed file.
const char* unpackCommand(Compression compression) {
  switch (compression) {
    case Compression::Gzip:
      return "gunzip -k";
    case Compression::Bzip2:
      return "bunzip2 -k";
    case Compression::Xz:
      return "unxz -k";
    case Compression::Zstd:
      return "unzstd";
    case Compression::None:
      break;
  }
  return "";
}

}  // namespace

std::int64_t LineListShape::linesIn(std::int64_t size) const {
  const std::int64_t whole = size / lineLength;
  if (!isCatalogue()) return whole;
  const auto width = static_cast<std::int64_t>(catalogueLayout(form).width);
  // Bytes past the last whole line: for a 160-column CR LF file of 3*162+161 = 647 bytes, whole is
  // 3 and rest is 161, so a fourth line is counted.
  const std::int64_t rest = size - whole * lineLength;
  // A CR LF line may have kept its CR.
  const bool lastLine = rest == width || (rest == width + 1 && lineLength == width + 2);
  return lastLine ? whole + 1 : whole;
}

std::optional<LineListForm> lineListFormNamed(std::string_view text) {
  if (text == "reduced") return LineListForm::Reduced;
  if (text == "160") return LineListForm::Columns160;
  if (text == "252") return LineListForm::Columns252;
  return std::nullopt;
}

LineListShape lineListShapeOf(std::string_view head, std::optional<LineListForm> forced) {
  const std::size_t lineFeed = head.find('\n');
  std::size_t width = lineFeed == std::string_view::npos ? head.size() : lineFeed;
  // A CR only counts when an LF follows it, so a first line with no LF is measured whole.
  const bool crlf = width > 0 && lineFeed != std::string_view::npos && head[width - 1] == '\r';
  if (crlf) --width;
  LineListForm form = LineListForm::Reduced;
  if (forced) {
    form = *forced;
  } else if (lineFeed != std::string_view::npos && width == kColumns160Layout.width) {
    form = LineListForm::Columns160;
  } else if (lineFeed != std::string_view::npos && width == kColumns252Layout.width) {
    form = LineListForm::Columns252;
  }
  if (form == LineListForm::Reduced) return {};
  // A forced catalogue whose head has no LF gets width + 1, the LF length.
  const auto length = static_cast<std::int64_t>(catalogueLayout(form).width + (crlf ? 2 : 1));
  return {form, length};
}

LineListShape lineListShapeOf(const RecordFile& file, const std::string& path,
                              std::optional<LineListForm> forced) {
  std::array<char, kHeadLength> head{};
  // A file shorter than the head gives fewer bytes, and text covers only those, never the zeros
  // after them.
  const std::size_t read = file.readAt(0, head.data(), head.size());
  const std::string_view text(head.data(), read);
  const Compression compression =
      detectCompression(text.substr(0, std::min(read, kCompressionMagicLength)));
  if (compression != Compression::None) {
    const std::string name = escapedText(path);
    throw CompressedFileError("'" + name + "' is compressed with " + compressionName(compression) +
                              ": unpack it first (" + unpackCommand(compression) + " '" + name +
                              "'), or convert it to a reduced list (nelvo convert reads it as "
                              "it is)");
  }
  return lineListShapeOf(text, forced);
}

}  // namespace nelvo
