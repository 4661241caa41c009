#pragma once

// Mouse input sent straight to a widget, with the buttons held during moves
// (QTest::mouseMove carries no buttons in Qt 6).
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace nelvo::testing {

inline void sendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button,
                      Qt::MouseButtons buttons, QPointF pos) {
  QMouseEvent event(type, pos, widget.mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// A press, one move per step towards `to`, and the release there.
inline void drag(QWidget& widget, Qt::MouseButton button, QPointF from, QPointF to, int steps = 1) {
  sendMouse(widget, QEvent::MouseButtonPress, button, button, from);
  for (int i = 1; i <= steps; ++i) {
    sendMouse(widget, QEvent::MouseMove, Qt::NoButton, button, from + (to - from) * i / steps);
  }
  sendMouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, to);
}

inline void press(QWidget& widget, Qt::MouseButton button, QPointF pos) {
  sendMouse(widget, QEvent::MouseButtonPress, button, button, pos);
  sendMouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, pos);
}

inline void turnWheel(QWidget& widget, QPointF pos, int notches) {
  QWheelEvent event(pos, widget.mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&widget, &event);
}

}  // namespace nelvo::testing
