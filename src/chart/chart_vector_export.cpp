#include "chart/chart_vector_export.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "chart/chart_export_error.h"

namespace nelvo {
namespace {

// Draws the plot at its viewport's size on a painter that has begun on a vector device.
void drawOn(QCustomPlot& plot, QCPPainter& painter) {
  if (!painter.isActive()) throw ChartExportError("Saving bitmap failed.");
  painter.setMode(QCPPainter::pmVectorized);
  plot.toPainter(&painter, plot.viewport().width(), plot.viewport().height());
  if (!painter.end()) throw ChartExportError("Saving bitmap failed.");
}

}  // namespace

QByteArray renderChartPdf(QCustomPlot& plot) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("NELVO"));
    writer.setTitle(QStringLiteral("NELVO chart"));
    // At 72 dots per inch a pixel of the chart is a point of the page.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(plot.viewport().size()), QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF()));
    QCPPainter painter(&writer);
    drawOn(plot, painter);
  }
  return bytes;
}

QByteArray renderChartSvg(QCustomPlot& plot) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(plot.viewport().size());
  generator.setViewBox(QRect(QPoint(0, 0), plot.viewport().size()));
  // Qt reads an SVG size in millimetres back at 90 dots per inch: keep one pixel a pixel there.
  generator.setResolution(90);
  generator.setTitle(QStringLiteral("NELVO chart"));
  QCPPainter painter(&generator);
  drawOn(plot, painter);
  return bytes;
}

}  // namespace nelvo
