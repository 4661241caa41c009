#include "status_panel.h"

#include <QHBoxLayout>

namespace nelvo {

StatusPanel::StatusPanel(QWidget* parent)
    : QWidget(parent),
      text_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      cancel_(new QToolButton(this)) {
  setObjectName(QStringLiteral("StatusPanel"));
  setAccessibleName(QStringLiteral("Status"));
  text_->setObjectName(QStringLiteral("StatusText"));
  text_->setAccessibleName(QStringLiteral("Status text"));
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long read-out is cut at the panel's edge instead of widening the window.
  text_->setMinimumWidth(0);
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  progress_->setObjectName(QStringLiteral("ScanProgress"));
  progress_->setAccessibleName(QStringLiteral("Scan progress"));
  progress_->setRange(0, 1000);
  progress_->setTextVisible(false);
  progress_->hide();
  cancel_->setObjectName(QStringLiteral("btCancel"));
  cancel_->setAccessibleName(QStringLiteral("Cancel"));
  cancel_->setText(QStringLiteral("Cancel"));
  cancel_->setToolTip(QStringLiteral("Stop the plot, keeping the lines found so far (Esc)"));
  cancel_->hide();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 0, 6, 0);
  row->addWidget(text_, 1);
  row->addWidget(progress_, 1);
  row->addWidget(cancel_);
}

void StatusPanel::showProgress(double share) {
  progress_->setValue(static_cast<int>(qBound(0.0, share, 1.0) * 1000));
  text_->hide();
  progress_->show();
  cancel_->show();
}

void StatusPanel::hideProgress() {
  progress_->hide();
  cancel_->hide();
  text_->show();
}

bool StatusPanel::isProgressShown() const {
  return !progress_->isHidden();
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
