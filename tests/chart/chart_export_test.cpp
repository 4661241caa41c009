/*
 * Tests saving a chart to files through LineChart::saveImage, where the format comes from the
 * name's last extension and a filled 400 x 300 chart with a title, a caption and twenty red sticks
 * is the usual subject. The PDF and SVG checks look for vector content, the SVG one by drawing it
 * back and comparing its red pixels with renderImage's. The BMP check reads the headers field by
 * field. Failure cases check the exact text of the thrown ChartExportError and that existing files
 * and the folder are left as they were.
 */
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "chart/chart_export_error.h"
#include "chart/chart_file_format.h"
#include "chart/chart_image_writer.h"
#include "chart/line_chart.h"

using nelvo::ChartExportError;
using nelvo::LineChart;
using nelvo::SeriesStyle;

namespace {

// Compared exactly with pixel colours, so only pixels in exactly this colour count as stick
// pixels.
const QColor kRed(255, 0, 0);

// A chart with a title and a few red sticks.
void fill(LineChart& chart) {
  chart.resize(400, 300);
  chart.setTitleLine(0, "Vector title");
  chart.setAxisCaption(nelvo::ChartAxisId::Bottom, "Wavenumbers (cm-1)");
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  // Twenty sticks at x 1 to 20 with heights 10 to 200; the PDF check counts at least this many
  // filled rectangles.
  for (int i = 1; i <= 20; ++i) chart.addPoint(s, i, 10.0 * i);
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty, which every content check then fails.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // QVERIFY returns only from this helper; the calling test goes on after a failed open, with the
  // failure recorded.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The text of what a save threw, or "saved".
QString saveResult(LineChart& chart, const QString& path) {
  try {
    // Only ChartExportError is caught; any other exception escapes and fails the test.
    chart.saveImage(path);
  } catch (const ChartExportError& e) {
    return QString::fromStdString(e.what());
  }
  return "saved";
}

// The file of a filled chart saved under the name; empty if the save failed.
QByteArray savedChart(const QString& name) {
  LineChart chart;
  fill(chart);
  QTemporaryDir dir;
  // QTemporaryDir removes its folder when it goes out of scope, so the file is read before
  // returning.
  return saveResult(chart, dir.filePath(name)) == "saved" ? readAll(dir.filePath(name))
                                                          : QByteArray();
}

// The compressed streams of a PDF file, inflated.
QByteArray inflatedStreams(const QByteArray& pdf) {
  QByteArray all;
  // Visits each dictionary end followed by the stream keyword, searching again from one byte past
  // the last match.
  for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0;
       at = pdf.indexOf(">>\nstream\n", at + 1)) {
    // The dictionary is taken as the text from the object's header to the stream; only FlateDecode
    // streams are inflated.
    const qsizetype dictionary = pdf.lastIndexOf("obj\n", at);
    if (!pdf.mid(dictionary, at - dictionary).contains("/FlateDecode")) continue;
    // Skips the ten bytes of the matched marker to reach the stream's first byte.
    const qsizetype begin = at + 10;
    const qsizetype end = pdf.indexOf("endstream", begin);
    // A stream with no end marker stops the walk instead of reading to the file's end.
    if (end < 0) break;
    QByteArray compressed = pdf.mid(begin, end - begin);
    compressed.prepend(QByteArray("\x00\x10\x00\x00", 4));  // qUncompress's expected size
    all += qUncompress(compressed);
  }
  return all;
}

}  // namespace

class ChartExportTest : public QObject {
  Q_OBJECT

 private slots:
  void pdfIsAVectorDrawingOfTheChart();
  void svgIsAVectorDrawingOfTheChart();
  void formatsAreListedAndUnknownOnesRefused();
  void anImageThatCannotBeMadeFailsAndKeepsTheOldFile();
  void bmpIs32Bit();
  void formatFollowsTheLastExtension();
  void failedSavesGiveTheExactTextAndKeepExistingFiles();
};

void ChartExportTest::pdfIsAVectorDrawingOfTheChart() {
  // An upper-case extension still selects PDF.
  const QByteArray pdf = savedChart("chart.PDF");
  QVERIFY(pdf.startsWith("%PDF-"));
  // The page has the widget's size in points.
  QVERIFY(pdf.contains("/MediaBox [0 0 400.000000 300.000000]"));
  // Each stick is a red rectangle of the page's content.
  const QByteArray content = inflatedStreams(pdf);
  // scn sets the fill colour, here 1 0 0, and re followed by f fills a rectangle; twenty sticks
  // need at least twenty of each.
  QVERIFY(content.count("1 0 0 scn") >= 20);
  QVERIFY(content.count(" re\nf\n") >= 20);
}

void ChartExportTest::svgIsAVectorDrawingOfTheChart() {
  const QByteArray svg = savedChart("chart.svg");
  QVERIFY(svg.startsWith("<?xml"));
  QVERIFY(svg.contains("<svg"));
  // Title and caption must appear as text in the SVG, not only as drawn shapes.
  QVERIFY(svg.contains("Vector title"));
  QVERIFY(svg.contains("Wavenumbers (cm-1)"));
  // Drawn back, it shows the red sticks where the bitmap has them.
  QSvgRenderer renderer(svg);
  QVERIFY(renderer.isValid());
  // The SVG keeps the widget's size, so its drawn pixels line up with the bitmap's.
  QCOMPARE(renderer.defaultSize(), QSize(400, 300));
  QImage drawn(400, 300, QImage::Format_ARGB32);
  // A new QImage's memory is not cleared, so it is filled before the SVG is drawn over it.
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  renderer.render(&painter);
  painter.end();
  LineChart chart;
  fill(chart);
  const QImage bitmap = chart.renderImage();
  int red = 0, same = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      // Only pixels red in the bitmap are compared; extra red in the drawing does not count
      // against it.
      if (bitmap.pixelColor(x, y) != kRed) continue;
      ++red;
      same += drawn.pixelColor(x, y) == kRed;
    }
  QVERIFY(red > 100);
  // More than 90 % must match, leaving room for edges drawn differently: 200 red pixels need more
  // than 180 matches.
  QVERIFY2(same > red * 9 / 10, qPrintable(QString("%1 of %2").arg(same).arg(red)));
}

void ChartExportTest::formatsAreListedAndUnknownOnesRefused() {
  const QString list = nelvo::chartFileFormatList();
  // bmp heads the list, and pdf comes before png.
  QVERIFY2(list.startsWith("bmp, "), qPrintable(list));
  for (const char* name : {"jpg", "pdf", "png", "svg"})
    QVERIFY(nelvo::chartFileFormats().contains(name));
  QVERIFY(list.indexOf("pdf") < list.indexOf("png"));
  // Only the last extension counts: a known one earlier in the name does not help, and a name with
  // no dot has no format.
  QVERIFY(!nelvo::chartFileFormatOf("a.pdf.xyz"));
  QVERIFY(!nelvo::chartFileFormatOf("pdf"));
  QCOMPARE(nelvo::chartFileFormatOf("a.xyz.Svg")->kind, nelvo::ChartFileKind::Svg);

  LineChart chart;
  fill(chart);
  QTemporaryDir dir;
  // An unknown extension is refused with the generic text and no file is created.
  QCOMPARE(saveResult(chart, dir.filePath("chart.eps")), QString("Saving bitmap failed."));
  QVERIFY(!QFile::exists(dir.filePath("chart.eps")));
}

// Reproduces a good image replaced by an empty 0 x 0 one, reported as success, when the image
// could not be made.
void ChartExportTest::anImageThatCannotBeMadeFailsAndKeepsTheOldFile() {
  // An empty QImage throws for both formats instead of being encoded.
  QVERIFY_THROWS_EXCEPTION(ChartExportError, nelvo::encodeChartImage(QImage(), "bmp"));
  QVERIFY_THROWS_EXCEPTION(ChartExportError, nelvo::encodeChartImage(QImage(), "png"));

  LineChart chart;
  fill(chart);
  // Far more bytes than any address space holds: no image of this size can be made.
  chart.resize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  QTemporaryDir dir;
  for (const char* name : {"keep.bmp", "keep.png"}) {
    const QString path = dir.filePath(name);
    writeFile(path, "old image");
    const QString result = saveResult(chart, path);
    // The message names the size asked for, QWIDGETSIZE_MAX each way.
    QCOMPARE(result,
             QString("Saving bitmap failed. The chart could not be drawn at %1 x %1 pixels.")
                 .arg(QWIDGETSIZE_MAX));
    QCOMPARE(readAll(path), QByteArray("old image"));
  }
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left
}

void ChartExportTest::bmpIs32Bit() {
  LineChart chart;
  chart.resize(301, 200);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  chart.addPoint(s, 1, 1);
  QTemporaryDir dir;
  const QString path = dir.filePath("chart.BMP");
  chart.saveImage(path);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Little-endian readers of header fields at a byte offset.
  auto u16 = [&](int at) { return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8; };
  auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
  QCOMPARE(bytes.left(2), QByteArray("BM"));
  // The header's file-size field must equal the real size.
  QCOMPARE(u32(2), quint32(bytes.size()));
  QCOMPARE(u32(10), 54u);   // pixels after the two headers
  QCOMPARE(u32(14), 40u);   // BITMAPINFOHEADER
  QCOMPARE(u32(18), 301u);  // width
  QCOMPARE(u32(22), 200u);  // height, positive: bottom-up
  QCOMPARE(u16(28), 32);    // bits per pixel
  QCOMPARE(u32(30), 0u);    // BI_RGB
  // No row padding: 301 pixels of 4 bytes are 1204 bytes, a multiple of four, so the file is 54 +
  // 301 * 200 * 4 = 240854 bytes.
  QCOMPARE(bytes.size(), 54 + 301 * 200 * 4);
  // Bottom-up: the file's first row is the image's last.
  const QImage image = chart.renderImage();
  const QImage read(path);
  QCOMPARE(read.size(), image.size());
  // Row 199 is the image's bottom row and comes first in the file, so matching it checks the row
  // order.
  QCOMPARE(read.pixelColor(0, 199).rgb(), image.pixelColor(0, 199).rgb());
  // Converting both to RGB32 compares colours only, whatever the formats they were read or drawn
  // in.
  QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
}

void ChartExportTest::formatFollowsTheLastExtension() {
  LineChart chart;
  chart.resize(200, 150);
  QTemporaryDir dir;
  // The last extension decides, whatever its case: a.bmp.png is written as PNG and a.png.Bmp as
  // BMP.
  chart.saveImage(dir.filePath("a.bmp.png"));
  QFile png(dir.filePath("a.bmp.png"));
  QVERIFY(png.open(QIODevice::ReadOnly));
  QCOMPARE(png.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  chart.saveImage(dir.filePath("a.png.Bmp"));
  QFile bmp(dir.filePath("a.png.Bmp"));
  QVERIFY(bmp.open(QIODevice::ReadOnly));
  QCOMPARE(bmp.read(2), QByteArray("BM"));
}

void ChartExportTest::failedSavesGiveTheExactTextAndKeepExistingFiles() {
  LineChart chart;
  chart.resize(200, 150);
  QTemporaryDir dir;
  // A name with no extension and one with an unknown extension both give the generic text.
  QCOMPARE(saveResult(chart, dir.filePath("plot")), QString("Saving bitmap failed."));
  QCOMPARE(saveResult(chart, dir.filePath("plot.xyz")), QString("Saving bitmap failed."));
  QVERIFY(!QFile::exists(dir.filePath("plot.xyz")));

  // A missing folder fails with the system's ENOENT text after the quoted path.
  const QString missing = dir.filePath("missing/plot.bmp");
  QCOMPARE(saveResult(chart, missing),
           QString("Cannot create file \"%1\". %2")
               .arg(missing, QString::fromLocal8Bit(std::strerror(ENOENT))));
  QVERIFY(!QFile::exists(missing));
  // A folder named like a bitmap file: saving onto it fails with the EISDIR text.
  QVERIFY(QDir(dir.path()).mkdir("folder.bmp"));
  QCOMPARE(saveResult(chart, dir.filePath("folder.bmp")),
           QString("Cannot create file \"%1\". %2")
               .arg(dir.filePath("folder.bmp"), QString::fromLocal8Bit(std::strerror(EISDIR))));

  // An existing file is kept as it was when the save fails, and replaced without asking.
  for (const QString name : {"kept.xyz", "kept.bmp"}) {
    // Both files start with three bytes, so a changed size shows a replacement.
    QFile old(dir.filePath(name));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // The unknown format fails and the 3-byte file stays.
  QCOMPARE(saveResult(chart, dir.filePath("kept.xyz")), QString("Saving bitmap failed."));
  QCOMPARE(QFileInfo(dir.filePath("kept.xyz")).size(), 3);
  QCOMPARE(saveResult(chart, dir.filePath("kept.bmp")), QString("saved"));
  // The bitmap is replaced by a full 200 x 150 32-bit BMP: 54 + 120000 = 120054 bytes.
  QCOMPARE(QFileInfo(dir.filePath("kept.bmp")).size(), 54 + 200 * 150 * 4);
}

// QTEST_MAIN supplies main, which runs each private slot as a test.
QTEST_MAIN(ChartExportTest)
#include "chart_export_test.moc"
