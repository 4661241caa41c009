#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace nelvo {

// The image as a 32-bit BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER with biBitCount 32 and
// BI_RGB, rows bottom-up in B, G, R, A order (alpha 255 for an opaque image).
QByteArray encodeBmp32(const QImage& image);

// Writes the image in the format of the path's last extension, compared without case: "bmp"
// through encodeBmp32, others through QImageWriter when Qt writes that format. The file is
// replaced only once the whole image is written. Throws ChartExportError: "Saving bitmap failed."
// for an extension naming no format we write (nothing is created), "Cannot create file \"PATH\".
// REASON" when the file cannot be created or written.
void writeChartImage(const QImage& image, const QString& path);

}  // namespace nelvo
