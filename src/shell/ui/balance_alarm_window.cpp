/*
 * Checks the cash box and bank balances on a timer and shows what it finds in a window with one
 * panel for banks and one for cash. Each completed check deletes the previous window, reads the
 * balances, opens a new window if there is something to report, and rearms the timer with the
 * later interval. The timer is stopped while the balances are read, so the next wait is counted
 * from the end of a check.
 */
#include "shell/ui/balance_alarm_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "foundation/entry_guard.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/modal_wait.h"
#include "shell/shell_action_texts.h"

BalanceAlarmWindow::BalanceAlarmWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmalarm"));
  setWindowTitle(acttext::alarmCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  QFont titleFont = font();
  titleFont.setBold(true);
  titleFont.setPointSize(titleFont.pointSize() + 4);

  pnlbank = new QWidget(this);
  pnlbank->setObjectName(QStringLiteral("pnlbank"));
  auto* bankLayout = new QVBoxLayout(pnlbank);
  auto* bankTitle = new QLabel(acttext::alarmTitle(), pnlbank);
  bankTitle->setFont(titleFont);
  auto* bankLabel = new QLabel(acttext::banksAtOrBelowZero(), pnlbank);
  bankLabel->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
  grid = new QTableWidget(0, 4, pnlbank);
  grid->setObjectName(QStringLiteral("DBGrid1"));
  grid->setHorizontalHeaderLabels({acttext::bankCodeColumn(), acttext::bankNameColumn(),
                                   acttext::accountNumberColumn(), acttext::balanceColumn()});
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setMinimumWidth(520);
  bankLayout->addWidget(bankTitle);
  bankLayout->addWidget(bankLabel);
  bankLayout->addWidget(grid);
  layout->addWidget(pnlbank);
  // Hidden explicitly, so that showing the window does not bring the panel up; fill() decides
  // which panels appear.
  pnlbank->hide();

  pnlsandoogh = new QWidget(this);
  pnlsandoogh->setObjectName(QStringLiteral("pnlsandoogh"));
  auto* cashLayout = new QVBoxLayout(pnlsandoogh);
  auto* cashTitle = new QLabel(acttext::alarmTitle(), pnlsandoogh);
  cashTitle->setFont(titleFont);
  lblsandoogh = new QLabel(acttext::cashNegative(), pnlsandoogh);
  lblsandoogh->setObjectName(QStringLiteral("lblsandoogh"));
  lblsandoogh->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
  lblmoojodi = new QLabel(pnlsandoogh);
  lblmoojodi->setObjectName(QStringLiteral("lblmoojodi"));
  lblmoojodi->setFont(titleFont);
  // An amount reads left to right ("-1", not "1-"), at the right edge.
  lblmoojodi->setLayoutDirection(Qt::LeftToRight);
  // Qt mirrors AlignRight in a right-to-left widget, so this reaches the right edge only because
  // the label has its own left-to-right direction.
  lblmoojodi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cashLayout->addWidget(cashTitle);
  cashLayout->addWidget(lblsandoogh);
  cashLayout->addWidget(lblmoojodi);
  layout->addWidget(pnlsandoogh);
  pnlsandoogh->hide();
}

void BalanceAlarmWindow::fill(const BalanceAlarmFindings& found) {
  pnlbank->setVisible(!found.banks.isEmpty());
  // Sets the rows to the number of banks found, so none are left over from an earlier fill; with
  // no banks the grid is emptied and its panel hidden.
  grid->setRowCount(static_cast<int>(found.banks.size()));
  int row = 0;
  for (const AlarmBank& bank : found.banks) {
    const QStringList cells = {QString::number(bank.code), bank.name, bank.accountNumber, formatAmount(bank.balance)};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c == 2 || c == 3) item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // The grid takes ownership of the item and deletes the one it replaces.
      grid->setItem(row, c, item);
    }
    ++row;
  }
  grid->resizeColumnsToContents();
  pnlsandoogh->setVisible(found.cashShown);
  if (found.cashShown) {
    lblsandoogh->setText(found.cashZero ? acttext::cashZero() : acttext::cashNegative());
    lblmoojodi->setText(formatAmount(found.cash));
  }
  // Fits the window to the panels now visible; this must follow the visibility changes and the new
  // texts.
  adjustSize();
}

// The timer belongs to the given parent, not to this object. Because this object is the context of
// the connection below, the ticks stop reaching it once it is destroyed.
BalanceAlarmTimer::BalanceAlarmTimer(ActionHost& host, QObject* parent)
    : QObject(parent), host_(host), timer_(new QTimer(parent)) {
  // A child of the main window, found there by its name (the login and the
  // deletion of all data pause it).
  timer_->setObjectName(QStringLiteral("tmrsanbank"));
  timer_->setInterval(kBalanceAlarmFirstMs);
  connect(timer_, &QTimer::timeout, this, [this] { check(); });
}

// The first interval applies to the timer at once; the later one is only remembered, and check()
// sets it when it finishes.
void BalanceAlarmTimer::setIntervals(int firstMs, int laterMs) {
  timer_->setInterval(firstMs);
  laterMs_ = laterMs;
}

void BalanceAlarmTimer::setRunning(bool on) {
  if (!on)
    timer_->stop();
  else if (!timer_->isActive())
    timer_->start();
}

void BalanceAlarmTimer::check() {
  // The alarm waits for the dialog the user is in.
  if (!noModalWindowOpen(timer_, [this] { check(); })) return;
  timer_->stop();
  // The window deletes itself when the user closes it; the QPointer is then null, so only a window
  // still open is deleted here.
  if (window_) delete window_.data();
  // A failing read is shown; the timer then stays stopped.
  BalanceAlarmFindings found;
  if (!guard(acttext::alarmCaption(), [&] { found = checkBalances(host_.database(), startupSettings()); })) return;
  if (found.any()) {
    window_ = new BalanceAlarmWindow(host_.dialogParent());
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->fill(found);
    window_->show();
  }
  // Replaces the first, shorter wait after the first completed check, and repeats the same value
  // after later ones.
  timer_->setInterval(laterMs_);
  timer_->start();
}
