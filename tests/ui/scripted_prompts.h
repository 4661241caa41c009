/*
 * A UserPrompts for tests: each open, save or text prompt takes the next answer from the front of
 * its own queue, and each message, error or fatal error is appended to a list that the test checks
 * afterwards. Open and save prompts share one answer routine and one record of requests. A prompt
 * whose queue is empty answers as a cancel does, so a test scripts only the answers it needs.
 */
#pragma once

// Prompts that answer from a script and record what the viewer showed.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "ui/user_prompts.h"

namespace nelvo::testing {

class ScriptedPrompts : public UserPrompts {
 public:
  std::deque<std::optional<QString>> openAnswers;  // nullopt: the user cancels
  std::deque<std::optional<QString>> saveAnswers;
  std::deque<std::optional<QString>> textAnswers;
  QStringList textRequests;  // "title|label|initial"
  // Filled by both askOpenFile and askSaveFile, in call order.
  std::vector<FileRequest> requests;
  QStringList messages;  // "caption|text"
  QStringList errors;
  QStringList fatalErrors;

  std::optional<QString> askOpenFile(const FileRequest& request) override {
    return answer(openAnswers, request);
  }
  std::optional<QString> askSaveFile(const FileRequest& request) override {
    return answer(saveAnswers, request);
  }
  std::optional<QString> askText(const QString& title, const QString& label,
                                 const QString& initial) override {
    textRequests << title + "|" + label + "|" + initial;
    // The request is recorded before this check, so an unscripted prompt still appears in
    // textRequests.
    if (textAnswers.empty()) return std::nullopt;
    const std::optional<QString> next = textAnswers.front();
    textAnswers.pop_front();
    return next;
  }
  void showMessage(const QString& caption, const QString& text) override {
    messages << caption + "|" + text;
  }
  void showError(const QString& text) override { errors << text; }
  void showFatalError(const QString& text) override { fatalErrors << text; }

 private:
  std::optional<QString> answer(std::deque<std::optional<QString>>& answers,
                                const FileRequest& request) {
    // Recorded before the queue is checked, so an unscripted prompt still appears in requests.
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    // The front is read before pop_front destroys it; a queued nullopt gives nullopt just as an
    // empty queue does.
    const bool cancelled = !answers.front().has_value();
    const QString next = answers.front().value_or(QString());
    answers.pop_front();
    if (cancelled) return std::nullopt;
    return next;
  }
};

}  // namespace nelvo::testing
