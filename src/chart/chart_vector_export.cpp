#include "chart/chart_vector_export.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cstddef>
#include <memory>

#include "chart/chart_export_error.h"

namespace nelvo {
namespace {

// Draws the plot at its viewport's size on a vector device and ends the painter
// before returning, on every path: a painter left active would end itself in its
// destructor, and a failure there (memory running out in the PDF engine) would
// abort the program. When even ending fails, the painter and the device are
// abandoned, never destroyed: a small leak after running out of memory instead
// of an abort.
//
// Ending a PDF embeds its fonts, and Qt's font subsetting writes through
// allocations it does not check: with memory nearly gone it crashes instead of
// failing. A reserve of address space is therefore held while drawing (a
// drawing that cannot afford it fails with std::bad_alloc, cleanly) and given
// back just before the painter ends, so that ending has that much room.
inline constexpr std::size_t kEndingReserve = 48u << 20;

template <typename Device>
void drawOn(QCustomPlot& plot, std::unique_ptr<Device> device) {
  auto painter = std::make_unique<QCPPainter>(device.get());
  if (!painter->isActive()) throw ChartExportError("Saving bitmap failed.");
  bool ended = false;
  try {
    auto reserve = std::make_unique<char[]>(kEndingReserve);
    painter->setMode(QCPPainter::pmVectorized);
    plot.toPainter(painter.get(), plot.viewport().width(), plot.viewport().height());
    reserve.reset();
    ended = painter->end();
  } catch (...) {
    try {
      if (painter->isActive()) painter->end();
    } catch (...) {
      [[maybe_unused]] QCPPainter* abandonedPainter = painter.release();
      [[maybe_unused]] Device* abandonedDevice = device.release();
    }
    throw;
  }
  if (!ended) throw ChartExportError("Saving bitmap failed.");
}

}  // namespace

QByteArray renderChartPdf(QCustomPlot& plot) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  auto writer = std::make_unique<QPdfWriter>(&buffer);
  writer->setCreator(QStringLiteral("NELVO"));
  writer->setTitle(QStringLiteral("NELVO chart"));
  // At 72 dots per inch a pixel of the chart is a point of the page.
  writer->setResolution(72);
  writer->setPageLayout(QPageLayout(QPageSize(QSizeF(plot.viewport().size()), QPageSize::Point),
                                    QPageLayout::Portrait, QMarginsF()));
  drawOn(plot, std::move(writer));
  return bytes;
}

QByteArray renderChartSvg(QCustomPlot& plot) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  auto generator = std::make_unique<QSvgGenerator>();
  generator->setOutputDevice(&buffer);
  generator->setSize(plot.viewport().size());
  generator->setViewBox(QRect(QPoint(0, 0), plot.viewport().size()));
  // Qt reads an SVG size in millimetres back at 90 dots per inch: keep one pixel a pixel there.
  generator->setResolution(90);
  generator->setTitle(QStringLiteral("NELVO chart"));
  drawOn(plot, std::move(generator));
  return bytes;
}

}  // namespace nelvo
