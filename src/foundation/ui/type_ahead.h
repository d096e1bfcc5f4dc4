#pragma once
// Keys typed ahead of a picker. A picker opened by the first letter typed
// into a box takes a moment to show and take the keyboard; a fast typist's
// next letters are already on their way to the box behind it, where they are
// lost or typed into the wrong window. While a `TypeAhead` lives and its
// dialog is the topmost modal window (or not yet shown), every key meant for
// another window goes to the dialog's search edit instead, in the order typed.
// A picker holds one for the time it is open (its `exec`).

#include <QObject>
#include <QPointer>

class QDialog;
class QLineEdit;

class TypeAhead : public QObject {
 public:
  TypeAhead(QDialog* dialog, QLineEdit* edit);
  ~TypeAhead() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QDialog> dialog_;
  QPointer<QLineEdit> edit_;
};
