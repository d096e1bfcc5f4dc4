/*
 * Hooks the cheque and transfer windows into the main window once, through installCheques(), and
 * leaves lambdas behind that do the work later. The menu actions lead to the register on a tab,
 * while the callbacks given to WindowRegistry build a dialog on the stack and report whether it
 * was accepted. For a statement row, the stored record is looked up first and handed to the dialog
 * with an archive flag. The lambdas hold the host by reference, so it must outlive the actions and
 * the registrations.
 */
#include "banking/ui/cheques_installer.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

#include "banking/cheques.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/cheque_register_window.h"
#include "banking/ui/transfer_dialog.h"
#include "books/menu_texts.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/ui/action_host.h"
#include "persons/statement_windows.h"

namespace {

// Built afresh for each dialog, so a user or working date changed since installation is picked up
// at the next opening.
PostingContext contextOf(ActionHost& host) {
  return PostingContext{host.database(), Session::instance().currentUser(), Session::instance().workingDate()};
}

// The submenu of `parent` with this title, made when there is none yet.
QMenu* submenu(QMenu* parent, const QString& title) {
  // Only the direct entries of `parent` are searched, and the title must match exactly.
  for (QAction* a : parent->actions())
    if (a->menu() && a->menu()->title() == title) return a->menu();
  return parent->addMenu(title);
}

// The cheque or transfer of a statement row: from the live table, else from
// the archive (then it is only shown).
std::optional<ChequeRecord> rowCheque(Database& db, qint64 code, bool* archived) {
  *archived = false;
  // A code found in both tables opens as the live row. When neither has it, `archived` is still
  // true, so callers test the result before using the flag.
  if (std::optional<ChequeRecord> live = readCheque(db, QStringLiteral("checkk"), code)) return live;
  *archived = true;
  return readCheque(db, QStringLiteral("bcheckk"), code);
}

// False means either that the row's cheque was not found or that the dialog was not accepted; the
// caller cannot tell which.
bool openChequeRow(ActionHost& host, const StatementBook& book, const StatementRow& row) {
  bool archived = false;
  const std::optional<ChequeRecord> cheque = rowCheque(host.database(), row.fchcode, &archived);
  if (!cheque) return false;
  StatementBook party = book;
  // The person comes from the stored cheque rather than from the statement; the rest of the book
  // is kept as passed.
  party.person = cheque->esmcode;
  // The stored direction picks the mode: a paid cheque opens in kChequeChangePaid, any other in
  // kChequeReceive.
  Tfrmcheck dialog(contextOf(host), cheque->isPaid() ? kChequeChangePaid : kChequeReceive, party,
                   host.dialogParent());
  dialog.setStored(*cheque, archived);
  return dialog.exec() == QDialog::Accepted;
}

bool openTransferRow(ActionHost& host, const StatementBook& book, const StatementRow& row) {
  bool archived = false;
  const std::optional<ChequeRecord> transfer = rowCheque(host.database(), row.fchcode, &archived);
  if (!transfer) return false;
  StatementBook party = book;
  party.person = transfer->esmcode;
  Tfrmhavaleh dialog(contextOf(host), kTransferChange, party, host.dialogParent());
  dialog.setStored(*transfer, archived);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

void installCheques(ActionHost& host) {
  // The position in this array is the tab number passed to the register, so the order must follow
  // its tabs: "actcheckj" at index 2 opens tab 2.
  const char* const actions[kChequeTabCount] = {"actcheckd", "actcheckp", "actcheckj",
                                                "actcheckhd", "actcheckhp", "actcheckall"};
  QMenu* menu = submenu(host.menu(menutext::accountingMenu()), QStringLiteral("بانک و چک"));
  for (int tab = 0; tab < kChequeTabCount; ++tab) {
    const QString name = QString::fromLatin1(actions[tab]);
    host.bindAction(name, [&host, tab] { openChequeRegister(host, tab); });
    menu->addAction(host.action(name));
  }

  // The person statement's entries and rows.
  WindowRegistry::provide(kChequeEntryWindow, [&host](const StatementBook& book, bool received) {
    Tfrmcheck dialog(contextOf(host), received ? kChequeReceive : kChequePay, book, host.dialogParent());
    return dialog.exec() == QDialog::Accepted;
  });
  WindowRegistry::provide(kTransferReceivedEntryWindow, [&host](const StatementBook& book) {
    Tfrmhavaleh dialog(contextOf(host), kTransferReceive, book, host.dialogParent());
    return dialog.exec() == QDialog::Accepted;
  });
  // Both entry words share one opener, because the dialog's mode is taken from the stored cheque
  // and not from the word.
  for (const QString& kind : {words::entryCheque(), words::entrySpentCheque()})
    WindowRegistry::provide(*statementRowWindow(kind), [&host](const StatementBook& book, const StatementRow& row) {
      return openChequeRow(host, book, row);
    });
  WindowRegistry::provide(*statementRowWindow(words::entryTransfer()),
                          [&host](const StatementBook& book, const StatementRow& row) {
                            return openTransferRow(host, book, row);
                          });
}
