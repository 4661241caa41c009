#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace nelvo {

// Everything the viewer asks of the user or tells the user, behind one
// interface so that tests can script the answers.
class UserPrompts {
 public:
  struct FileRequest {
    QString title;
    QString filterDescription;  // e.g. "NELVO files"
    QString pattern;            // e.g. "*.reduced"
    QString folder;             // where the prompt opens
    // File types offered after the first, each as "Description (*.a *.b)".
    QStringList moreTypes{};

    // Every file type offered, the first "filterDescription (pattern)".
    QStringList types() const {
      return QStringList{filterDescription + " (" + pattern + ")"} + moreTypes;
    }
  };

  virtual ~UserPrompts() = default;

  // The window the prompts and boxes belong to: they open over it and are modal
  // to it. Until it is set, and once it is gone, they have no parent.
  virtual void setWindow(QWidget* /*window*/) {}

  // The chosen path, or nothing when the user cancels. The file need not exist.
  virtual std::optional<QString> askOpenFile(const FileRequest& request) = 0;
  // The name as typed: no extension added, no question before replacing.
  virtual std::optional<QString> askSaveFile(const FileRequest& request) = 0;
  // A line of text the user types (a wavenumber, an image size), starting
  // from initial; nothing when the user cancels.
  virtual std::optional<QString> askText(const QString& title, const QString& label,
                                         const QString& initial) = 0;
  // A modal message of the viewer's own: no icon, one OK button.
  virtual void showMessage(const QString& caption, const QString& text) = 0;
  // A modal "Error" box with the error icon for an error that ended a handler.
  virtual void showError(const QString& text) = 0;
  // The fatal "Application Error" box of a failed start-up.
  virtual void showFatalError(const QString& text) = 0;
};

}  // namespace nelvo
