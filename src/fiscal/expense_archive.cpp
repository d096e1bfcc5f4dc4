/*
 * Moves the chosen expenses from hazineh to bhazineh in one transaction, under an exclusive hold
 * taken before anything else is checked. Each row is read again by its code, inserted into the
 * archive table and removed from the live one. A row with code 0 is then added to hazineh if there
 * is none, and the change is announced only after the commit.
 */
#include "fiscal/expense_archive.h"

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/postings.h"
#include "expenses/expense_texts.h"
#include "fiscal/exclusive_access.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"

// The key of the expense archive's transaction (books/fiscal_year.h); its definition is
// seen here alone.
class ExpenseArchiveKey {
 public:
  static ExclusiveKey make() { return ExclusiveKey(); }
};

bool archiveExpenseRows(const PostingContext& ctx, const QList<ExpenseRecord>& rows, bool isClient,
                        const std::function<bool(int)>& step) {
  const QString caption = exptext::archiveWord();
  // The database is held alone for the whole of the work.
  const std::unique_ptr<ExclusiveAccess> alone = confirmExclusiveAccessOrSay(ctx.db, isClient, caption);
  if (!alone) return false;
  if (rows.isEmpty()) {
    warn(caption, exptext::noRowSelected());
    return false;
  }
  // One marker among the rows refuses the whole selection, before the transaction begins.
  for (const ExpenseRecord& r : rows)
    if (r.isMarker()) {
      warn(caption, exptext::archiveMarkerRefused() + QString::number(r.number) + QLatin1Char(')'));
      return false;
    }
  if (!confirm(caption, exptext::archiveQuestion())) return false;

  try {
    // The hold is declared outside the try block, so it outlives tx; on a throw, tx is gone before
    // a handler shows its message.
    ExclusiveTransaction tx(*alone, ExpenseArchiveKey::make());
    int done = 0;
    for (const ExpenseRecord& r : rows) {
      // The row as it stands now: another user may have changed it.
      const auto stored = readExpense(ctx.db, r.code);
      // Thrown as RowChanged so that the handler below gives the retry text; one missing row stops
      // the whole batch.
      if (!stored) throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged);
      ExpenseRow row;
      row.code = stored->code;
      row.kind = stored->kind;
      row.fakcode = stored->fakcode;
      row.naghd = stored->naghd;
      row.mablagh = stored->mablagh;
      row.sharh = stored->sharh;
      row.gn = stored->gn;
      row.pardar = stored->pardar;
      insertExpenseRow(ctx.db, QStringLiteral("bhazineh"), tx.storedMoment(stored->tarikh, ExpenseArchiveKey::make()),
                       row);
      tx.writer().remove(QStringLiteral("hazineh"), {eq(QStringLiteral("code"), r.code)}, true);
      // The callback gets the running count, from 1 up to the number of rows. If it gives false at
      // 2 of 5, the function leaves without a message and before the commit, with two rows already
      // handled inside tx.
      if (step && !step(++done)) return false;
    }
    // Later archives find the code 0 row already there and add no second one.
    if (ctx.db.scalar(QStringLiteral("SELECT count(*) FROM hazineh WHERE code = 0")).toInt() == 0) {
      ExpenseRow marker;
      marker.code = 0;
      marker.kind = exptext::archiveWord();
      marker.sharh = exptext::archiveWord();
      marker.pardar = exptext::archiveWord();
      // The archive's marker stands at the moment of the archive.
      insertExpenseRow(ctx.db, QStringLiteral("hazineh"), tx.storedMoment(ctx.nowDateTime(), ExpenseArchiveKey::make()),
                       marker);
    }
    tx.commit();
  } catch (const DbError& e) {
    switch (e.kind()) {
      case DbError::Kind::RowChanged: fail(caption, exptext::rowChangedRetry()); break;
      case DbError::Kind::Busy: fail(caption, exptext::rowLockedRetry()); break;
      default: fail(caption, exptext::processError() + e.text()); break;
    }
    return false;
  } catch (const std::exception& e) {
    failWith(caption, exptext::processError(), e);
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("hazineh"), QStringLiteral("bhazineh")}, false});
  inform(caption, exptext::archiveDone());
  return true;
}
