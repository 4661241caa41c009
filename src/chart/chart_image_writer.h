#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace nelvo {

// The image as a 32-bit BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER with biBitCount 32 and
// BI_RGB, rows bottom-up in B, G, R, A order (alpha 255 for an opaque image). Empty for a null
// image or when the memory for the conversion runs out.
QByteArray encodeBmp32(const QImage& image);

// The image encoded in a bitmap format named as chartFileFormatOf() names it: "bmp" through
// encodeBmp32, others through QImageWriter. Throws ChartExportError "Saving bitmap failed." for
// a null image or one the encoder cannot write; may throw std::bad_alloc.
QByteArray encodeChartImage(const QImage& image, const QByteArray& format);

// Writes the bytes as the file at path. An existing file is replaced only once all bytes are
// written, and kept as it was when writing fails. Throws ChartExportError
// "Cannot create file \"PATH\". REASON" when the file cannot be created or written.
void writeChartFile(const QByteArray& bytes, const QString& path);

}  // namespace nelvo
