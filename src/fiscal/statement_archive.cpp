#include "fiscal/statement_archive.h"

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "fiscal/exclusive_access.h"
#include "fiscal/row_archive_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "persons/statement_filter.h"

// The key of the person statement's archive's transaction (books/fiscal_year.h); its definition is
// seen here alone.
class StatementArchiveKey {
 public:
  static ExclusiveKey make() { return ExclusiveKey(); }
};

namespace {

// Rows of construction deals are archived with their project.
bool isConstructionDealRow(const QString& kind) {
  static const QStringList kinds = {QStringLiteral("i"), QStringLiteral("p"), QStringLiteral("q"),
                                    QStringLiteral("r")};
  return kinds.contains(kind);
}

// Moves one row (its copies, should the key repeat) into the archive; gives
// the amount moved.
double moveLedgerRowToArchive(ExclusiveTransaction& tx, const StatementBook& book, const StatementRow& shown) {
  Database& db = tx.database();
  const QList<Condition> key = {eq(QStringLiteral("kind"), shown.kind), eq(QStringLiteral("fchcode"), shown.fchcode),
                                eq(QStringLiteral("esmcode"), book.person)};
  QVariantList values;
  const QString where = whereClause(db, key, values);
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + ledgerSelectColumns() + QStringLiteral(" FROM ") +
                             checkedIdentifier(book.ledgerTable) + where + db.dialect().forUpdate(),
                         values);
  QList<StatementRow> stored;
  while (q.next()) stored << readStatementRow(q);
  q.finish();
  // Gone since the list was read: another computer deleted or archived it.
  if (stored.isEmpty()) throw AppError(deletedFirstText());
  double moved = 0;
  for (const StatementRow& r : stored) {
    LedgerRow row;
    row.fchcode = r.fchcode;
    row.kind = r.kind;
    row.esmcode = r.esmcode;
    row.sharh = r.sharh;
    row.amount = r.amount;
    row.pid = r.pid;
    row.pk = r.pk;
    row.st = r.st;
    insertLedgerRow(db, book.archiveTable(), tx.storedMoment(r.tarikh, StatementArchiveKey::make()), row);
    moved += r.amount;
  }
  tx.writer().remove(book.ledgerTable, key, true);
  return moved;
}

}  // namespace

bool archiveStatementRows(const PostingContext& ctx, const StatementBook& book, const QList<StatementRow>& rows,
                          bool isClient, const QString& windowCaption, const std::function<bool(int)>& step) {
  const QString caption = rowarchivetext::caption();
  // The database is held alone for the whole of the work.
  const std::unique_ptr<ExclusiveAccess> alone = confirmExclusiveAccessOrSay(ctx.db, isClient, caption);
  if (!alone) return false;
  if (rows.isEmpty()) {
    warn(caption, rowarchivetext::noRowSelected(), {.fontSize = 12});
    return false;
  }
  for (const StatementRow& r : rows)
    if (r.kind == words::entryArchiveBalance()) {
      warn(caption, rowarchivetext::summaryRowRefused());
      return false;
    }
  if (!ask(caption, rowarchivetext::question(), DefaultAnswer::No, {.fontSize = 12})) return false;

  // Construction rows stay; the user is told before the database is taken,
  // never while the transaction holds it.
  QList<StatementRow> moving;
  for (const StatementRow& r : rows)
    if (!isConstructionDealRow(r.kind)) moving << r;
  if (moving.size() < rows.size()) inform(windowCaption, rowarchivetext::constructionRowSkipped(), {.fontSize = 8});
  if (moving.isEmpty()) return false;

  const QString table = book.ledgerTable;
  try {
    ExclusiveTransaction tx(*alone, StatementArchiveKey::make());
    double total = 0;
    int done = 0;
    for (const StatementRow& r : moving) {
      total += moveLedgerRowToArchive(tx, book, r);
      // A cancel keeps the rows done so far: their total still goes into the summary row.
      if (step && !step(++done)) break;
    }
    const QList<Condition> summary = {eq(QStringLiteral("esmcode"), book.person),
                                      eq(QStringLiteral("kind"), words::entryArchiveBalance())};
    QVariantList values;
    const QString where = whereClause(ctx.db, summary, values);
    const bool hasSummary =
        ctx.db.scalar(QStringLiteral("SELECT count(*) FROM ") + checkedIdentifier(table) + where, values).toInt() > 0;
    if (hasSummary) {
      tx.writer().addToRow(table, {{QStringLiteral("mondehf"), total}}, summary,
                           {.subject = book.person, .noRow = NoRow::ChangedOrDeleted});
    } else {
      LedgerRow row;
      row.fchcode = nextAshkhasKey(ctx.db).toLongLong();
      row.kind = words::entryArchiveBalance();
      row.esmcode = book.person;
      row.sharh = rowarchivetext::summaryDescription() + ctx.nowDateTime();
      row.amount = total;
      row.pid = -1;
      row.pk = words::sourceDocument();
      row.st = words::dateMask();
      insertLedgerRow(ctx.db, table, tx.storedMoment(words::dateMask(), StatementArchiveKey::make()), row);
    }
    tx.commit();
  } catch (const std::exception& e) {
    failWith(rowarchivetext::errorCaption(), rowarchivetext::notSaved() + QLatin1Char('\r'), e,
         {.fontSize = 9});
    return false;
  }
  ChangeNotifier::announce({{table, book.archiveTable()}, false});
  return true;
}
