#pragma once
// A stored expense or income read back by its code, and its delete with the
// reversal of every posting its save made. One reader serves the list's view
// and change, the delete and the archive window; one delete serves the list,
// the change of a document (its first half) and the person statement.
//
// Its parts are found by the document's code: its cheques and transfers are
// `checkk` rows with `fakcode` = code, the received cheques it spent `checkk`
// rows with `faknum` = code, its vouchers `bon` rows with `fakcode` = code and
// its on-account parts ledger rows with `fchcode` = code of kind "z" or "t".

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "banking/settlement_types.h"
#include "books/postings.h"
#include "expenses/expense_list.h"

class BooksTransaction;
class Database;

// The book of the on-account parts: the ledger table and its journal word.
struct ExpenseLedgerBook {
  QString ledgerTable = QStringLiteral("ashkhas");
  QString bookWord = QStringLiteral("اشخاص");
  QString masterTable() const { return QStringLiteral("m") + ledgerTable; }
  QString archiveTable() const { return QStringLiteral("b") + ledgerTable; }
};

// The parts of a stored document, from the live tables and their archives.
struct StoredExpenseParts {
  SettlementParts parts;  // amounts as stored (shortest decimal texts)
  // The on-account rows: person and signed amount as stored.
  QList<a_shkhas> ledger;
  QString ledgerKind;  // "z" or "t": the kind of its on-account rows, empty without any
  bool chequeMovedOn = false;  // a live cheque of the document is no longer open
  bool partsArchived = false;  // a cheque, transfer or spent cheque of it is archived
  bool ledgerArchived = false;  // an on-account row of it is archived

  bool hasParts() const { return !parts.isEmpty() || !ledger.isEmpty(); }
};
StoredExpenseParts readStoredExpenseParts(Database& db, qint64 code,
                                          const ExpenseLedgerBook& book = ExpenseLedgerBook());

// Why a document cannot be removed: the system's message and its box.
struct ExpenseRefusal {
  QString caption;
  QString text;
  bool information = false;  // an information box, else a warning
};
void showRefusal(const ExpenseRefusal& refusal);

// Why a list row does not open in the entry window: a compaction summary, a
// photo-studio receipt's row, the row discounts of invoices, an invoice's or
// a construction project's row. The archive marker row opens the archive
// window instead.
std::optional<ExpenseRefusal> expenseOpenRefusal(const ExpenseRecord& row);

// A row of a person's statement, as the statement shows it: its description
// and credit cells. A delete asked from a statement names the document by
// them in the day book.
struct ExpenseStatementCells {
  QString description;
  QString credit;
};

// Removes the document inside the caller's transaction: the expense row (its
// deleted-records line first), the cash box, the own cheques and transfers
// with their banks or the cash box, the spent cheques given back, the
// vouchers, the on-account rows with the persons' balances, and a reversing
// day-book row for each, with `amal` ("حذف", or "تغییر" for the first half of
// a change) at `dateTime`, naming the document by its type and description,
// or by `statementRow` when the delete comes from a person's statement; the
// parts go back through reverseSettlementParts
// (banking/settlement_postings.h). A refusal (photo-studio or invoice row,
// compaction summary, row discounts, archived document or parts, a cheque that
// moved on, a document of older versions without parts) gives its message and
// writes nothing. The fiscal-year guard (the stored date-time, asked of the
// caller's transaction `tx`, which checked `dateTime` as a removal's), the
// one-row checks of the writers and database errors raise to the caller,
// which rolls back.
std::optional<ExpenseRefusal> removeStoredExpense(const PostingContext& ctx, BooksTransaction& tx, qint64 code,
                                                  const QString& amal, const PostingMoment& dateTime,
                                                  const ExpenseLedgerBook& book = ExpenseLedgerBook(),
                                                  const std::optional<ExpenseStatementCells>& statementRow = std::nullopt);

struct ExpenseDeleteResult {
  bool asked = false;  // false: refused before the question, or No
  int deleted = 0;
  int refused = 0;  // refused or failed
  bool cancelled = false;
};
// The list's delete over the chosen rows, in list order: the right to change
// and delete, a selection, one question (No by default); then each row in a
// transaction of its own at the moment of the delete. A refusal or failure is
// shown once its transaction has ended and the rest go on. `step` runs after
// each row with the count done and stops the command by giving false. Ends
// with the success message when every row went, else the counts when some
// did; announces the change.
ExpenseDeleteResult deleteExpenseRows(const PostingContext& ctx, const QList<ExpenseRecord>& rows,
                                      const std::function<bool(int)>& step = {});
