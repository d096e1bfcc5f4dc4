#pragma once
// The program's own message dialogs in a window test: while a RealDialogs
// lives, the message routines show the real dialogs the program shows, and
// the test answers them as a user does, through onNextModal or a
// ModalWatcher.

#include <QLabel>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include "foundation/messages.h"
#include "foundation/ui/dialog_message_handler.h"

class RealDialogs {
 public:
  RealDialogs() : previous_(messageHandler()) { setMessageHandler(&handler_); }
  ~RealDialogs() { setMessageHandler(previous_); }
  RealDialogs(const RealDialogs&) = delete;
  RealDialogs& operator=(const RealDialogs&) = delete;

 private:
  DialogMessageHandler handler_;
  MessageHandler* previous_;
};

// What a message dialog shows: its labels' texts and its memo's, joined by
// blanks, line breaks as they stand.
inline QString shownDialogText(const QWidget* dialog) {
  QStringList texts;
  for (const QLabel* l : dialog->findChildren<QLabel*>()) texts << l->text();
  for (const QTextEdit* m : dialog->findChildren<QTextEdit*>()) texts << m->toPlainText();
  return texts.join(QLatin1Char(' '));
}
