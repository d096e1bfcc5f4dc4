#pragma once
// The save of one expense or income with its whole settlement, and the read
// of a stored document back into the same values for its change or view.
//
// The document and its settlement arrive as values: the cash and non-cash
// parts (the n and g lines) and the parts the settlement dialogs handed over
// (cheques, received cheques spent, transfers or card payments, vouchers and
// other persons' accounts). Nothing is kept in program-wide arrays, so a
// change or a failed save leaves the caller's settlement as it was.
//
// Signs: an expense posts its own day-book row with +1 and every settlement
// part with -1 (the cash box goes down, the person is owed); an income the
// other way round, so a fully settled document's day-book rows add up to 0.

#include <QString>
#include <optional>

#include "banking/settlement_types.h"
#include "books/postings.h"
#include "expenses/expense_store.h"

class Database;

struct ExpenseDocument {
  QString direction;  // "پرداختی" an expense, "دریافتی" an income
  QString kind;  // the type: a "هزینه" row of `gooroh`
  double amount = 0;
  QString sharh;

  bool isExpense() const;
};

// How the document is settled. Amounts of the parts are texts as the dialogs
// typed them; `parts.otherAccounts` are the amounts put on persons' accounts
// (their lines "به حساب " + name). A voucher counts by its final amount.
struct ExpenseSettlement {
  double cash = 0;
  double nonCash = 0;
  SettlementParts parts;

  // Every part together; raises ConversionError on an amount that is no number.
  double total() const;
};

// A save replacing a stored document (the list's or the statement's change).
struct ExpenseChange {
  qint64 storedCode = 0;
  // Opened from a person's statement: the on-account rows keep the kind they
  // had; from the list they are written with kind "z".
  bool fromStatement = false;
};

struct ExpenseSaveRequest {
  ExpenseDocument document;
  ExpenseSettlement settlement;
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
ExpenseWriteResult writeExpense(const PostingContext& ctx, const ExpenseSaveRequest& request, const QString& dateTime);

// The whole save: the checks, one transaction, the refusal of a change's
// reversal after the rollback, or after a failure the system's error box with
// the error text (the books stay as they were); the change announced after
// the commit. Nothing when not saved.
std::optional<SavedExpense> saveExpense(const PostingContext& ctx, const ExpenseSaveRequest& request,
                                        const QString& caption, ExpenseCheck* check = nullptr);

// A stored document as the entry window shows it for a change or a view.
struct StoredExpense {
  ExpenseRecord record;
  ExpenseDocument document;
  ExpenseSettlement settlement;  // amounts unsigned, as entered
  QString ledgerKind;  // of its on-account rows; empty without any
  bool archived = false;  // read from the archive table
  // Why the document can only be viewed: empty when it can be changed.
  QString viewOnlyReason;
};
// Reads the document with this code from `hazineh`, or from `bhazineh` when
// it was archived; nothing when it is in neither.
std::optional<StoredExpense> loadStoredExpense(Database& db, qint64 code,
                                               const ExpenseLedgerBook& book = ExpenseLedgerBook());
