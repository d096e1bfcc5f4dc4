/*
 * Connects the statement's delete command to the expense store's removal. Registration ties one
 * handler to two entry words; when it is called, it passes the statement's ledger and row on to
 * the removal and translates a refusal back.
 */
#include "expenses/statement_expenses.h"

#include "books/stored_words.h"
#include "expenses/expense_store.h"
#include "persons/statement_delete.h"

namespace {

// It works within the transaction it is handed and does not commit, so the outcome of the whole
// delete stays with the caller.
std::optional<RowRefusal> deleteExpenseRow(const PostingContext& ctx, BooksTransaction& tx, const StatementBook& book,
                                           const StatementRow& row, const PostingMoment& dateTime) {
  ExpenseLedgerBook ledger;
  ledger.ledgerTable = book.ledgerTable;
  ledger.bookWord = book.bookWord;
  const std::optional<ExpenseRefusal> refusal =
      removeStoredExpense(ctx, tx, row.fchcode, words::opDelete(), dateTime, ledger,
                          ExpenseStatementCells{row.sharh, row.creditCell()});
  // nullopt means the row was removed; a value carries the reason it was not.
  if (!refusal) return std::nullopt;
  return RowRefusal{refusal->caption, refusal->text, refusal->information};
}

}  // namespace

void registerExpenseStatementDeletes() {
  const QStringList tables{QStringLiteral("hazineh"), QStringLiteral("checkk"), QStringLiteral("bank"),
                           QStringLiteral("bon")};
  registerStatementDeleter(words::entryExpense(), deleteExpenseRow, tables);
  registerStatementDeleter(words::entryExpenseFromMainWindow(), deleteExpenseRow, tables);
}
