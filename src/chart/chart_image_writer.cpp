#include "chart/chart_image_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <string>

#include "chart/chart_export_error.h"

namespace nelvo {
namespace {

void putU16(QByteArray& out, quint16 v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>(v >> 8));
}

void putU32(QByteArray& out, quint32 v) {
  for (int shift = 0; shift < 32; shift += 8) out.append(static_cast<char>((v >> shift) & 0xFF));
}

ChartExportError cannotCreate(const QString& path, const QString& reason) {
  return ChartExportError(
      QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason).toStdString());
}

// Opens the path for writing without changing it, so the system names the reason it cannot be
// written ("No such file or directory", "Permission denied", "Is a directory", ...). Returns true
// when the file did not exist and was created empty here.
bool probeWritable(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  bool created = true;
  int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
  }
  if (fd < 0) throw cannotCreate(path, QString::fromLocal8Bit(std::strerror(errno)));
  ::close(fd);
  return created;
}

}  // namespace

QByteArray encodeBmp32(const QImage& image) {
  if (image.isNull()) return {};
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return {};  // out of memory
  const quint32 width = static_cast<quint32>(argb.width());
  const quint32 height = static_cast<quint32>(argb.height());
  const quint32 headerSize = 14 + 40;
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
  for (int y = argb.height() - 1; y >= 0; --y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (quint32 x = 0; x < width; ++x) {
      const QRgb p = line[x];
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
  if (bytes.isEmpty()) throw ChartExportError("Saving bitmap failed.");
  return bytes;
}

void writeChartFile(const QByteArray& bytes, const QString& path) {
  const bool created = probeWritable(path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    const QString reason = file.errorString();
    if (created) QFile::remove(path);
    throw cannotCreate(path, reason);
  }
}

}  // namespace nelvo
