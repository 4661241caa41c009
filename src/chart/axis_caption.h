#pragma once

#include <qcustomplot.h>

#include <QString>

namespace nelvo {

// The caption of a left axis placed at the axis's end: rotated to read upwards, ending level with
// the top of the plot. It is drawn into room reserved as extra axis padding (the axis's own,
// centred label stays empty), so automatic margins keep working.
class AxisCaption : public QCPLayerable {
  Q_OBJECT

 public:
  explicit AxisCaption(QCPAxis* axis);

  void setText(const QString& text);
  QString text() const { return text_; }

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
  void draw(QCPPainter* painter) override;

 private:
  QCPAxis* axis_;
  QString text_;
  int basePadding_;
};

}  // namespace nelvo
