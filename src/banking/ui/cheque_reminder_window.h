#pragma once
// ChequeReminderWindow — the open cheques due from today to a number of days
// ahead, received, paid or both, so that money is ready for the paid ones and
// the received ones are deposited; its settings kept in the panel states
// file by its own button. A window of its own over the main window, staying on
// top; one at a time.
//
// ChequeReminderTimer — the main window's due-cheque check (`tmrReminderCheck`):
// once a user has logged in, when the automatic switch is on and cheques are
// due, it asks whether to remind again today and shows the window.

#include <QDialog>
#include <QWidget>
#include <functional>

#include "banking/cheque_reminder.h"

class ActionHost;
class AmountEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

class ChequeReminderWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ChequeReminderWindow(Database& db, QWidget* parent = nullptr);
  ~ChequeReminderWindow() override;

  // The open window, or null.
  static ChequeReminderWindow* instance();

  // The report: the checks of the settings, then the list. With `save` (the
  // button) the settings are stored and the main window's check follows the
  // automatic switch.
  bool report(bool save);
  // The sums of the listed rows (all of them unless two or more are selected).
  void btnSumClick();

  ChequeReminderModel* model() const { return model_; }
  QTableView* grid() const { return grid_; }

  QWidget* Panel1 = nullptr;
  QCheckBox* ckkAuto = nullptr;
  AmountEdit* edtDays = nullptr;
  QCheckBox* chkOutCheck = nullptr;
  QCheckBox* chkInCheck = nullptr;
  QPushButton* btnReport = nullptr;
  QPushButton* btnSum = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ChequeReminderSettings typedSettings() const;

  Database& db_;
  ChequeReminderModel* model_;
  QTableView* grid_;
  bool shownOnce_ = false;
};

// Opens the window over the host's main window, closing an open one first.
ChequeReminderWindow* openChequeReminderWindow(ActionHost& host);

class ChequeReminderTimer : public QObject {
  Q_OBJECT
 public:
  // `loggedIn`: whether a user is logged in (nothing is checked before).
  ChequeReminderTimer(ActionHost& host, std::function<bool()> loggedIn, QObject* parent = nullptr);
  ~ChequeReminderTimer() override;

  // The one the reminder window's button switches, or null.
  static ChequeReminderTimer* instance();

  QTimer* timer() const { return timer_; }
  // The first interval (20 s) and the one after each check (15 minutes).
  void setIntervals(int firstMs, int laterMs);
  // Runs or stops as the settings say: the settings load and the reminder
  // window's button.
  void setRunning(bool on);
  // One tick of the timer.
  void check();

 private:
  ActionHost& host_;
  std::function<bool()> loggedIn_;
  QTimer* timer_;
  int laterMs_;
};

// The intervals of the main window's check.
constexpr int kChequeReminderFirstMs = 20000;
constexpr int kChequeReminderLaterMs = 900000;
