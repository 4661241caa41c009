#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace nelvo {

// The free middle of the bottom tool bar: read-outs and notices, laid out on as
// many lines as its height holds, so that a long read-out shows every number
// in a narrow window. Two kinds of text share it: a notice about the last plot
// (lines below the axis, lines that cannot be shown), which stays until the
// next plot, and a transient read-out (the line under the mouse), which covers
// the notice while it is set and gives the place back when cleared.
class StatusPanel : public QWidget {
  Q_OBJECT

 public:
  explicit StatusPanel(QWidget* parent = nullptr);

  // The notice about the last plot; an empty text removes it.
  void setNotice(const QString& text);
  QString notice() const { return notice_; }
  // The read-out; an empty text gives the place back to the notice.
  void setReadout(const QString& text);
  QString readout() const { return readout_; }
  // A running scan's progress (0 to 1) with its Cancel button, shown over the
  // texts until hideProgress().
  void showProgress(double share);
  void hideProgress();
  bool isProgressShown() const;
  QToolButton* cancelButton() const { return cancel_; }

  // What the panel shows now, as one sentence: the read-out, or the notice when
  // there is none. The label shows it on the lines that fit it (readoutLines),
  // its tooltip the sentence itself.
  QString shownText() const { return readout_.isEmpty() ? notice_ : readout_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showCurrent();

  QLabel* text_;
  QProgressBar* progress_;
  QToolButton* cancel_;
  QString notice_;
  QString readout_;
};

}  // namespace nelvo
