/*
 * Turns chart images into file bytes and writes them to disk. encodeBmp32 builds a 32-bit BMP by
 * hand from an ARGB32 copy of the image. encodeChartImage uses that encoder for "bmp" and
 * QImageWriter for every other format, and turns an empty result into ChartExportError.
 * writeChartFile opens the OutputFile before it calls make(), then writes and commits, and reports
 * a FileError from either step with one message.
 */
#include "chart/chart_image_writer.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstring>
#include <optional>

#include "chart/chart_export_error.h"
#include "linelist/errors.h"
#include "linelist/output_file.h"

namespace nelvo {
namespace {

// Writes the low byte first, since BMP header fields are little-endian.
void putU16(QByteArray& out, quint16 v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>(v >> 8));
}

void putU32(QByteArray& out, quint32 v) {
  for (int shift = 0; shift < 32; shift += 8) out.append(static_cast<char>((v >> shift) & 0xFF));
}

// "Cannot create file \"PATH\". REASON", PATH as the system's bytes, REASON the system's text
// for the error number or the file error's own text.
ChartExportError cannotCreate(const std::string& path, const FileError& error) {
  // kNotRegularFile carries its own text; any other code is passed to strerror as a system error
  // number.
  const std::string reason =
      error.code() == FileError::kNotRegularFile ? error.what() : std::strerror(error.code());
  return ChartExportError("Cannot create file \"" + path + "\". " + reason);
}

}  // namespace

QByteArray encodeBmp32(const QImage& image) {
  if (image.isNull()) return {};
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return {};  // out of memory
  const quint32 width = static_cast<quint32>(argb.width());
  const quint32 height = static_cast<quint32>(argb.height());
  // A 14-byte file header and a 40-byte info header; the pixels follow right after, so the pixel
  // offset written below equals headerSize.
  const quint32 headerSize = 14 + 40;
  // Four bytes per pixel with no row padding, because 32-bit rows are already multiples of four
  // bytes; for example, 800 x 600 gives 1,920,000 bytes.
  const quint32 imageSize = width * height * 4;

  QByteArray out;
  out.reserve(static_cast<qsizetype>(headerSize + imageSize));
  out.append("BM", 2);
  putU32(out, headerSize + imageSize);
  putU32(out, 0);  // reserved
  putU32(out, headerSize);
  putU32(out, 40);  // BITMAPINFOHEADER
  putU32(out, width);
  putU32(out, height);  // positive: rows bottom-up
  putU16(out, 1);       // planes
  putU16(out, 32);      // bits per pixel
  putU32(out, 0);       // BI_RGB
  putU32(out, imageSize);
  const quint32 dotsPerMetre = 3780;  // 96 dpi
  putU32(out, dotsPerMetre);
  putU32(out, dotsPerMetre);
  putU32(out, 0);  // colours used
  putU32(out, 0);  // important colours
  // Writes the bottom row first, to match the positive height in the header.
  for (int y = argb.height() - 1; y >= 0; --y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (quint32 x = 0; x < width; ++x) {
      const QRgb p = line[x];
      // Channels are read through qBlue and the related functions, so the B, G, R, A byte order
      // does not depend on the host's byte order.
      const char pixel[4] = {static_cast<char>(qBlue(p)), static_cast<char>(qGreen(p)),
                             static_cast<char>(qRed(p)), static_cast<char>(qAlpha(p))};
      out.append(pixel, 4);
    }
  }
  return out;
}

QByteArray encodeChartImage(const QImage& image, const QByteArray& format) {
  QByteArray bytes;
  if (format == "bmp") {
    bytes = encodeBmp32(image);
  } else if (!image.isNull()) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) bytes.clear();
  }
  // A null image, a failed conversion and a failed QImageWriter write all end here as empty bytes.
  if (bytes.isEmpty()) throw ChartExportError("Saving bitmap failed.");
  return bytes;
}

void writeChartFile(const std::string& path, const std::function<QByteArray()>& make) {
  std::optional<OutputFile> file;
  try {
    // The target is opened before make() runs, so a bad path fails before any encoding work is
    // done.
    file.emplace(path);
  } catch (const FileError& error) {
    throw cannotCreate(path, error);
  }
  const QByteArray bytes = make();
  try {
    file->write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A failure in the write or in the commit is reported the same way as a failure to open.
    file->commit();
  } catch (const FileError& error) {
    throw cannotCreate(path, error);
  }
}

}  // namespace nelvo
