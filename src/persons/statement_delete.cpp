#include "persons/statement_delete.h"

#include <QHash>

#include "foundation/database.h"
#include "foundation/fiscal_year.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/stored_words.h"
#include "persons/statement_filter.h"
#include "persons/statement_texts.h"
#include "shell/session.h"

namespace {

StatementRowDeleter refuseWith(const std::function<QString(const StatementRow&)>& text) {
  return [text](const PostingContext&, const StatementBook&, const StatementRow& row,
                const QString&) -> std::optional<RowRefusal> {
    return RowRefusal{stmttext::deleteCaption(), text(row)};
  };
}

QHash<QString, StatementRowDeleter> builtInDeleters() {
  QHash<QString, StatementRowDeleter> map;
  const StatementRowDeleter entry = [](const PostingContext& ctx, const StatementBook& book, const StatementRow& row,
                                       const QString& dateTime) {
    return deleteAccountEntry(ctx, book, row, words::opDelete(), dateTime);
  };
  for (EntryKind k : {EntryKind::Cash, EntryKind::NonCash, EntryKind::Misc}) map.insert(entryKindLetter(k), entry);
  // Rows of an invoice go with the invoice.
  const StatementRowDeleter invoicePart = refuseWith(
      [](const StatementRow& row) { return stmttext::deleteThroughInvoice() + QLatin1Char('\r') + row.sharh; });
  map.insert(QStringLiteral("*"), invoicePart);
  map.insert(QStringLiteral("d"), invoicePart);
  map.insert(archiveSummaryKind(), refuseWith([](const StatementRow&) { return stmttext::archiveSummaryNotDeleted(); }));
  return map;
}

QHash<QString, StatementRowDeleter>& deleters() {
  static QHash<QString, StatementRowDeleter> map = builtInDeleters();
  return map;
}

}  // namespace

void registerStatementDeleter(const QString& kind, StatementRowDeleter deleter) {
  deleters().insert(kind, std::move(deleter));
}

StatementRowDeleter statementDeleter(const QString& kind) { return deleters().value(kind.left(1)); }

StatementDeleteResult deleteStatementRows(const PostingContext& ctx, const StatementBook& book,
                                          const QList<StatementRow>& rows, const QString& caption,
                                          const std::function<bool(int)>& step) {
  StatementDeleteResult result;
  try {
    Session::instance().requireChangeDelete();
  } catch (const AppError& refusal) {
    showMsgBox(QLatin1Char('i'), caption, refusal.text(), 9);
    return result;
  }
  const QString del = stmttext::deleteCaption();
  if (rows.isEmpty()) {
    showMsgBox(QLatin1Char('w'), del, stmttext::noRowSelected(), 12);
    return result;
  }
  if (showMsgBox(QLatin1Char('w'), del, stmttext::deleteQuestion(), 12, MB_YESNO, 0, 0, true) != MR_YES) return result;
  result.asked = true;

  Database& db = ctx.db;
  const QString dateTime = ctx.nowDateTime();
  int done = 0;
  for (const StatementRow& row : rows) {
    const StatementRowDeleter deleter = statementDeleter(row.kind);
    std::optional<RowRefusal> refusal;
    bool deleted = false;
    if (deleter) {
      try {
        Transaction tx(db);
        TNY_Lib::canDelete(db, row.tarikh);
        refusal = deleter(ctx, book, row, dateTime);
        tx.commit();
        deleted = !refusal;
      } catch (const std::exception& e) {
        showMsgBox(QLatin1Char('e'), stmttext::errorCaption(),
                   stmttext::processError() + QLatin1Char('\r') + userErrorText(e), 9);
      }
    }
    // Shown once the row's transaction no longer holds the database.
    if (refusal) showMsgBox(QLatin1Char('w'), refusal->caption, refusal->text, 10);
    if (deleted)
      ++result.deleted;
    else
      ++result.kept;
    ++done;
    if (step && !step(done)) {
      result.cancelled = true;
      break;
    }
  }
  showMsgBox(QLatin1Char('i'), del, stmttext::deleteCounts(result.deleted, result.kept));
  RefreshFlags flags;
  flags.cheques = true;
  flags.expenses = true;
  flags.personsList = true;
  flags.personStatement = true;
  flags.dayBook = true;
  flags.banks = true;
  refreshOpenLists(flags);
  return result;
}
