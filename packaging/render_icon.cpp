// nelvo-render-icon SVG PNG SIZE: renders the icon drawing SVG into a square
// PNG of SIZE pixels with a transparent background, for the icon theme's
// fixed sizes.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int size = argc == 4 ? std::atoi(argv[3]) : 0;
  if (size < 1) {
    std::fputs("usage: nelvo-render-icon SVG PNG SIZE\n", stderr);
    return 2;
  }
  QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
  if (!drawing.isValid()) {
    std::fprintf(stderr, "nelvo-render-icon: %s: not a valid SVG drawing\n", argv[1]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawing.render(&painter);
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "nelvo-render-icon: %s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
