/*
 * Shows the panel's text in a label that the layout ignores, so its size comes from the bar. Each
 * change of notice, read-out or label size re-splits the shown sentence into the lines that fit.
 * showProgress and hideProgress swap the label for a progress bar with its Cancel button. notice_,
 * readout_ and the label's text are still updated while the bar shows.
 */
#include "status_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStringList>
#include <algorithm>

#include "plot/qt_text.h"
#include "viewer/readout_lines.h"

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
  // A long read-out is laid out on more lines, never widening the window; the
  // lines follow the label's size.
  text_->setMinimumWidth(0);
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  text_->installEventFilter(this);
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
  // The share is clamped to 0..1 and scaled to the bar's 0..1000 range: 0.4567 gives 456, 1.5
  // gives 1000.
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

bool StatusPanel::eventFilter(QObject* watched, QEvent* event) {
  // A new size of the label re-splits the text to its new width and height.
  if (watched == text_ && event->type() == QEvent::Resize) showCurrent();
  return QWidget::eventFilter(watched, event);
}

void StatusPanel::showCurrent() {
  const QString sentence = shownText();
  const QFontMetrics metrics = text_->fontMetrics();
  const QRect place = text_->contentsRect();
  const std::vector<std::string> lines = readoutLines(
      sentence.toStdString(), place.width(), std::max(1, place.height() / metrics.lineSpacing()),
      [&metrics](std::string_view text) { return metrics.horizontalAdvance(fromStd(text)); });
  QStringList shown;
  for (const std::string& line : lines) shown << fromStd(line);
  text_->setText(shown.join(QLatin1Char('\n')));
  // The tooltip shows the whole sentence, unsplit.
  text_->setToolTip(sentence);
}

}  // namespace nelvo
