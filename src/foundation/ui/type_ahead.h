#pragma once
// Keys typed ahead of a picker. A picker opened by the first letter typed
// into a box takes a moment to show and take the keyboard; a fast typist's
// next letters are already on their way to the box behind it. Once the picker
// shows, the window behind it is blocked and the window system's keys still
// addressed to it would be dropped, so `showModal` shows the picker and holds
// the typed keys back until the picker has the keyboard: then they reach its
// search edit, in the order typed. While a `TypeAhead` lives and its dialog is
// the topmost modal window (or not yet shown), a key sent to another window
// goes to the dialog's search edit too.
// A picker holds one for the time it is open (its `exec`):
//   TypeAhead typedAhead(this, edit);
//   if (!typedAhead.showModal()) return result();
//   return QDialog::exec();

#include <QObject>
#include <QPointer>

class QDialog;
class QLineEdit;
class QWidget;

class TypeAhead : public QObject {
 public:
  TypeAhead(QDialog* dialog, QLineEdit* edit);
  ~TypeAhead() override;

  // Shows the dialog application-modal and waits, taking no key or click,
  // until it is the window with the keyboard (a second at most). False when
  // the dialog was closed meanwhile (by a timer): nothing is left to run.
  bool showModal();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QDialog> dialog_;
  QPointer<QLineEdit> edit_;
  Qt::WindowModality modality_;
  bool flushing_ = false;
};

// Keys typed after a question: a fast typist's keys that the window system
// had addressed to the question before it let the keyboard go are not
// dropped with it but reach the field the focus moved to (the caller's window
// takes the keyboard back a moment later). Takes `closed`, made with new and
// closed: it stays hidden for a second, passing such keys on, then goes.
void passOnKeysAfterClose(QDialog* closed);

// Keys typed after the program gave the keyboard from window `from` to window
// `to`: those the window system still addresses to `from` before it hands the
// keyboard over reach the field that has the focus in `to`, until `to` has
// the keyboard (a second at most).
void passOnKeysUntilActive(QWidget* from, QWidget* to);
