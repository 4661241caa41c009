/*
 * A legend row that shows text only: the size hint and the drawing both use a bold copy of the
 * item's font, so the measured box matches what is painted.
 */
#include "chart/legend_title_item.h"

namespace nelvo {

LegendTitleItem::LegendTitleItem(QCPLegend* legend, const QString& text)
    : QCPAbstractLegendItem(legend), text_(text) {
  setSelectable(false);
}

QFont LegendTitleItem::boldFont() const {
  QFont font = mFont;
  font.setBold(true);
  return font;
}

QSize LegendTitleItem::minimumOuterSizeHint() const {
  const QFontMetrics metrics(boldFont());
  // A zero rectangle with TextDontClip measures the text's natural extent, including several
  // lines; the item's margins are then added around it.
  const QRect bounds = metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip, text_);
  return bounds.size().grownBy(mMargins);
}

void LegendTitleItem::draw(QCPPainter* painter) {
  painter->setFont(boldFont());
  painter->setPen(QPen(mTextColor));
  painter->drawText(mRect, Qt::TextDontClip | Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace nelvo
