#pragma once

#include <QPointer>
#include <QWidget>

#include "user_prompts.h"

namespace nelvo {

// The real prompts: Qt's file dialogs and message boxes, modal to parent.
class WidgetPrompts : public UserPrompts {
 public:
  void setWindow(QWidget* window) override { parent_ = window; }

  std::optional<QString> askOpenFile(const FileRequest& request) override;
  std::optional<QString> askSaveFile(const FileRequest& request) override;
  std::optional<QString> askText(const QString& title, const QString& label,
                                 const QString& initial) override;
  void showMessage(const QString& caption, const QString& text) override;
  void showError(const QString& text) override;
  void showFatalError(const QString& text) override;

 private:
  QPointer<QWidget> parent_;
  QString lastOpenName_;  // each prompt starts with the name last chosen in it
  QString lastSaveName_;
};

}  // namespace nelvo
