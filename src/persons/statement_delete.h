#pragma once
// The statement's delete command: the selected rows removed one by one, each
// with the reversal of every posting its entry made, in a transaction of its
// own, by the routine of its ledger kind. The routines of other subsystems'
// entries register themselves by kind letter.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "books/postings.h"
#include "persons/account_entry.h"
#include "persons/statement.h"

class BooksTransaction;

// Removes one row inside the row's transaction `tx` (amal "حذف"); the rows
// that reverse it carry `at`, the moment of the delete, which `tx` checked
// with the row's own; a further stored moment the routine takes away it asks
// of `tx`. A refusal writes nothing; an error rolls the row back.
using StatementRowDeleter =
    std::function<std::optional<RowRefusal>(const PostingContext& ctx, BooksTransaction& tx, const StatementBook& book,
                                            const StatementRow& row, const PostingMoment& at)>;

// The routine of a ledger kind letter and the tables it writes beyond the
// person's (announced after a delete of such a row); a later registration
// replaces an earlier one. The cash, non-cash, miscellaneous and description
// kinds are built in.
void registerStatementDeleter(const QString& kind, StatementRowDeleter deleter, const QStringList& tables = {});
// The routine of the kind, or none: such rows are left as they are.
StatementRowDeleter statementDeleter(const QString& kind);

// The tables the delete command announces as changed when it deleted rows of
// the kinds given: the person's books, the day book and the cash box, and
// what each kind's routine writes besides.
QStringList statementDeleteTables(const QStringList& kinds = {});

struct StatementDeleteResult {
  bool asked = false;  // false: refused before the question, or No
  int deleted = 0;
  int kept = 0;  // refused, failed, or of a kind nothing deletes
  bool cancelled = false;
};

// The delete command over the chosen rows, in list order: the right to change
// and delete, a selection, one question, then per row the fiscal-year guard
// on its date and its kind's routine. Each failure is shown and the rest go
// on; `step` runs after each row with the count done and stops the command by
// giving false. Ends with the counts of deleted and kept rows and the refresh
// of the open lists. After an invoice row's commit the ledger-data upload
// runs (outside the row's transaction). `caption` is the statement window's.
StatementDeleteResult deleteStatementRows(const PostingContext& ctx, const StatementBook& book,
                                          const QList<StatementRow>& rows, const QString& caption,
                                          const std::function<bool(int)>& step = {});
