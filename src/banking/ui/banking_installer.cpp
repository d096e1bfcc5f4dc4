/*
 * Connects the banking windows to the program: menu and toolbar actions are bound on the host, and
 * callbacks are put into WindowRegistry, through which the statement windows reach banking
 * dialogs. installBanking only registers; the windows are made when an action or callback runs.
 * The callbacks hold the host by reference, so it must outlive them. Those that open an entry
 * dialog return whether it was accepted.
 */
#include "banking/ui/banking_installer.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

#include "banking/banking_texts.h"
#include "banking/cheque_average.h"
#include "banking/cheques.h"
#include "banking/statement_deletes.h"
#include "banking/ui/bank_accounts_window.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/cheque_reminder_window.h"
#include "banking/ui/cheque_register_window.h"
#include "banking/ui/opening_cheques_window.h"
#include "banking/ui/paid_transfer_dialog.h"
#include "banking/ui/transfer_dialog.h"
#include "banking/ui/voucher_dialog.h"
#include "books/menu_texts.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/menu_actions.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "persons/statement_windows.h"

namespace {

// Built anew for each opening, inside the callbacks and not at installation, because the current
// user and the working date may change while the program runs.
PostingContext contextOf(ActionHost& host) {
  return PostingContext{host.database(), Session::instance().currentUser(), Session::instance().workingDate()};
}

// A statement row's document opened by one of the banking dialogs.
using RowOpener = bool (*)(const PostingContext&, const StatementBook&, const StatementRow&, QWidget*);

// Registers `opener` for the statement rows of one kind. The kind must be one that
// statementRowWindow knows, since its result is dereferenced at once. The opener is a plain
// function pointer and is copied into the callback.
void provideRow(ActionHost& host, const char* kind, RowOpener opener) {
  WindowRegistry::provide(*statementRowWindow(QLatin1String(kind)),
                          [&host, opener](const StatementBook& book, const StatementRow& row) {
                            return opener(contextOf(host), book, row, host.dialogParent());
                          });
}

// The cheque (or received transfer) of a statement row in its dialog.
bool openChequeRow(ActionHost& host, const StatementBook& book, const StatementRow& row, bool transfer) {
  // Set by the read when the cheque comes from the archive. It is handed on so that the dialog
  // only shows such a cheque.
  bool archived = false;
  const std::optional<ChequeRecord> stored = readLiveOrArchivedCheque(host.database(), row.fchcode, &archived);
  // A row whose cheque is found neither live nor archived opens no dialog and reports that nothing
  // was posted.
  if (!stored) return false;
  return transfer ? openTransferForChange(contextOf(host), book, *stored, archived, host.dialogParent())
                  : openChequeForChange(contextOf(host), book, *stored, archived, host.dialogParent());
}

}  // namespace

BankAccountsWindow* openBankAccounts(ActionHost& host) {
  if (BankAccountsWindow* open = BankAccountsWindow::instance()) open->close();
  auto* window = new BankAccountsWindow(host.database());
  host.openChild(window, QPoint(60, 40));
  return window;
}

void installBanking(ActionHost& host) {
  registerBankingStatementDeletes();
  const QString bank = QStringLiteral("actbank");
  host.bindAction(bank, [&host] { openBankAccounts(host); });
  MenuActions::submenu(host.menu(menutext::accountingMenu()), menutext::bankSubmenu())->addAction(host.action(bank));
  host.addToToolBar(bank, banktext::banksCaption());

  // The statement's voucher menu and the rows of vouchers and paid transfers.
  WindowRegistry::provide(kVoucherEntryWindow, [&host](const StatementBook& book, bool received) {
    return openNewVoucher(contextOf(host), book, received, host.dialogParent());
  });
  provideRow(host, "b", &openVoucherRow);
  provideRow(host, "v", &openCashTransferRow);
  provideRow(host, "l", &openBankTransferRow);
  // The statement's payment by transfer or card from a bank, in the persons' book only.
  WindowRegistry::provide(kBankTransferPaymentWindow, [&host](const StatementBook& book) {
    // The ledger name is compared without regard to case. For any other book the user gets the
    // message and the caller gets false, before a dialog is made.
    if (book.ledgerTable.compare(words::ledgerPersons(), Qt::CaseInsensitive) != 0) {
      inform(QString(), banktext::onlyInPersonsBook());
      return false;
    }
    return openNewBankTransfer(contextOf(host), book, formcheckh{}, host.dialogParent());
  });

  // The register of cheques and transfers, one action per tab.
  const char* const actions[kChequeTabCount] = {"actcheckd", "actcheckp", "actcheckj",
                                                "actcheckhd", "actcheckhp", "actcheckall"};
  QMenu* menu = MenuActions::submenu(host.menu(menutext::accountingMenu()), menutext::bankSubmenu());
  // The position in `actions` is the tab number given to the register: index 2 binds "actcheckj"
  // and opens tab 2. Reordering the names would therefore make the actions open the wrong tabs.
  // `tab` is captured by value because the loop variable is gone when the action runs.
  for (int tab = 0; tab < kChequeTabCount; ++tab) {
    const QString name = QString::fromLatin1(actions[tab]);
    host.bindAction(name, [&host, tab] { openChequeRegister(host, tab); });
    menu->addAction(host.action(name));
  }
  // The due-cheque reminder and the opening cheques of the capital account.
  host.bindAction(QStringLiteral("actCheckReminder"), [&host] { openChequeReminderWindow(host); });
  host.bindAction(QStringLiteral("actPreChecks"), [&host] { openOpeningCheques(contextOf(host), host.dialogParent()); });
  menu->addSeparator();
  menu->addAction(host.action(QStringLiteral("actCheckReminder")));
  menu->addAction(host.action(QStringLiteral("actPreChecks")));

  // The person statement's entries and rows.
  WindowRegistry::provide(kChequeEntryWindow, [&host](const StatementBook& book, bool received) {
    // `received` alone picks the mode, and with it the caption and the kind of bank list. The
    // dialog lives on the stack, so it is gone once exec() has returned and the result is known.
    ChequeDialog dialog(contextOf(host), received ? kChequeReceive : kChequePay, book, host.dialogParent());
    return dialog.exec() == QDialog::Accepted;
  });
  WindowRegistry::provide(kTransferReceivedEntryWindow, [&host](const StatementBook& book) {
    TransferDialog dialog(contextOf(host), kTransferReceive, book, host.dialogParent());
    return dialog.exec() == QDialog::Accepted;
  });
  // The statement's hand-over of received cheques: the register as their picker.
  WindowRegistry::provide(kChequesToHandOverPicker, [&host](const StatementBook&) {
    QWidget* parent = askingWindow(host.dialogParent());
    QList<qint64> codes;
    // In a picked line shoomarehhesab is read as the cheque's numeric code. toLongLong gives 0 for
    // a text that is not a number.
    for (const formcheckh& c : pickChequesToSpend(host, kPickForStatement, {}, parent))
      codes << c.shoomarehhesab.toLongLong();
    return codes;
  });
  // The statement's weighted due date of rows and the account review's lists.
  WindowRegistry::provide(kDueDateAverage, [](const QList<QPair<QString, double>>& due) {
    // averageDueDate works on cheque lines, so each pair of date and amount is wrapped in one,
    // with the other fields left at their defaults. The amount becomes text because the line
    // stores it that way.
    arrformchh cheques;
    for (const auto& [date, amount] : due) {
      formcheckh c;
      c.tarikhcheck = date;
      c.mablagh = shortestDecimal(amount);
      cheques << c;
    }
    return averageDueDate(cheques);
  });
  WindowRegistry::provide(kOpenDocumentsRegister,
                          [&host](const QString& person, const QString& from, OpenDocumentsList list) {
                            // The list is passed on as a plain number, so the values of
                            // OpenDocumentsList must agree with the numbers that openOpenDocuments
                            // expects.
                            openOpenDocuments(host, person, from, static_cast<int>(list));
                          });
  // Both kinds of cheque row share one callback and open the cheque dialog; the transfer rows
  // below differ only in the last argument, which selects the transfer dialog.
  for (const QString& kind : {words::entryCheque(), words::entrySpentCheque()})
    WindowRegistry::provide(*statementRowWindow(kind), [&host](const StatementBook& book, const StatementRow& row) {
      return openChequeRow(host, book, row, false);
    });
  WindowRegistry::provide(*statementRowWindow(words::entryTransfer()),
                          [&host](const StatementBook& book, const StatementRow& row) {
                            return openChequeRow(host, book, row, true);
                          });
}
