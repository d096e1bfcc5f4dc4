#include "expenses/ui/expenses_installer.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "banking/banking_windows.h"
#include "books/menu_texts.h"
#include "expenses/day_book_texts.h"
#include "expenses/ui/day_book_window.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/menu_actions.h"

void installExpenses(ActionHost& host) {
  const QString journal = QStringLiteral("actdaily");
  const QString ledger = QStringLiteral("actkol");
  const QString cash = QStringLiteral("actCashReport");
  host.bindAction(journal, [&host] { openDayBook(host, kDayBookJournal); });
  host.bindAction(ledger, [&host] { openDayBook(host, kDayBookLedger); });
  host.bindAction(cash, [&host] { openDayBook(host, kDayBookCashStatement); });

  // In the accounting menu: the cash statement in its submenu "صندوق" (shared
  // with the cash box's other commands) and the books in theirs.
  QMenu* accounting = host.menu(menutext::accountingMenu());
  MenuActions::submenu(accounting, dbtext::cashSubmenu())->addAction(host.action(cash));
  QMenu* books = MenuActions::submenu(accounting, dbtext::booksMenu());
  books->addAction(host.action(journal));
  books->addAction(host.action(ledger));
  host.addToToolBar(cash, dbtext::cashSubmenu());

  // The bank window's statement command; nothing while the main window is gone.
  QPointer<QWidget> alive = host.dialogParent();
  WindowRegistry::provide(kBankStatementWindow, [&host, alive](const QString& bankName) {
    if (alive) openBankStatement(host, bankName);
  });
}
