/*
 * Opens the entry window on a stored expense or income, or on a new discount, and answers whether
 * it was saved. Both openers take their window from freshWindow, fill it and hand it to
 * runModally, which waits for the closing and frees it. False also covers a record that is gone
 * and an open window the user would not leave.
 */
#include "expenses/ui/expense_entry_opening.h"

#include <QLineEdit>

#include "books/startup_settings.h"
#include "expenses/expense_entry.h"
#include "expenses/expense_texts.h"
#include "expenses/ui/expense_entry_window.h"
#include "foundation/messages.h"
#include "foundation/ui/window_helpers.h"

namespace {

// Shows the window modally, centred on its owner, until it closes; gives
// whether it saved.
bool runModally(ExpenseEntryWindow* window, QWidget* owner) {
  if (owner) {
    const QRect area = owner->window()->geometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
  }
  runAsModalWindow(window, &ExpenseEntryWindow::closed);
  // Read while the window still exists; deleteLater frees it once control is back in the event
  // loop.
  const bool saved = window->saved();
  window->hide();
  window->deleteLater();
  return saved;
}

// A new entry window, once the open one closed; null when the user went
// back to the open one's unsaved work.
ExpenseEntryWindow* freshWindow(Database& db, int directionIndex, QWidget* owner) {
  if (ExpenseEntryWindow* open = ExpenseEntryWindow::instance(); open && !open->closeWindow()) return nullptr;
  return new ExpenseEntryWindow(db, directionIndex, owner);
}

}  // namespace

bool openStoredExpense(Database& db, qint64 code, ExpenseOpener opener, QWidget* owner,
                       const ExpenseStatementRow* statement) {
  const QString caption = exptext::viewOrChangeCaption();
  const ExpenseLedgerBook book = statement ? statement->book : ExpenseLedgerBook();
  const auto stored = loadStoredExpense(db, code, startupSettings().currencyWord, book);
  if (!stored) {
    // Deleted by another user since the list was read.
    warn(caption, exptext::rowChangedRetry());
    return false;
  }
  // The archive opens every record for viewing without a word. Elsewhere a record with a reason
  // against changes is shown too, but after a warning that gives the reason.
  bool viewOnly = opener == ExpenseOpener::Archive;
  if (!viewOnly && !stored->viewOnlyReason.isEmpty()) {
    warn(caption, stored->viewOnlyReason);
    viewOnly = true;
  }
  auto* window = freshWindow(db, stored->document.isExpense() ? kNewExpenseIndex : kNewIncomeIndex, owner);
  if (!window) return false;
  if (statement) window->setStatement(statement->book, statement->person, statement->cells);
  window->loadStored(*stored, viewOnly);
  if (statement && statement->discount) {
    window->enterDiscountMode(statement->given);
    window->setWindowTitle(window->windowTitle() +
                           (statement->given ? exptext::discountGivenTail() : exptext::discountTakenTail()));
  }
  return runModally(window, owner);
}

bool openNewDiscount(Database& db, const ExpenseLedgerBook& book, const QString& person, bool given,
                     const QString& caption, QWidget* owner) {
  // A discount given is entered as an expense, one taken as an income.
  auto* window = freshWindow(db, given ? kNewExpenseIndex : kNewIncomeIndex, owner);
  if (!window) return false;
  window->setStatement(book, person);
  window->setWindowTitle(caption);
  window->edtsharh->setText(person);
  window->enterDiscountMode(given);
  return runModally(window, owner);
}
