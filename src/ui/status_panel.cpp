#include "status_panel.h"

#include <QHBoxLayout>

namespace nelvo {

StatusPanel::StatusPanel(QWidget* parent) : QWidget(parent), text_(new QLabel(this)) {
  setObjectName(QStringLiteral("StatusPanel"));
  setAccessibleName(QStringLiteral("Status"));
  text_->setObjectName(QStringLiteral("StatusText"));
  text_->setAccessibleName(QStringLiteral("Status text"));
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long read-out is cut at the panel's edge instead of widening the window.
  text_->setMinimumWidth(0);
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 0, 6, 0);
  row->addWidget(text_, 1);
}

void StatusPanel::setNotice(const QString& text) {
  notice_ = text;
  showCurrent();
}

void StatusPanel::setReadout(const QString& text) {
  readout_ = text;
  showCurrent();
}

void StatusPanel::showCurrent() {
  text_->setText(readout_.isEmpty() ? notice_ : readout_);
  text_->setToolTip(text_->text());
}

}  // namespace nelvo
