#pragma once

#include <qcustomplot.h>

#include <QString>

namespace nelvo {

// The legend's first row: its title in the legend font, bold, with no icon.
class LegendTitleItem : public QCPAbstractLegendItem {
  Q_OBJECT

 public:
  LegendTitleItem(QCPLegend* legend, const QString& text);

  QSize minimumOuterSizeHint() const override;

 protected:
  void draw(QCPPainter* painter) override;

 private:
  QFont boldFont() const;

  QString text_;
};

}  // namespace nelvo
