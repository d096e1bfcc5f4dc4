#pragma once
// Deleting a stored invoice with the reversal of every posting its save made:
// the header and rows, the stock of each row, the day-book rows, the cash
// box, cheques and transfers with the bank balances, spent cheques put back,
// vouchers, the persons' accounts, the discount and row-discount expenses,
// the marketer's commission and the installments.

#include <QString>
#include <optional>

#include "books/postings.h"

class BooksTransaction;
class Database;

// Removes the invoice inside the caller's transaction; the list's delete and
// the save of a changed invoice call it. Refusals (archived header, rows,
// expenses, cheques or ledger rows; a compaction summary; a cheque that has
// moved on) show their message and give false before anything is written.
// The right to change and delete, the tax-state guard (`deleting`: its delete
// form, else the change form) and the fiscal-year guard (the stored date-time
// and `dateTime`, which the reversal's rows carry) raise AppError; so do
// the one-row checks of the writers and database errors, for the caller to
// roll back. `amal` ("حذف" or "تغییر") and `dateTime` go into every day-book
// row and balance date. The settlement's parts go back through
// reverseSettlementParts (banking/settlement_postings.h). From a person statement (`statementRow`, the row's
// description) the refusals end with the row's description in place of the
// invoice's name, and a marketer's wage row that was archived refuses too.
// `tx` is the caller's transaction, which checked `dateTime` as the moment of
// a removal and checks the stored one here.
bool removeStoredInvoice(const PostingContext& ctx, BooksTransaction& tx, qint64 fakcode, const QString& amal,
                         const PostingMoment& dateTime, bool deleting,
                         const std::optional<QString>& statementRow = std::nullopt);

// The refusal the removal would give (its message), found without writing;
// empty when the invoice may go. The right and the guards raise as in the
// removal. The save of a change and the list's delete ask it before their
// transaction, so that no message waits while the transaction is open.
QString storedInvoiceRefusal(Database& db, qint64 fakcode, bool deleting,
                             const std::optional<QString>& statementRow = std::nullopt);

enum class DeleteOutcome { Deleted, Refused, Failed };
// The invoice list's delete of one invoice: the right first, then one
// transaction of its own at the poster's date-time; a refusal or failure
// rolls back and shows the system's message with the error text (a guard's
// refusal counts as refused, a database error as failed). Announces the
// change after the commit.
DeleteOutcome deleteInvoice(const PostingContext& ctx, qint64 fakcode);
