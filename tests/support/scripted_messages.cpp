/*
 * Answers boxes, dialogs and input boxes from one queue of scripted expectations and records what
 * was shown. msgBox and dlg note the box and its default button, then share answer(); input()
 * takes from the same queue by itself. Only the front expectation is compared, so questions must
 * come in the order they were scripted. Whatever is still queued at destruction fails the test.
 */
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

ScriptedMessages::ScriptedMessages() : previous_(messageHandler()) { setMessageHandler(this); }

ScriptedMessages::~ScriptedMessages() {
  setMessageHandler(previous_);
  for (const Expect& e : expects_)
    ADD_FAILURE() << "expected question never asked: " << e.part.toStdString();
}

void ScriptedMessages::expect(const QString& textPart, int answer) { expects_.push_back({textPart, answer, {}, false}); }

void ScriptedMessages::expectInput(const QString& promptPart, const QString& answer) {
  expects_.push_back({promptPart, 0, answer, true});
}

bool ScriptedMessages::wasShown(const QString& part) const {
  for (const QString& s : shown_)
    if (s.contains(part)) return true;
  return false;
}

void ScriptedMessages::whileShown(const QString& textPart, std::function<void()> work) {
  meanwhilePart_ = textPart;
  meanwhile_ = std::move(work);
}

int ScriptedMessages::answer(const QString& caption, const QString& text, int buttons) {
  // The work is moved out and cleared before it runs, so it runs once, and a box it raises itself
  // does not start it again. Such a box's text enters shown_ before this one's.
  if (meanwhile_ && text.contains(meanwhilePart_)) {
    const std::function<void()> work = std::move(meanwhile_);
    meanwhile_ = nullptr;
    work();
  }
  shown_ << text;
  lastButtons_ = buttons;
  // An OK-only box may also use up the front expectation when its text or caption matches; without
  // a match it returns MR_OK below and the queue stays as it was.
  if (!expects_.empty() && !expects_.front().isInput &&
      (text.contains(expects_.front().part) || caption.contains(expects_.front().part))) {
    const int a = expects_.front().answer;
    expects_.pop_front();
    return a;
  }
  if (buttons == MB_OK || buttons == 0) return MR_OK;
  ADD_FAILURE() << "unexpected question: " << text.toStdString();
  return MR_CANCEL;
}

int ScriptedMessages::msgBox(const MsgBoxRequest& r) {
  boxes_.push_back({r.kind, r.caption, r.text, r.fontSize});
  lastDefault_ = r.noAsDefault ? MB_NO : 0;
  return answer(r.caption, r.text, r.buttons);
}

int ScriptedMessages::dlg(const DlgRequest& r) {
  boxes_.push_back({r.kind == 0 ? QLatin1Char('e') : r.kind == 1 ? QLatin1Char('i') : QLatin1Char('?'), r.caption, r.text,
                    r.fontSize});
  lastDefault_ = r.noAsDefault ? MB_NO : r.defaultButton;
  return answer(r.caption, r.text, r.buttons);
}

QString ScriptedMessages::input(const InputBoxRequest& r) {
  shown_ << r.prompt;
  if (!expects_.empty() && expects_.front().isInput &&
      (r.prompt.contains(expects_.front().part) || r.caption.contains(expects_.front().part))) {
    const QString a = expects_.front().text;
    expects_.pop_front();
    return a;
  }
  ADD_FAILURE() << "unexpected input box: " << r.prompt.toStdString();
  return QString();
}
