#pragma once
// The save of one expense or income with its whole settlement, and the read
// of a stored document back into the same values for its change or view.
//
// The document and its settlement arrive as values: the settlement lines and
// the parts the settlement dialogs handed over (cheques, received cheques
// spent, transfers or card payments, vouchers), as invoices settle. Nothing is kept in program-wide arrays, so a
// change or a failed save leaves the caller's settlement as it was.
//
// Signs: an expense posts its own day-book row with +1 and every settlement
// part with -1 (the cash box goes down, the person is owed); an income the
// other way round, so a fully settled document's day-book rows add up to 0.

#include <QString>
#include <optional>

#include "books/postings.h"
#include "expenses/expense_store.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_entry.h"

class BooksTransaction;
class Database;

struct ExpenseDocument {
  QString direction;  // "پرداختی" an expense, "دریافتی" an income
  QString kind;  // the type: a "هزینه" row of `gooroh`
  double amount = 0;
  QString sharh;

  bool isExpense() const;
};

// How the document is settled: the lines of the shared settlement model and
// the parts its c, j, v and b lines point at. For an expense or income the
// lines are n cash, g non-cash, c cheque, j received cheque spent (an expense
// only), v transfer or card, b voucher (counted by its final amount) and
// s<name> an amount put on a person's account; no t or k line.
// The amounts of the lines an expense or income posts: everything but t and
// k lines, and j lines only for an expense. What is left over of the amount
// is the remainder the save refuses.
double expenseSettledAmount(const SettlementValues& settlement, bool expense);

// The line entry of an expense or income: its input boxes' and dialogs'
// captions, the person the dialogs name ("هزینه"), today as entry date.
SettlementContext expenseSettlementContext(const QString& today, const QString& currencyWord, bool decimalsAllowed);
// The line kinds its kind box offers, sorted: no discount and no side line;
// spending received cheques only for an expense. Kinds whose dialog nobody
// provides are left out.
QStringList expenseLineKindItems(bool expense);

// A save replacing a stored document (the list's or the statement's change).
struct ExpenseChange {
  qint64 storedCode = 0;
  // Opened from a person's statement: the on-account rows keep the kind they
  // had; from the list they are written with kind "z".
  bool fromStatement = false;
  // The statement row it was opened on: the removal of the stored document
  // names it by the row's cells, as the statement's delete does.
  std::optional<ExpenseStatementCells> statementRow;
};

struct ExpenseSaveRequest {
  ExpenseDocument document;
  SettlementValues settlement;
  std::optional<ExpenseChange> change;
  // The kind of the on-account rows of a new document: "z" when the main
  // window opened the entry, "t" when a person's statement did.
  QString ledgerKind = QStringLiteral("z");
  // The book of the on-account parts (a statement may keep the capital book).
  ExpenseLedgerBook book;
  // The date the fiscal-year guard checks: today for a new document, the
  // stored date-time for a change.
  QString entryDate;
};

struct SavedExpense {
  qint64 code = 0;  // the new code (a change gets one too)
  QString dateTime;  // the document's own date-time (a change keeps the stored one)
};

// What stopped the checks before the save; the caller moves the focus.
enum class ExpenseCheck { Passed, Refused, Unsettled, AmountDeclined };

// The checks before the transaction, each showing its message under
// `caption`: the fiscal-year guard on the entry date, the right to change and
// delete for a change, a type that is no row discount, the whole amount
// settled (to the last thousandth), and the question on a zero or negative amount.
ExpenseCheck checkExpenseBeforeSave(Database& db, const ExpenseSaveRequest& request, const QString& caption);

// Writes the document inside the caller's transaction at `dateTime` (the
// day-book rows' date-time). A change first removes the stored document with
// the reversal of its postings ("تغییر"); when that is refused the refusal is
// given back, nothing else is written and the caller rolls back. Raises
// AppError (a spent cheque no longer open, a part with no valid amount) and
// DbError (a bank that is not exactly one row, any database error).
struct ExpenseWriteResult {
  std::optional<ExpenseRefusal> refusal;
  SavedExpense saved;
};
// `tx` is the caller's transaction, which checks `dateTime` (and the stored
// moment of a changed document).
ExpenseWriteResult writeExpense(const PostingContext& ctx, BooksTransaction& tx, const ExpenseSaveRequest& request,
                                const QString& dateTime);

// The whole save: the checks, one transaction, the refusal of a change's
// reversal after the rollback, or after a failure the system's error box with
// the error text (the books stay as they were); the change announced after
// the commit. Nothing when not saved.
std::optional<SavedExpense> saveExpense(const PostingContext& ctx, const ExpenseSaveRequest& request,
                                        const QString& caption, ExpenseCheck* check = nullptr);

// A stored document as the entry window shows it for a change or a view:
// the lines n and g from its row, then c, v and j, b and s lines with their
// parts.
struct StoredExpense {
  ExpenseRecord record;
  ExpenseDocument document;
  SettlementValues settlement;  // its lines as the entry window shows them
  QString ledgerKind;  // of its on-account rows; empty without any
  bool archived = false;  // read from the archive table
  // Why the document can only be viewed: empty when it can be changed.
  QString viewOnlyReason;
};
// Reads the document with this code from `hazineh`, or from `bhazineh` when
// it was archived; nothing when it is in neither.
std::optional<StoredExpense> loadStoredExpense(Database& db, qint64 code, const QString& currencyWord,
                                               const ExpenseLedgerBook& book = ExpenseLedgerBook());
