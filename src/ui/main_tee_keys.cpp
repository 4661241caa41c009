// The window's keys. Each key runs the same handler as its button or gesture,
// so a key and its mouse twin cannot drift apart; a key whose button is hidden
// does nothing, as the hidden button cannot be pressed.
#include <QApplication>

#include "error_guard.h"
#include "main_tee.h"

namespace nelvo {

namespace {

// How far Left and Right move the bottom axis, as a fraction of its width, and
// the factor + and - zoom by.
constexpr double kKeyScrollFraction = 0.1;
constexpr double kKeyZoomFactor = 2.0;

}  // namespace

QAction* TForm1::addKey(const char* name, const QKeySequence& key,
                        const std::function<void()>& handler) {
  auto* action = new QAction(this);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, [this, handler] { runGuarded(prompts_, handler); });
  addAction(action);
  return action;
}

void TForm1::createShortcuts() {
  // Enter in a range field plots, as the plot button does while it shows.
  for (QLineEdit* field : {Edit1, Edit2}) {
    connect(field, &QLineEdit::returnPressed, this, [this] {
      if (btPlot->isVisible()) ActionPlotSticks->trigger();
    });
  }
  // Escape cancels a running plot, and otherwise undoes the zoom.
  ActionUndoZoomKey = addKey("ActionUndoZoomKey", Qt::Key_Escape, [this] {
    if (scan_) {
      scan_->cancel();
    } else if (btUndoZoom->isVisible()) {
      btUndoZoomClick();
    }
  });
  ActionSaveKey = addKey("ActionSaveKey", QKeySequence::Save, [this] {
    if (btSave->isVisible()) btSaveClick();
  });
  ActionQuitKey = addKey("ActionQuitKey", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
  ActionOpenKey = addKey("ActionOpenKey", QKeySequence::Open, [this] { OpenLineListClick(); });
  // Range fields take Left, Right, + and - for themselves while they have the
  // focus; elsewhere these keys move and zoom the chart.
  ActionScrollLeftKey = addKey("ActionScrollLeftKey", Qt::Key_Left, [this] {
    if (Chart1->isZoomAllowed()) Chart1->scrollBottomAxis(-kKeyScrollFraction);
  });
  ActionScrollRightKey = addKey("ActionScrollRightKey", Qt::Key_Right, [this] {
    if (Chart1->isZoomAllowed()) Chart1->scrollBottomAxis(kKeyScrollFraction);
  });
  ActionZoomInKey =
      addKey("ActionZoomInKey", Qt::Key_Plus, [this] { Chart1->zoomBottomAxis(kKeyZoomFactor); });
  ActionZoomOutKey = addKey("ActionZoomOutKey", Qt::Key_Minus,
                            [this] { Chart1->zoomBottomAxis(1.0 / kKeyZoomFactor); });
}

}  // namespace nelvo
