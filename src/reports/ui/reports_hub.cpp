/*
 * Offers groups of reports as large buttons and starts them through actions taken from the host.
 * Four buttons close the dialog and trigger a named action through closeAndRun(); the cheques'
 * button opens a menu of the host's actions instead. What the user may open is not decided here:
 * applyStates() reads it at each show event, so a change of rights reaches the buttons the next
 * time the hub appears.
 */
#include "reports/ui/reports_hub.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "reports/reports_texts.h"

namespace {

// The order here is the order in the menu, and each name has to be one the host knows.
const char* const kChequeActions[] = {"actcheckd", "actcheckp", "actcheckj", "actcheckhd", "actcheckhp", "actcheckall"};

QPushButton* bigButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* b = captioned(new QPushButton(parent), caption);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(hint);
  b->setMinimumSize(170, 56);
  QFont f = b->font();
  f.setPointSizeF(f.pointSizeF() + 2);
  f.setBold(true);
  b->setFont(f);
  return b;
}

}  // namespace

ReportsHub::ReportsHub(ActionHost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("frmReports"));
  setWindowTitle(reptext::hubCaption());
  setLayoutDirection(Qt::RightToLeft);

  auto* grid = new QGridLayout(this);
  auto* title = new QLabel(reptext::hubCaption(), this);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() + 4);
  big.setBold(true);
  title->setFont(big);
  title->setAlignment(Qt::AlignCenter);
  grid->addWidget(title, 0, 0, 1, 2);

  btnInvoice = bigButton(this, "btnInvoice", reptext::hubInvoices(), QString());
  btnExpense = bigButton(this, "btnExpense", reptext::hubExpenses(), reptext::hubExpensesHint());
  btnIncome = bigButton(this, "btnIncome", reptext::hubIncomes(), reptext::hubIncomesHint());
  btnRep_profit = bigButton(this, "btnRep_profit", reptext::hubMonthly(), reptext::hubMonthlyHint());
  btnChecks = bigButton(this, "btnChecks", reptext::hubCheques(), reptext::hubChequesHint());
  grid->addWidget(btnInvoice, 1, 0);
  grid->addWidget(btnRep_profit, 1, 1);
  grid->addWidget(btnExpense, 2, 0);
  grid->addWidget(btnIncome, 2, 1);
  grid->addWidget(btnChecks, 3, 0);
  // One line, the hub as wide as it needs: a wrapped note is measured apart
  // from its drawing and was cut at its edge.
  auto* note = new QLabel(reptext::hubChequesNote(), this);
  grid->addWidget(note, 3, 1);
  // The photo studio's edition lists no invoices here.
  btnInvoice->setVisible(!startupSettings().photoStudioMode);

  chequesMenu = new QMenu(this);
  chequesMenu->setObjectName(QStringLiteral("mnuchecks"));
  // The menu shares these actions and does not own them, so their texts and enabled states follow
  // the host without any work in applyStates().
  for (const char* name : kChequeActions) chequesMenu->addAction(host_.action(QLatin1String(name)));
  // The cheque register opens with the hub closed.
  connect(chequesMenu, &QMenu::triggered, this, [this] { close(); });

  connect(btnInvoice, &QPushButton::clicked, this, [this] { closeAndRun(QLatin1String(hubactions::invoices())); });
  connect(btnExpense, &QPushButton::clicked, this, [this] { closeAndRun(QLatin1String(hubactions::expenses())); });
  connect(btnIncome, &QPushButton::clicked, this, [this] { closeAndRun(QLatin1String(hubactions::incomes())); });
  connect(btnRep_profit, &QPushButton::clicked, this, [this] { closeAndRun(QLatin1String(hubactions::monthly())); });
  // The hub stays open under the cheques' menu.
  connect(btnChecks, &QPushButton::clicked, this,
          [this] { chequesMenu->popup(btnChecks->mapToGlobal(QPoint(0, btnChecks->height()))); });
}

// Three buttons copy the enabled state of the action they trigger; the monthly one follows the
// user's right to see profit instead. btnChecks is not touched, as the entries of its menu carry
// their own states.
void ReportsHub::applyStates() {
  btnExpense->setEnabled(host_.action(QLatin1String(hubactions::expenses()))->isEnabled());
  btnIncome->setEnabled(host_.action(QLatin1String(hubactions::incomes()))->isEnabled());
  btnInvoice->setEnabled(host_.action(QLatin1String(hubactions::invoices()))->isEnabled());
  btnRep_profit->setEnabled(Session::instance().userSeesProfit());
}

void ReportsHub::showEvent(QShowEvent* event) {
  applyStates();
  QDialog::showEvent(event);
}

// The hub closes first, so that it is out of the way of whatever the action opens. The host must
// know the name, as the action it returns is used at once.
void ReportsHub::closeAndRun(const QString& action) {
  close();
  host_.action(action)->trigger();
}
