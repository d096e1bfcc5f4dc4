/*
 * Shows the bank accounts in a list beside a column of command buttons. Buttons, context menu,
 * keys and rows dropped on a button end in the same command methods. A command that needs an
 * account takes it from the model by selected row, calls a banking routine with a fresh posting
 * context and reads the list again when that routine reports a reason to. The event filter
 * installed on the table and the buttons supplies the keyboard and drag handling. One file-wide
 * pointer tracks the open window, so that a new one closes the one before it.
 */
#include "banking/ui/bank_accounts_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "banking/banking_texts.h"
#include "banking/banking_windows.h"
#include "banking/ui/fund_transfer_dialog.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "printing/print_settings.h"
#include "printing/print_texts.h"

namespace {
// Does not own the window, which deletes itself on close. The constructor sets it; closeEvent and
// the destructor clear it, but only while it still points to their own object.
BankAccountsWindow* gOpenBankAccountsWindow = nullptr;

}  // namespace

BankAccountsWindow* BankAccountsWindow::instance() { return gOpenBankAccountsWindow; }

BankAccountsWindow::BankAccountsWindow(Database& db, QWidget* parent)
    : ListWindow(bankTables(), Remember::Selected, parent), db_(db) {
  // close() runs the old window's closeEvent, which clears the pointer, so the new window must be
  // entered after it. The old object itself is deleted later, when the pointer already names this
  // one.
  if (gOpenBankAccountsWindow) gOpenBankAccountsWindow->close();
  gOpenBankAccountsWindow = this;
  setObjectName(QStringLiteral("frmbank"));
  setWindowTitle(banktext::banksCaption());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  const StartupSettings& s = startupSettings();

  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);
  searchBox()->hide();  // the accounts are few: the list has no search

  model_ = new BankListModel(this);
  QTableView* table = view();
  table->setModel(model_);
  table->setMouseTracking(s.listHotTrack);
  table->setShowGrid(true);
  table->installEventFilter(this);
  table->horizontalHeader()->setStretchLastSection(true);
  // The row number and the code are short: their columns may be narrower
  // than the header's own minimum, so the balance stays in sight.
  table->horizontalHeader()->setMinimumSectionSize(30);
  // The widths add up to 650 of the 820 pixels that sizeHint asks for, which leaves 170 for the
  // buttons and margins.
  table->setColumnWidth(kBankNumber, 45);
  table->setColumnWidth(kBankCode, 45);
  table->setColumnWidth(kBankName, 260);
  table->setColumnWidth(kBankAccountNumber, 160);
  table->setColumnWidth(kBankBalance, 140);
  // Rows dragged onto a button run its command.
  table->setDragEnabled(true);
  // DragOnly lets rows be dragged out of the table but takes no drops in it; the drop targets are
  // the buttons that accept drops below.
  table->setDragDropMode(QAbstractItemView::DragOnly);
  setCurrentColumn(kBankName);
  left->addWidget(table, 1);

  auto* buttons = new QVBoxLayout;
  outer->addLayout(buttons);
  // Buttons appear in the order of these calls. The event filter has to be installed on each one,
  // or Enter, Shift+Enter and dropped rows would not reach the handling in eventFilter.
  auto button = [this, buttons](const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(this), caption);
    connect(b, &QPushButton::clicked, this, slot);
    b->installEventFilter(this);
    buttons->addWidget(b);
    return b;
  };
  btnNew = button(banktext::newBankButton(), [this] { newBank(); });
  btnChange = button(banktext::changeBankButton(), [this] { changeBank(); });
  btnDelete = button(banktext::deleteBankButton(), [this] { deleteBanks(); });
  btnDeposit = button(banktext::depositButton(), [this] { deposit(); });
  btnWithdraw = button(banktext::withdrawalButton(), [this] { withdraw(); });
  btnOpeningBalance = button(banktext::openingBalanceButton(), [this] { changeOpeningBalance(); });
  btnCharge = button(banktext::chargeButton(), [this] { bankCharge(false); });
  btnIncome = button(banktext::incomeButton(), [this] { bankCharge(true); });
  btnStatement = button(banktext::statementButton(), [this] { bankStatement(); });
  btnPrint = button(banktext::printButton(), [this] { printList(); });
  btnSum = button(banktext::sumButton(), [this] { showSum(); });
  btnAdvanced = button(banktext::advancedButton(), [this] { toggleAdvanced(true); });
  // Charges and income are entered through the expenses; the window keeps
  // their commands hidden.
  btnCharge->hide();
  btnIncome->hide();
  // The bank's statement is a page of the day book.
  btnStatement->setEnabled(WindowRegistry::has(kBankStatementWindow));
  // Qt sends drag events only to widgets that accept drops, so these five are the only buttons
  // that take dragged rows.
  for (QPushButton* b : {btnChange, btnDelete, btnDeposit, btnSum, btnPrint}) b->setAcceptDrops(true);

  // Holds the advanced buttons so that they are shown and hidden together. While the panel is
  // hidden its buttons do not count as visible, and Shift+Enter passes over them.
  pnlCustom = new QWidget(this);
  auto* panel = new QVBoxLayout(pnlCustom);
  panel->setContentsMargins(0, 0, 0, 0);
  auto panelButton = [this, panel](const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(pnlCustom), caption);
    connect(b, &QPushButton::clicked, this, slot);
    b->installEventFilter(this);
    panel->addWidget(b);
    return b;
  };
  // The lambda reads btnSelect through this at the time of the click, when the member has long
  // been assigned.
  btnSelect = panelButton(banktext::selectButton(), [this, table] {
    QMenu popup;
    captioned(popup.addAction(QString(), table, &QTableView::selectAll), banktext::selectAll());
    captioned(popup.addAction(QString(), this, [this] { invertSelection(); }), banktext::selectInvert());
    captioned(popup.addAction(QString(), table, &QTableView::clearSelection), banktext::selectNone());
    const QPoint at = btnSelect->mapToGlobal(QPoint(0, btnSelect->height()));
    QCursor::setPos(at + QPoint(10, 10));
    popup.exec(at);
  });
  btnExcel = panelButton(banktext::excelButton(), [this] { exportExcel(); });
  // Calls fillBankList directly, so a refresh moves the selection to the first row, unlike the
  // commands, which reload through reloadKeepingSelection.
  btnRefresh = panelButton(banktext::refreshButton(), [this] { fillBankList(); });
  btnBack = panelButton(banktext::backButton(), [this] { toggleAdvanced(false); });
  buttons->addWidget(pnlCustom);
  pnlCustom->hide();
  buttons->addStretch();

  table->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint& at) {
    QMenu popup;
    captioned(popup.addAction(QString(), this, [this] { newBank(); }), banktext::newBankButton());
    captioned(popup.addAction(QString(), this, [this] { changeBank(); }), banktext::changeBankButton());
    captioned(popup.addAction(QString(), this, [this] { deleteBanks(); }), banktext::deleteMenu());
    QAction* charge = captioned(popup.addAction(QString(), this, [this] { bankCharge(false); }), banktext::chargeButton());
    charge->setVisible(false);
    popup.addSeparator();
    captioned(popup.addAction(QString(), this, [this] { showSum(); }), banktext::sumButton());
    captioned(popup.addAction(QString(), this, [this] { printList(); }), banktext::printButton());
    // Only redraws what the model already holds; the accounts are not read again.
    captioned(popup.addAction(QString(), table->viewport(), [table] { table->viewport()->update(); }),
              banktext::repaintMenu());
    popup.exec(table->viewport()->mapToGlobal(at));
  });
  // The clicked index is ignored: changeBank works from the selection and so still warns when
  // several rows are selected.
  connect(table, &QTableView::doubleClicked, this, [this] { changeBank(); });

  setTabOrder(table, btnNew);
  // buttonOrder reads the button members, so all of them must exist by now. The pairs are linked
  // from front to back, each button after the one before it.
  const QList<QPushButton*> order = buttonOrder();
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  fillBankList();
}

// A window replaced by a newer one is destroyed after the newer one has entered itself; the
// comparison keeps that entry intact.
BankAccountsWindow::~BankAccountsWindow() {
  if (gOpenBankAccountsWindow == this) gOpenBankAccountsWindow = nullptr;
}

// Built anew for each command, so a change of user or working date in the session counts from the
// next command on.
PostingContext BankAccountsWindow::context() const {
  return PostingContext{db_, Session::instance().currentUser(), Session::instance().workingDate()};
}

// Serves both the Tab order and the way back with Shift+Enter. A button left out here gets index
// -1 in eventFilter, and Shift+Enter on it does nothing.
QList<QPushButton*> BankAccountsWindow::buttonOrder() const {
  return {btnNew,   btnChange, btnDelete, btnDeposit,  btnWithdraw, btnOpeningBalance, btnCharge, btnIncome,
          btnStatement, btnPrint, btnSum, btnAdvanced, btnSelect, btnExcel, btnRefresh, btnBack};
}

void BankAccountsWindow::fillBankList() {
  QWidget* over = window();
  try {
    beginWait(over);
    model_->fill(db_);
    endWait(over);
  } catch (const std::exception& e) {
    // The wait window must be closed on this path too, and before the message is shown. The return
    // leaves the selection alone after a failed read.
    endWait(over);
    failWith(windowTitle(), QString(), e);
    return;
  }
  // An empty list has no row 0 to select.
  if (model_->rowCount() > 0) selectRows({0});
}

std::optional<BankAccount> BankAccountsWindow::oneSelected(const QString& noneCaption, const QString& severalCaption) {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    warn(noneCaption, banktext::noBankSelected(), {.fontSize = 8, .retry = true});
    return std::nullopt;
  }
  if (rows.size() > 1) {
    warn(severalCaption, banktext::moreThanOneBank(), {.fontSize = 8, .retry = true});
    return std::nullopt;
  }
  return model_->account(rows.first());
}

void BankAccountsWindow::newBank() {
  if (newBankCommand(context())) reloadKeepingSelection();
}

void BankAccountsWindow::changeBank() {
  // The permission is asked before the selection is looked at, so a refusal comes ahead of any
  // warning about the selected rows.
  if (!mayChangeBanks()) return;
  const QString caption = banktext::changeBankCaption();
  const std::optional<BankAccount> account = oneSelected(caption, caption);
  if (!account) return;
  if (renameBankCommand(context(), *account)) reloadKeepingSelection();
}

void BankAccountsWindow::deleteBanks() {
  QList<BankAccount> accounts;
  // No selection is not caught here: the empty list goes to deleteBankAccounts as it is.
  const QList<int> rows = selectedRows();
  for (int r : rows) accounts << model_->account(r);
  const BankDeleteResult result = deleteBankAccounts(context(), accounts);
  if (result.asked) reloadKeepingSelection();
}

void BankAccountsWindow::changeOpeningBalance() {
  if (!mayChangeBankOpeningBalance(db_)) return;
  const QString caption = banktext::changeBankCaption();
  const std::optional<BankAccount> account = oneSelected(caption, caption);
  if (!account) return;
  if (changeBankOpeningBalanceCommand(context(), *account)) reloadKeepingSelection();
}

// Both directions share this path; the flag only chooses which dialog is created for the selected
// account.
void BankAccountsWindow::transfer(bool in) {
  const std::optional<BankAccount> account = oneSelected(banktext::toAccountCaption(), banktext::cashCaption());
  if (!account) return;
  std::unique_ptr<FundTransferDialog> dialog(
      in ? FundTransferDialog::createAddition(db_, account->code, account->name, this)
         : FundTransferDialog::createReduce(db_, account->code, account->name, this));
  if (dialog->exec() != QDialog::Accepted) return;
  // The transfer is copied out before the dialog is destroyed, so the posting runs with the dialog
  // already gone.
  const FundTransfer t = dialog->transfer();
  dialog.reset();
  if (runFundTransfer(context(), t, windowTitle())) reloadKeepingSelection();
}

void BankAccountsWindow::deposit() { transfer(true); }

void BankAccountsWindow::withdraw() { transfer(false); }

void BankAccountsWindow::bankCharge(bool income) {
  const std::optional<BankAccount> account =
      oneSelected(banktext::toAccountCaption(), income ? banktext::incomeWord() : banktext::chargeWord());
  if (!account) return;
  if (bankChargeCommand(context(), *account, income)) reloadKeepingSelection();
}

void BankAccountsWindow::bankStatement() {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    inform(QString(), banktext::noBankForStatement());
    return;
  }
  // With several rows selected the first one is taken without a warning. The page receives the
  // account's name, not its code.
  WindowRegistry::open(kBankStatementWindow, model_->account(rows.first()).name);
}

void BankAccountsWindow::showSum() {
  QList<int> rows = selectedRows();
  // A single selected row does not count as a choice: with 0 or 1 rows an empty list goes to
  // balanceSum, with 3 rows those 3.
  if (rows.size() < 2) rows.clear();
  inform(banktext::sumCaption(),
         formatAmount(model_->balanceSum(rows)) + QLatin1Char(' ') + startupSettings().currencyWord);
}

void BankAccountsWindow::printList() {
  if (selectedRows().isEmpty()) {
    warn(banktext::printCaption(), banktext::noRowSelected(), {.fontSize = 12});
    return;
  }
  GridPrintOptions options;
  options.numericColumns = {kBankBalance, kBankAccountNumber};
  // The footer sums the rows that print.
  printRows(
      banktext::banksCaption(),
      [this](const QList<int>& printed) {
        // No printed rows must give 0. The test keeps an empty list away from balanceSum, because
        // showSum uses one to mean that no particular rows were chosen.
        return banktext::printFooter() + formatAmount(printed.isEmpty() ? 0 : model_->balanceSum(printed));
      },
      options, currentPrintSettings());
}

void BankAccountsWindow::exportExcel() { exportRows(); }

void BankAccountsWindow::toggleAdvanced(bool show) {
  // Panel and advanced button take turns: one is shown while the other is hidden. Focus is then
  // set explicitly, because the button just pressed disappears.
  pnlCustom->setVisible(show);
  btnAdvanced->setVisible(!show);
  (show ? btnSelect : btnAdvanced)->setFocus();
}

// Returning true swallows the event, so the watched widget never sees it. Whatever is not handled
// here goes on to ListWindow.
bool BankAccountsWindow::eventFilter(QObject* watched, QEvent* event) {
  QTableView* table = view();
  if (watched == table) {
    // Tabbing into a list without a selection picks the last row, for 5 accounts row 4, whereas
    // filling the list picks the first.
    if (event->type() == QEvent::FocusIn && selectedRows().isEmpty() && model_->rowCount() > 0)
      selectRows({model_->rowCount() - 1});
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Delete) {
        deleteBanks();
        return true;
      }
      // Enter together with a modifier is not taken here and falls through to the base class.
      if (isEnter(key) && key->modifiers() == Qt::NoModifier) {
        changeBank();
        return true;
      }
    }
  }
  if (auto* b = qobject_cast<QPushButton*>(watched)) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (isEnter(key)) {
        if (key->modifiers() & Qt::ShiftModifier) {
          // Back along the buttons to the list, past the hidden ones.
          const QList<QPushButton*> order = buttonOrder();
          // Walks back to the nearest button that is visible and enabled. From btnStatement at 8
          // it passes the hidden 7 and 6 and stops at 5, the opening balance; from btnNew at 0 it
          // starts at -1, which stands for the list.
          for (int i = order.indexOf(b) - 1; i >= -1; --i) {
            if (i < 0) {
              table->setFocus();
              break;
            }
            if (order[i]->isVisible() && order[i]->isEnabled()) {
              order[i]->setFocus();
              break;
            }
          }
        } else {
          b->click();
        }
        // Swallowed after the click as well, so that the button cannot act on the same key a
        // second time.
        return true;
      }
    }
    // Enter and move must both be accepted, or Qt delivers no drop. The cast holds for both
    // because their event classes derive from QDropEvent. Drags from other sources go on to the
    // base class.
    if ((event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) &&
        static_cast<QDropEvent*>(event)->source() == table) {
      static_cast<QDropEvent*>(event)->acceptProposedAction();
      return true;
    }
    if (event->type() == QEvent::Drop && static_cast<QDropEvent*>(event)->source() == table) {
      static_cast<QDropEvent*>(event)->acceptProposedAction();
      // The dropped data is not read: the click runs the command on the rows selected in the
      // table.
      b->click();
      return true;
    }
  }
  return ListWindow::eventFilter(watched, event);
}

void BankAccountsWindow::closeEvent(QCloseEvent* event) {
  // Cleared here and not only in the destructor, because the object outlives its closing for a
  // while; instance() must not hand out a closed window in between.
  if (gOpenBankAccountsWindow == this) gOpenBankAccountsWindow = nullptr;
  ListWindow::closeEvent(event);
}
