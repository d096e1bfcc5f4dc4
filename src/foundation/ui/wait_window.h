#pragma once
// The wait window of long work: not modal (the calling window is disabled
// instead), one at a time, with a gauge or progress bar the caller moves and
// a cancel button that asks before it stops the work. The caller's loop
// processes events between its steps and stops when waitCancelled() is true,
// then calls endWait().

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class WaitWindow : public QWidget {
  Q_OBJECT
 public:
  explicit WaitWindow(QWidget* owner);

  // 0 running, 1 stop (cancel confirmed, or endWait).
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  QProgressBar* gauge() const { return gauge_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLabel* label() const { return label_; }

  // The cancel button's question; Yes stops the work.
  void askCancel();

  static QString waitCaption() { return QStringLiteral("لطفا تا تمام شدن كامل  جستجو صبر كنيد"); }
  static QString waitText() { return QStringLiteral("لطفا صبر كنيد . . ."); }
  static QString cancelText() { return QStringLiteral("ان&صراف"); }
  static QString cancelCaption() { return QStringLiteral("جستجو"); }
  static QString cancelQuestion() { return QStringLiteral("عملیات به طور كامل به پایان نرسیده\rآیا عملیات قطع شود؟"); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int tag_ = 0;
  QLabel* label_;
  QProgressBar* gauge_;
  QPushButton* cancel_;
};

// Opens the wait window over `form` with a gauge of `maximum` steps and the
// cancel button, and disables the form (the main window for an MDI child).
WaitWindow* beginWaitGauge(int maximum, QWidget* form);
// The same with a vertical progress bar.
WaitWindow* beginWaitProgress(int maximum, QWidget* form);
// The window without gauge and without cancel.
WaitWindow* beginWait(QWidget* form);
// Stops and closes the wait window and enables the form again, its keyboard
// focus back on the widget that had it when the wait began.
void endWait(QWidget* form);
// The window opened last, or null.
WaitWindow* currentWait();
// Moves the gauge and processes pending events; gives false once the user
// has confirmed the cancel.
bool waitStep(int position);
bool waitCancelled();

// Fills a list whose length is not known before its rows come, under the wait
// window with a bar or an upright bar chosen by chance: `fill` gets the step
// that moves the gauge and gives false once the user cancels (the rows read
// stay). A refusal or a database error closes the wait window and shows its
// message under `caption`; false then.
bool fillUnderWait(QWidget* over, const QString& caption,
                   const std::function<void(const std::function<bool(int)>& step)>& fill);
