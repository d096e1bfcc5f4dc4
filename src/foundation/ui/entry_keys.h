#pragma once
// What the entry dialogs share in their edits and keys: a description typed
// in lower case without blanks at its ends, Enter walking the dialog's own
// chain of controls, and the OK and cancel buttons at the foot.

#include <QList>
#include <QString>
#include <functional>

class QBoxLayout;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

// Typed text becomes lower case and loses blanks in front as it is typed,
// and blanks at its end when the edit is left. `edited` runs after each
// typed change.
void installDescriptionRules(QLineEdit* edit, const std::function<void()>& edited = {});

// The next control of an entry dialog from `from`, backwards with
// Shift+Enter; null to stay.
using EnterChain = std::function<QWidget*(QWidget* from, bool back)>;
// Enter (a key press event on `watched`) on OK or cancel presses it; on any
// other control it moves along `chain`, or, when the chain is empty, along
// the window's tab order. True when the event was Enter.
bool handleEnterKey(QObject* watched, QEvent* event, QPushButton* ok, QPushButton* cancel, const EnterChain& chain);
// The control after (or with `back` before) `from` among `chain` that the
// keyboard can reach (enabled and shown, or to be shown with its window);
// the first of the chain for a control not in it; null at an end.
QWidget* nextInChain(const QList<QWidget*>& chain, QWidget* from, bool back);
// Whether the key event is Enter: the dialogs never close on it by themselves.
bool isEnterKey(QEvent* event);
// Whether the key of the key event, pressed or released, is Enter or Return.
bool isEnter(const QKeyEvent* key);
// Whether the focus event is the user leaving the control: a focus taken by a
// dialog, a popup or the menu bar is no leaving.
bool userMovedFocus(QEvent* event);
// The same for a box whose leaving resolves what was typed: a box whose
// window closes or hides was not left by the user either.
bool userMovedFocus(QObject* watched, QEvent* event);

// The OK and cancel buttons added at the end of `layout`, on the left; Enter
// presses them only when they have the focus (handleEnterKey).
struct OkCancel {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};
OkCancel addOkCancelRow(QBoxLayout* layout, QWidget* parent, const QString& ok, const QString& cancel);
