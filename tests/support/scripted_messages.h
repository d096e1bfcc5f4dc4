#pragma once
// Message routines backed by scripted answers. A question that no expectation
// answers fails the test; information boxes (OK only) are recorded.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "foundation/messages.h"

class ScriptedMessages : public MessageHandler {
 public:
  // Installs itself; the previous handler comes back on destruction.
  ScriptedMessages();
  ~ScriptedMessages() override;

  // The next box or dialog whose text contains `textPart` is answered with `answer`.
  void expect(const QString& textPart, int answer);
  // The next input box whose prompt or caption contains `promptPart` gets `answer`.
  void expectInput(const QString& promptPart, const QString& answer);
  // Runs `work` while the next box or dialog whose text contains `textPart` is
  // open, before it is answered: what another computer does meanwhile.
  void whileShown(const QString& textPart, std::function<void()> work);

  int msgBox(const MsgBoxRequest& r) override;
  int dlg(const DlgRequest& r) override;
  QString input(const InputBoxRequest& r) override;

  // Every text shown so far, in order.
  const QStringList& shown() const { return shown_; }
  QString last() const { return shown_.isEmpty() ? QString() : shown_.last(); }
  // The answers (MB_ flags) the last box or dialog offered, and the one its
  // Enter presses (0: the first).
  int lastButtons() const { return lastButtons_; }
  int lastDefaultButton() const { return lastDefault_; }
  bool wasShown(const QString& part) const;
  void clear() { shown_.clear(); }

 private:
  int answer(const QString& caption, const QString& text, int buttons);
  struct Expect {
    QString part;
    int answer = 0;
    QString text;
    bool isInput = false;
  };
  std::deque<Expect> expects_;
  QString meanwhilePart_;
  std::function<void()> meanwhile_;
  QStringList shown_;
  int lastButtons_ = 0;
  int lastDefault_ = 0;
  MessageHandler* previous_ = nullptr;
};
