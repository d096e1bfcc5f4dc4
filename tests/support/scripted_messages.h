#pragma once
// Message routines backed by scripted answers. A question that no expectation
// answers fails the test; information boxes (OK only) are recorded.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <ostream>
#include <vector>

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
  // Every box and dialog shown so far, in order, as the user saw it: its
  // picture ('e' error, 'w' warning, 'i' information; a dialog's kinds 0, 1
  // and 2 as 'e', 'i' and '?'), caption, text and font size.
  struct ShownBox {
    QChar kind;
    QString caption;
    QString text;
    int fontSize = 10;
    bool operator==(const ShownBox&) const = default;
  };
  const std::vector<ShownBox>& boxes() const { return boxes_; }
  QString last() const { return shown_.isEmpty() ? QString() : shown_.last(); }
  // The answers (MB_ flags) the last box or dialog offered, and the one its
  // Enter presses (0: the first).
  int lastButtons() const { return lastButtons_; }
  int lastDefaultButton() const { return lastDefault_; }
  bool wasShown(const QString& part) const;
  void clear() {
    shown_.clear();
    boxes_.clear();
  }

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
  std::vector<ShownBox> boxes_;
  int lastButtons_ = 0;
  int lastDefault_ = 0;
  MessageHandler* previous_ = nullptr;
};

// A shown box prints readably in failures.
inline void PrintTo(const ScriptedMessages::ShownBox& box, std::ostream* os) {
  *os << '{' << QString(box.kind).toStdString() << ", \"" << box.caption.toStdString() << "\", \""
      << box.text.toStdString() << "\", " << box.fontSize << '}';
}
