#pragma once

#include <qcustomplot.h>

#include <QByteArray>

namespace nelvo {

// The plot drawn as vector files of its viewport's size, one point per pixel; texts stay texts
// and sticks rectangles, the squares of point series an embedded image. The plot must be laid out
// and its data ready (as for a replot). Throw ChartExportError "Saving bitmap failed." when the
// drawing cannot be made.
QByteArray renderChartPdf(QCustomPlot& plot);
QByteArray renderChartSvg(QCustomPlot& plot);

}  // namespace nelvo
