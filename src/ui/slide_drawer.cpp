/*
 * Runs a drawer that slides in from the parent's left edge. open and close set open_ and animate
 * the position, and when the animation ends the drawer and its overlay hide only if open_ is still
 * false. The event filter closes the drawer on a click on the overlay, and resizes both to the
 * parent while the drawer is visible. Press, move and release track a drag and its speed, and
 * finishDrag then chooses open or close.
 */
#include "slide_drawer.h"

#include <QMouseEvent>
#include <algorithm>

namespace nelvo {

SlideDrawer::SlideDrawer(int width, QWidget* parent)
    : QWidget(parent), overlay_(new QWidget(parent)), animation_(this, "pos") {
  setAutoFillBackground(true);
  resize(width, parent->height());
  // Starts fully off the left edge, so the first open slides in from -width to 0.
  move(-width, 0);
  hide();

  overlay_->setObjectName(QStringLiteral("DrawerOverlay"));
  overlay_->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 77);"));  // opacity 0.3
  overlay_->setAttribute(Qt::WA_StyledBackground);
  overlay_->hide();
  overlay_->installEventFilter(this);
  parent->installEventFilter(this);

  animation_.setDuration(kDurationMs);
  animation_.setEasingCurve(QEasingCurve::OutCubic);
  // Hiding waits for the slide-out to end; an open during it sets open_ again, so the drawer stays
  // shown.
  connect(&animation_, &QPropertyAnimation::finished, this, [this] {
    if (!open_) {
      hide();
      overlay_->hide();
    }
  });
}

void SlideDrawer::open() {
  open_ = true;
  placeOverlay();
  overlay_->show();
  overlay_->raise();
  show();
  raise();
  slideTo(0);
}

void SlideDrawer::close() {
  open_ = false;
  slideTo(-width());
}

void SlideDrawer::slideTo(int left) {
  animation_.stop();
  animation_.setStartValue(pos());
  animation_.setEndValue(QPoint(left, 0));
  animation_.start();
}

void SlideDrawer::placeOverlay() {
  const QWidget* window = parentWidget();
  overlay_->setGeometry(0, 0, window->width(), window->height());
  resize(width(), window->height());
}

void SlideDrawer::finishDrag(double velocity) {
  const int offWindow = -x();
  // With width 200, a slow release at x = -70 has 70 > 60 pixels off the window and closes; at x =
  // -50 it slides back open.
  if (velocity <= -kCloseSpeed || offWindow > kCloseFraction * width()) {
    close();
  } else {
    open();
  }
}

bool SlideDrawer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == overlay_ && event->type() == QEvent::MouseButtonPress) {
    close();
    return true;
  }
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) placeOverlay();
  return QWidget::eventFilter(watched, event);
}

void SlideDrawer::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  animation_.stop();
  dragging_ = true;
  dragStartX_ = lastX_ = event->globalPosition().toPoint().x();
  dragStartLeft_ = x();
  velocity_ = 0.0;
  moveClock_.start();
}

void SlideDrawer::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const int globalX = event->globalPosition().toPoint().x();
  // At least 1 ms, so two moves in the same millisecond never divide by zero.
  const qint64 elapsed = std::max<qint64>(moveClock_.restart(), 1);
  velocity_ = 1000.0 * (globalX - lastX_) / static_cast<double>(elapsed);
  lastX_ = globalX;
  // The drawer follows the mouse towards the edge but never past its open place.
  move(std::clamp(dragStartLeft_ + globalX - dragStartX_, -width(), 0), 0);
}

void SlideDrawer::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  finishDrag(velocity_);
}

}  // namespace nelvo
