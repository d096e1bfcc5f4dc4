#pragma once
// The masked Solar Hijri date edit "____/__/__": typed as a date is written,
// year, month and day (foundation/text/dates.h, dateMaskKey); the
// text changes only through its own keys (digits, Backspace, Delete and the
// shortcut keys), never by paste. Its hint lists the shortcut keys.

#include <QLineEdit>
#include <QWidget>

class QToolButton;

class DateEdit : public QLineEdit {
  Q_OBJECT
 public:
  // `future`: the shortcut keys count days ahead (a cheque's due date) rather
  // than back (a report's range).
  explicit DateEdit(QWidget* parent = nullptr, bool future = false);

  bool future() const { return future_; }
  void setFuture(bool future);
  // Writes a date text, or the empty mask for "".
  void setDate(const QString& date);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void updateHint();
  bool future_ = false;
};

// The up-down spinner beside a date edit.
class DateSpinner : public QWidget {
  Q_OBJECT
 public:
  explicit DateSpinner(QWidget* parent = nullptr);
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  void stepped(int step);

 private:
  QToolButton* up_;
  QToolButton* down_;
};

// A day later (+1) or earlier (-1); the empty mask gets today; an error leaves
// the text as it is.
void stepDateEdit(QLineEdit* edit, int step);
// Ties a spinner to a date edit.
void attachDateSpinner(DateSpinner* spinner, QLineEdit* edit);
// The edit's date checked with the system's messages; a repaired one-digit day
// is written back.
bool validateShamsiDate(QLineEdit* edit, bool yearCheck);
// A text that is not exactly 10 characters long becomes the empty mask.
void resetIncompleteDate(QLineEdit* edit);
