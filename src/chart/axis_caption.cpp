/*
 * Draws a left axis's caption in a strip it reserves as extra axis padding. setText adds the label
 * font's height plus a gap to the padding read once at construction, so later padding set
 * elsewhere is overwritten by the next setText. draw paints on the "axes" layer into that strip.
 */
#include "chart/axis_caption.h"

namespace nelvo {
namespace {
constexpr int kCaptionGap = 4;  // pixels between the caption and the tick labels
}

AxisCaption::AxisCaption(QCPAxis* axis)
    : QCPLayerable(axis->parentPlot(), QStringLiteral("axes")),
      axis_(axis),
      basePadding_(axis->padding()) {}

void AxisCaption::setText(const QString& text) {
  text_ = text;
  // Empty text gives the room back: base 5 with a 15-pixel font becomes 24 with text, then 5
  // again.
  const int room = text.isEmpty() ? 0 : QFontMetrics(axis_->labelFont()).height() + kCaptionGap;
  axis_->setPadding(basePadding_ + room);
}

void AxisCaption::applyDefaultAntialiasingHint(QCPPainter* painter) const {
  applyAntialiasingHint(painter, true, QCP::aeAxes);
}

void AxisCaption::draw(QCPPainter* painter) {
  if (text_.isEmpty() || !axis_->visible()) return;
  QCPAxisRect* rect = axis_->axisRect();
  // With automatic margins the axis's margin ends with its padding, which is outermost.
  const int left = rect->left() - rect->margins().left() + basePadding_;
  const QFontMetrics metrics(axis_->labelFont());
  const int textWidth = metrics.horizontalAdvance(text_);
  painter->save();
  painter->setFont(axis_->labelFont());
  painter->setPen(QPen(axis_->labelColor()));
  painter->translate(left, rect->top());
  // Translating to the plot's top and rotating by -90 makes the text read upwards, with its right
  // end level with that top.
  painter->rotate(-90);
  painter->drawText(QRect(-textWidth, 0, textWidth, metrics.height()),
                    Qt::TextDontClip | Qt::AlignRight | Qt::AlignTop, text_);
  painter->restore();
}

}  // namespace nelvo
