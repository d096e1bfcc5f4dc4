#pragma once
// Opening a stored expense or income in the entry window, and a new discount
// on a person's account.

#include <QString>
#include <QtGlobal>

#include "expenses/expense_store.h"

class Database;
class QWidget;

// Who opens a stored document: the list (a change), the archive window (a
// view), a person's statement (a change at one of its rows).
enum class ExpenseOpener { List, Archive, Statement };

// The statement row a document is opened from: its book and person, and
// whether the row is a discount (kind "t") on the person's credit side (given)
// or debit side (taken).
struct ExpenseStatementRow {
  ExpenseLedgerBook book;
  QString person;
  bool discount = false;
  bool given = false;
  ExpenseStatementCells cells;  // the row's description and credit
};

// Opens the document with this code modally over `owner`; gives whether a
// change was saved.
bool openStoredExpense(Database& db, qint64 code, ExpenseOpener opener, QWidget* owner,
                       const ExpenseStatementRow* statement = nullptr);

// A new discount given to (`given`) or taken from the person of a statement:
// the entry window locked to the discount type, modally over `owner`; gives
// whether it was saved.
bool openNewDiscount(Database& db, const ExpenseLedgerBook& book, const QString& person, bool given,
                     const QString& caption, QWidget* owner);
