#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>
#include <string>

namespace nelvo {

// The image as a 32-bit BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER with biBitCount 32 and
// BI_RGB, rows bottom-up in B, G, R, A order (alpha 255 for an opaque image). Empty for a null
// image or when the memory for the conversion runs out.
QByteArray encodeBmp32(const QImage& image);

// The image encoded in a bitmap format named as chartFileFormatOf() names it: "bmp" through
// encodeBmp32, others through QImageWriter. Throws ChartExportError "Saving bitmap failed." for
// a null image or one the encoder cannot write; may throw std::bad_alloc.
QByteArray encodeChartImage(const QImage& image, const QByteArray& format);

// Writes what make() returns as the whole file at path, a name in the system's bytes that is
// never re-encoded. The target is checked before make() runs, without blocking: an existing
// folder, FIFO, device or socket fails at once. An existing file is replaced only once all bytes
// are written, and stays as it was when make() or the write fails; in a folder that refuses new
// files, a writable existing file is written in place. Throws ChartExportError
// "Cannot create file \"PATH\". REASON" (REASON the system's text, e.g. "No such file or
// directory", or "'PATH' is not a regular file"); what make() throws passes through.
void writeChartFile(const std::string& path, const std::function<QByteArray()>& make);

}  // namespace nelvo
