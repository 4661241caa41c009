#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace nelvo {

// A panel that slides in over its parent's content from the left edge while a
// translucent black overlay darkens the rest; a click on the overlay closes it.
// It can be dragged towards the edge: released at kCloseSpeed or faster it
// closes; released slower it closes when more than 30 % of it is off the window
// and opens again otherwise.
class SlideDrawer : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDurationMs = 250;
  static constexpr double kCloseSpeed = 150.0;  // pixels per second
  static constexpr double kCloseFraction = 0.3;

  SlideDrawer(int width, QWidget* parent);

  bool isOpen() const { return open_; }
  void open();
  void close();
  void toggle() { open_ ? close() : open(); }

  // The drag's end: where the drawer's left edge is and how fast it moved
  // (negative towards the edge). Public so that the rule can be tested.
  void finishDrag(double velocity);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void slideTo(int left);
  void placeOverlay();

  QPointer<QWidget> overlay_;
  QPropertyAnimation animation_;
  bool open_ = false;
  bool dragging_ = false;
  int dragStartX_ = 0;
  int dragStartLeft_ = 0;
  int lastX_ = 0;
  double velocity_ = 0.0;
  QElapsedTimer moveClock_;
};

}  // namespace nelvo
