/*
 * Implements the user prompts with Qt's standard dialogs, each opened over parent_ when it is set.
 * The file prompts share one helper. It offers the request's types, starts at the name last chosen
 * in that kind of prompt, and stores the new choice. Message boxes share another helper, modal to
 * the window when there is one and to the whole application otherwise.
 */
#include "widget_prompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "plot/qt_text.h"
#include "viewer/messages.h"

namespace nelvo {

namespace {

// A dialog that remembers the name last chosen in it, as the window's prompts do.
std::optional<QString> runFileDialog(QWidget* parent, const UserPrompts::FileRequest& request,
                                     QFileDialog::AcceptMode mode, QString& lastName) {
  QFileDialog dialog(parent, request.title, request.folder);
  dialog.setNameFilters(request.types());
  dialog.setAcceptMode(mode);
  // AnyFile with DontConfirmOverwrite lets a name that does not exist yet be chosen, and an
  // existing one be replaced without a question.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!lastName.isEmpty()) dialog.selectFile(lastName);
  // A cancel, or an accept with no selection, gives nothing and leaves the remembered name as it
  // was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  lastName = dialog.selectedFiles().constFirst();
  return lastName;
}

void runMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                   const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  box.exec();
}

}  // namespace

std::optional<QString> WidgetPrompts::askOpenFile(const FileRequest& request) {
  return runFileDialog(parent_, request, QFileDialog::AcceptOpen, lastOpenName_);
}

std::optional<QString> WidgetPrompts::askSaveFile(const FileRequest& request) {
  return runFileDialog(parent_, request, QFileDialog::AcceptSave, lastSaveName_);
}

std::optional<QString> WidgetPrompts::askText(const QString& title, const QString& label,
                                              const QString& initial) {
  bool accepted = false;
  const QString text =
      QInputDialog::getText(parent_, title, label, QLineEdit::Normal, initial, &accepted);
  if (!accepted) return std::nullopt;
  return text;
}

void WidgetPrompts::showMessage(const QString& caption, const QString& text) {
  runMessageBox(parent_, QMessageBox::NoIcon, caption, text);
}

void WidgetPrompts::showError(const QString& text) {
  runMessageBox(parent_, QMessageBox::Critical, fromStd(kErrorCaption), text);
}

void WidgetPrompts::showFatalError(const QString& text) {
  // Has no parent whatever window is set, so the box is application modal.
  runMessageBox(nullptr, QMessageBox::Critical, fromStd(kFatalErrorCaption), text);
}

}  // namespace nelvo
