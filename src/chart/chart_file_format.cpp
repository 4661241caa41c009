/*
 * Maps a path's last extension to how a chart is written: PDF and SVG by name, BMP always, other
 * bitmaps only when Qt's image writers list them. chartFileFormats builds the accepted list from
 * the same sources, and chartFileFormatList joins it for messages.
 */
#include "chart/chart_file_format.h"

#include <QImageWriter>
#include <algorithm>

namespace nelvo {

std::optional<ChartFileFormat> chartFileFormatOf(std::string_view path) {
  const std::string_view fileName = path.substr(path.rfind('/') + 1);  // npos + 1 is 0
  const std::size_t dot = fileName.rfind('.');
  // A name ending in a dot, such as "chart.", gives nothing; a dot-only name like ".png" still
  // yields "png".
  if (dot == std::string_view::npos || dot + 1 == fileName.size()) return std::nullopt;
  const QByteArray name =
      QByteArray(fileName.data() + dot + 1, static_cast<qsizetype>(fileName.size() - dot - 1))
          .toLower();
  // The extension is lower-cased first, so "PDF" and "Pdf" match too.
  if (name == "pdf") return ChartFileFormat{ChartFileKind::Pdf, name};
  if (name == "svg") return ChartFileFormat{ChartFileKind::Svg, name};
  // BMP is written by the chart's own encoder, whatever the image plugins offer.
  if (name == "bmp" || QImageWriter::supportedImageFormats().contains(name))
    return ChartFileFormat{ChartFileKind::Bitmap, name};
  return std::nullopt;
}

QStringList chartFileFormats() {
  QStringList formats{QStringLiteral("bmp"), QStringLiteral("pdf"), QStringLiteral("svg")};
  for (const QByteArray& name : QImageWriter::supportedImageFormats())
    formats << QString::fromLatin1(name).toLower();
  std::sort(formats.begin(), formats.end());
  // Sorting first lets unique drop a name listed twice, such as a "bmp" the plugins report as
  // well.
  formats.erase(std::unique(formats.begin(), formats.end()), formats.end());
  return formats;
}

QString chartFileFormatList() {
  return chartFileFormats().join(QStringLiteral(", "));
}

}  // namespace nelvo
