#pragma once
// The alarm for a cash box or bank balance at or below zero: its window
// (`Tfrmalarm`, caption "هشدار") and the main window's timer that runs the
// check (`tmrsanbank`), first 30 seconds after the settings are read, then
// every 25 minutes, while the cash or the bank warning is on.

#include <QDialog>
#include <QPointer>

#include "shell/balance_alarm.h"

class ActionHost;
class QLabel;
class QTableWidget;
class QTimer;

class BalanceAlarmWindow : public QDialog {
  Q_OBJECT
 public:
  explicit BalanceAlarmWindow(QWidget* parent = nullptr);
  // Shows the panels of what was found and fills them.
  void fill(const BalanceAlarmFindings& found);

  QWidget* pnlbank;
  QTableWidget* grid;
  QWidget* pnlsandoogh;
  QLabel* lblsandoogh;
  QLabel* lblmoojodi;
};

class BalanceAlarmTimer : public QObject {
  Q_OBJECT
 public:
  BalanceAlarmTimer(ActionHost& host, QObject* parent);

  QTimer* timer() const { return timer_; }
  // The first interval and the one after each check.
  void setIntervals(int firstMs, int laterMs);
  // Runs while the settings say so (a timer already running keeps its count);
  // stops otherwise.
  void setRunning(bool on);
  // One tick: the open alarm window goes; the new one shows only when
  // something was found; the next check follows the later interval.
  void check();
  // The alarm window shown by the last check, or null.
  BalanceAlarmWindow* window() const { return window_; }

 private:
  ActionHost& host_;
  QTimer* timer_;
  int laterMs_ = kBalanceAlarmLaterMs;
  QPointer<BalanceAlarmWindow> window_;
};
