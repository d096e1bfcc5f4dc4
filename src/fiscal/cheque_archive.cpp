#include "fiscal/cheque_archive.h"

#include "banking/cheque_writers.h"
#include "banking/cheques.h"
#include "books/fiscal_year.h"
#include "books/stored_words.h"
#include "fiscal/exclusive_access.h"
#include "fiscal/row_archive_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"

// The key of the cheque register's archive's transaction (books/fiscal_year.h); its definition is
// seen here alone.
class ChequeArchiveKey {
 public:
  static ExclusiveKey make() { return ExclusiveKey(); }
};

namespace {

// The placeholder row: it stands first in the register and opens the archive.
ChequeRow chequeArchivePlaceholderRow() {
  ChequeRow row;
  row.tarikh = words::dateMask();
  row.sharh = words::chequeArchivePlaceholder();
  row.status = words::chequeArchivePlaceholder();
  return row;
}

}  // namespace

bool isArchivableChequeStatus(const QString& status) {
  return status == words::chequePassed() || status == words::chequeCashPassed() || status == words::chequeSpent() ||
         status == words::chequeVoid() || status == words::chequeTransfer();
}

bool archiveChequeRows(const PostingContext& ctx, const QList<ChequeActionRow>& rows, bool isClient,
                       const QString& windowCaption, const std::function<bool(int)>& step) {
  const QString caption = rowarchivetext::caption();
  // The database is held alone for the whole of the work.
  const std::unique_ptr<ExclusiveAccess> alone = confirmExclusiveAccessOrSay(ctx.db, isClient, caption);
  if (!alone) return false;
  if (rows.isEmpty()) {
    warn(caption, rowarchivetext::noChequeSelected());
    return false;
  }
  // Every row is looked at before anything is written. The list keeps the
  // stored status ("h"), whatever the "all" tab shows for a transfer.
  for (const ChequeActionRow& r : rows) {
    const QString number = QString::number(r.number) + QLatin1Char(')');
    if (r.record.isPlaceholder()) {
      warn(caption, rowarchivetext::placeholderRefused() + number);
      return false;
    }
    if (!isArchivableChequeStatus(r.record.status)) {
      warn(caption, rowarchivetext::notFinishedRefused() + number);
      return false;
    }
  }
  if (!ask(caption, rowarchivetext::question(), DefaultAnswer::No)) return false;

  try {
    ExclusiveTransaction tx(*alone, ChequeArchiveKey::make());
    int done = 0;
    for (const ChequeActionRow& r : rows) {
      // The row as it stands now, moved with its stored values.
      const std::optional<ChequeRecord> stored = readCheque(ctx.db, QStringLiteral("checkk"), r.record.code);
      if (!stored || !isArchivableChequeStatus(stored->status))
        throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged);
      moveChequeToArchive(ctx.db, stored->code,
                          tx.storedMoment(stored->tarikhvoorod.left(10), ChequeArchiveKey::make()), *stored);
      // A cancel keeps the rows moved so far.
      if (step && !step(++done)) break;
    }
    if (ctx.db.scalar(QStringLiteral("SELECT count(*) FROM checkk WHERE code=?"), {qint64(-1)}).toInt() == 0)
      // The placeholder stands at the moment of the archive.
      insertChequeRowWithCode(ctx.db, QStringLiteral("checkk"), -1,
                              tx.storedMoment(ctx.nowDateTime(), ChequeArchiveKey::make()),
                              chequeArchivePlaceholderRow());
    tx.commit();
  } catch (const DbError& e) {
    switch (e.kind()) {
      case DbError::Kind::RowChanged: fail(windowCaption, rowarchivetext::changedRetry(), {.retry = true}); break;
      case DbError::Kind::Busy: fail(windowCaption, rowarchivetext::lockedRetry(), {.retry = true}); break;
      default: fail(windowCaption, rowarchivetext::processError() + e.text()); break;
    }
    return false;
  } catch (const std::exception& e) {
    failWith(windowCaption, rowarchivetext::processError(), e);
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("checkk"), QStringLiteral("bcheckk")}, false});
  inform(caption, rowarchivetext::done());
  return true;
}
