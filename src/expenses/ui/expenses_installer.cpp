/*
 * Connects the expense windows to the main window. installExpenses binds action names to functions
 * that open the day books, the entry windows, the lists and the types dialog, then places those
 * actions in the accounting menu and the tool bar. It also registers openers with WindowRegistry,
 * through which statement rows, discounts and the bank statement are opened by window key. The
 * lambdas hold the host by reference, so it must outlive the actions and any registration that may
 * still be called.
 */
#include "expenses/ui/expenses_installer.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include "banking/banking_windows.h"
#include "books/menu_texts.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "expenses/day_book_texts.h"
#include "expenses/expense_filter.h"
#include "expenses/expense_texts.h"
#include "expenses/statement_expenses.h"
#include "books/stored_words.h"
#include "expenses/ui/day_book_window.h"
#include "expenses/ui/expense_entry_opening.h"
#include "expenses/ui/expense_entry_window.h"
#include "expenses/ui/expense_list_window.h"
#include "expenses/ui/expense_types_window.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/menu_actions.h"
#include "persons/person_texts.h"
#include "persons/statement_windows.h"

void openExpenseTypesWindow(ActionHost& host) {
  // Ends without opening anything when the host does not grant the condition, so the dialog is
  // built only after that.
  if (!host.requireNoChildWindows(exptext::newTypeCaption())) return;
  const Session& s = Session::instance();
  // The user and the working date are read once, at opening, and serve for all changes made in
  // this dialog. The window lives on the stack: exec blocks until it is closed, and it is
  // destroyed on return.
  ExpenseTypesWindow window(PostingContext{host.database(), s.currentUser(), s.workingDate()}, host.dialogParent());
  window.exec();
}

void installExpenses(ActionHost& host) {
  registerExpenseStatementDeletes();
  // The action names are kept in constants because each is used at least twice, to bind the action
  // and later to fetch it for a menu. The two spellings must be identical for the same action to
  // be found.
  const QString journal = QStringLiteral("actdaily");
  const QString ledger = QStringLiteral("actkol");
  const QString cash = QStringLiteral("actCashReport");
  host.bindAction(journal, [&host] { openDayBook(host, kDayBookJournal); });
  host.bindAction(ledger, [&host] { openDayBook(host, kDayBookLedger); });
  host.bindAction(cash, [&host] { openDayBook(host, kDayBookCashStatement); });

  const QString newExpense = QStringLiteral("actnewexpense");
  const QString newIncome = QStringLiteral("actnewIncome");
  host.bindAction(newExpense, [&host] { openExpenseEntry(host, kNewExpenseIndex); });
  host.bindAction(newIncome, [&host] { openExpenseEntry(host, kNewIncomeIndex); });
  const QString expenseList = QStringLiteral("actexpenselist");
  const QString incomeList = QStringLiteral("actIncomeList");
  const QString types = QStringLiteral("acthazineh");
  host.bindAction(expenseList, [&host] { openExpenseList(host, kExpenseIndex); });
  host.bindAction(incomeList, [&host] { openExpenseList(host, kIncomeIndex); });
  host.bindAction(types, [&host] { openExpenseTypesWindow(host); });

  // In the accounting menu: the expenses and incomes in their submenu, the
  // cash statement in its submenu "صندوق" (shared with the cash box's other
  // commands) and the books in theirs.
  QMenu* accounting = host.menu(menutext::accountingMenu());
  QMenu* expenses = MenuActions::submenu(accounting, exptext::expensesSubmenu());
  expenses->addAction(host.action(newExpense));
  expenses->addAction(host.action(newIncome));
  expenses->addAction(host.action(expenseList));
  expenses->addAction(host.action(incomeList));
  expenses->addAction(host.action(types));
  MenuActions::submenu(accounting, daybooktext::cashSubmenu())->addAction(host.action(cash));
  QMenu* books = MenuActions::submenu(accounting, daybooktext::booksMenu());
  books->addAction(host.action(journal));
  books->addAction(host.action(ledger));
  host.addToToolBar(cash, daybooktext::cashSubmenu());

  // A statement row of an expense or income opens the document for a change
  // (view-only after the warning that says why); a discount row ("t") in the
  // discount's own mode. The statement's discount commands open a new one.
  for (const QString& kind : {words::entryExpense(), words::entryExpenseFromMainWindow()})
    WindowRegistry::provide(*statementRowWindow(kind), [&host](const StatementBook& book, const StatementRow& row) {
      // Repacks the statement's row into the form the expense code takes. startsWith also accepts
      // a kind that has more text after the expense word. The credit is reduced to a yes or no: 0
      // gives false, 1500 gives true.
      ExpenseStatementRow from{ExpenseLedgerBook{book.ledgerTable, book.bookWord}, book.person,
                               row.kind.startsWith(words::entryExpense()), row.credit() != 0,
                               ExpenseStatementCells{row.sharh, row.creditCell()}};
      // from is a local variable, so the pointer to it is good only until this call returns and
      // must not be kept by the window it opens.
      return openStoredExpense(host.database(), row.fchcode, ExpenseOpener::Statement, host.dialogParent(), &from);
    });
  WindowRegistry::provide(kDiscountEntryWindow, [&host](const StatementBook& book, bool given) {
    // The texts may carry the & that marks a shortcut letter in menus and on buttons. A window
    // title would show it as a character, so it is taken out: "Dis&count" becomes "Discount".
    const QString caption = (given ? persontext::discountGive() : persontext::discountTake()).remove(QLatin1Char('&'));
    return openNewDiscount(host.database(), ExpenseLedgerBook{book.ledgerTable, book.bookWord}, book.person, given,
                           caption, host.dialogParent());
  });

  // The bank window's statement command; nothing while the main window is gone.
  QPointer<QWidget> alive = host.dialogParent();
  // The lambda keeps its own copy of the QPointer, which turns null by itself when the widget is
  // destroyed. A call that comes after that stops at the test and does not touch host.
  WindowRegistry::provide(kBankStatementWindow, [&host, alive](const QString& bankName) {
    if (alive) openBankStatement(host, bankName);
  });
}
