#include "chart/chart_file_format.h"

#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>

namespace nelvo {

std::optional<ChartFileFormat> chartFileFormatOf(const QString& path) {
  const QByteArray name = QFileInfo(path).suffix().toLower().toLatin1();
  if (name.isEmpty()) return std::nullopt;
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
  formats.erase(std::unique(formats.begin(), formats.end()), formats.end());
  return formats;
}

QString chartFileFormatList() {
  return chartFileFormats().join(QStringLiteral(", "));
}

}  // namespace nelvo
