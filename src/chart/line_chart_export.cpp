// LineChart: drawing the chart off screen and saving it as a file.
#include <QFile>
#include <new>
#include <string>

#include "chart/chart_export_error.h"
#include "chart/chart_image_writer.h"
#include "chart/chart_vector_export.h"
#include "chart/line_chart.h"

namespace nelvo {
namespace {

// With a size of 800 x 600 this gives "Saving bitmap failed. The chart could not be drawn at 800 x
// 600 pixels."
std::string chartNotDrawn(QSize size) {
  return "Saving bitmap failed. The chart could not be drawn at " + std::to_string(size.width()) +
         " x " + std::to_string(size.height()) + " pixels.";
}

}  // namespace

QImage LineChart::renderImage() {
  // Automatic limits are applied first, so the image matches what a replot would show; toPixmap()
  // draws at the widget's current size.
  prepareForDraw();
  return toPixmap().toImage();
}

void LineChart::saveImage(const QString& path) {
  // The path is turned into the system's file name bytes, so both overloads end in the raw-path
  // version.
  saveImageToRawPath(QFile::encodeName(path).toStdString());
}

void LineChart::saveImage(const QString& path, QSize size) {
  const QSize shown = this->size();
  resize(size);
  try {
    saveImage(path);
  } catch (...) {
    resize(shown);
    throw;
  }
  resize(shown);
}

void LineChart::saveImageToRawPath(const std::string& path) {
  const std::optional<ChartFileFormat> format = chartFileFormatOf(path);
  // An unknown extension throws before writeChartFile() runs, so no file is created.
  if (!format) throw ChartExportError("Saving bitmap failed.");
  // Drawing is handed to writeChartFile() as a callback, which then decides how the bytes reach
  // the file.
  writeChartFile(path, [&] { return renderFile(*format); });
}

QByteArray LineChart::renderFile(const ChartFileFormat& format) {
  try {
    if (format.kind == ChartFileKind::Bitmap) {
      const QImage image = renderImage();
      // size() here is the size drawn at, which saveImage(path, size) set before the call.
      if (image.isNull()) throw ChartExportError(chartNotDrawn(size()));
      return encodeChartImage(image, format.name);
    }
    prepareForDraw();
    return format.kind == ChartFileKind::Pdf ? renderChartPdf(*this) : renderChartSvg(*this);
  } catch (const std::bad_alloc&) {
    throw ChartOutOfMemory(chartNotDrawn(size()));
  }
}

}  // namespace nelvo
