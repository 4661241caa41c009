#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

namespace nelvo {

// How a chart file is made: a bitmap drawn off screen, or a vector drawing.
enum class ChartFileKind { Bitmap, Pdf, Svg };

struct ChartFileFormat {
  ChartFileKind kind;
  QByteArray name;  // the format's name in lower case, as QImageWriter knows it for bitmaps
};

// The format named by the last extension of the path's file name (its bytes after the last '/'),
// compared without case: "pdf", "svg", or a bitmap format Qt writes ("bmp", "png", "jpg", ...).
// Nothing for a name without an extension or with one naming no format we write.
std::optional<ChartFileFormat> chartFileFormatOf(std::string_view path);

// The extensions chartFileFormatOf() accepts, in lower case, sorted: "bmp", "jpg", "pdf", ...
QStringList chartFileFormats();

// The same list as one line for messages: "bmp, jpg, pdf, png, svg, ...".
QString chartFileFormatList();

}  // namespace nelvo
