/*
 * Deletes chosen statement rows, each through a routine found by the first character of its ledger
 * kind. The routines sit in a map that starts with the built-in ones and takes further ones from
 * registerStatementDeleter(). deleteStatementRows() checks the right, the selection and the user's
 * answer, then gives each row its own transaction, so a row that fails leaves earlier deletions in
 * place. The kinds deleted on the way decide which tables are announced as changed at the end.
 */
#include "persons/statement_delete.h"

#include <QHash>

#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "persons/person_texts.h"
#include "persons/person_transfer.h"
#include "persons/statement_filter.h"
#include "persons/statement_lines.h"
#include "persons/statement_windows.h"

namespace {

// Makes a routine that writes nothing and only gives a reason, so the row counts as kept. The text
// is made per row and can quote it.
StatementRowDeleter refuseWith(const std::function<QString(const StatementRow&)>& text) {
  return [text](const PostingContext&, BooksTransaction&, const StatementBook&, const StatementRow& row,
                const PostingMoment&) -> std::optional<RowRefusal> {
    return RowRefusal{persontext::deleteCaption(), text(row)};
  };
}

// Keys have to be single characters, because statementDeleter() looks up only the first character
// of a kind.
QHash<QString, StatementRowDeleter> builtInDeleters() {
  QHash<QString, StatementRowDeleter> map;
  const StatementRowDeleter entry = [](const PostingContext& ctx, BooksTransaction&, const StatementBook& book,
                                       const StatementRow& row, const PostingMoment& at) {
    return deleteAccountEntry(ctx, book, row, words::opDelete(), at);
  };
  for (EntryKind k : {EntryKind::Cash, EntryKind::NonCash, EntryKind::Misc}) map.insert(entryKindLetter(k), entry);
  // A posting between two persons goes with both its rows.
  map.insert(QStringLiteral("s"), [](const PostingContext& ctx, BooksTransaction&, const StatementBook& book,
                                     const StatementRow& row, const PostingMoment& at) -> std::optional<RowRefusal> {
    // This path has no refusal to give: a normal return counts as deleted, and only an exception
    // keeps the row.
    deletePersonTransfer(ctx, book, row.fchcode, row.sharh, words::opDelete(), at);
    return std::nullopt;
  });
  map.insert(words::entryDescription(),
             [](const PostingContext& ctx, BooksTransaction&, const StatementBook& book, const StatementRow& row,
                const PostingMoment&) { return deleteDescriptionLine(ctx, book, row); });
  // Rows of an invoice go with the invoice.
  const StatementRowDeleter invoicePart = refuseWith(
      [](const StatementRow& row) { return persontext::deleteThroughInvoice() + QLatin1Char('\r') + row.sharh; });
  // Both kinds share one refusal, which adds the row's description so the user can tell which row
  // it concerns.
  map.insert(QStringLiteral("*"), invoicePart);
  map.insert(words::entryMarketerWage(), invoicePart);
  map.insert(archiveSummaryKind(), refuseWith([](const StatementRow&) { return persontext::archiveSummaryNotDeleted(); }));
  return map;
}

// Built on first use, so a registration that runs during static initialization still finds the
// built-in entries in place.
QHash<QString, StatementRowDeleter>& deleters() {
  static QHash<QString, StatementRowDeleter> map = builtInDeleters();
  return map;
}

QHash<QString, QStringList>& deleterTables() {
  static QHash<QString, QStringList> map;
  return map;
}

}  // namespace

// Replaces both the routine and its table list: registering a kind again without tables drops the
// list given before.
void registerStatementDeleter(const QString& kind, StatementRowDeleter deleter, const QStringList& tables) {
  deleters().insert(kind, std::move(deleter));
  deleterTables().insert(kind, tables);
}

// An unknown kind gives an empty std::function, which callers must test before calling.
StatementRowDeleter statementDeleter(const QString& kind) { return deleters().value(kind.left(1)); }

// The base tables are in the result even with no kinds given; tables of the kinds are added once
// each, however many kinds share them.
QStringList statementDeleteTables(const QStringList& kinds) {
  QStringList tables = accountEntryTables();
  tables << QStringLiteral("WDeletedRecords");
  for (const QString& kind : kinds)
    for (const QString& t : deleterTables().value(kind.left(1)))
      if (!tables.contains(t)) tables << t;
  return tables;
}

StatementDeleteResult deleteStatementRows(const PostingContext& ctx, const StatementBook& book,
                                          const QList<StatementRow>& rows, const QString& caption,
                                          const std::function<bool(int)>& step) {
  StatementDeleteResult result;
  try {
    Session::instance().requireChangeDelete();
  } catch (const AppError& refusal) {
    inform(caption, refusal.text(), {.fontSize = 9});
    return result;
  }
  const QString del = persontext::deleteCaption();
  if (rows.isEmpty()) {
    warn(del, persontext::noRowSelected(), {.fontSize = 12});
    return result;
  }
  // The default answer is No, and asked turns true only after a Yes, so a caller can tell a
  // declined command from one that ran and deleted nothing.
  if (!confirm(del, persontext::deleteQuestion(), DefaultAnswer::No, {.fontSize = 12})) return result;
  result.asked = true;

  Database& db = ctx.db;
  // Taken once before the loop, so all reversals of one command carry the same moment.
  const QString dateTime = ctx.nowDateTime();
  int done = 0;
  QStringList deletedKinds;
  for (const StatementRow& row : rows) {
    const StatementRowDeleter deleter = statementDeleter(row.kind);
    std::optional<RowRefusal> refusal;
    bool deleted = false;
    if (deleter) {
      try {
        // The transaction lives inside the try block and ends before any message opens, so the
        // database is not held while the user reads.
        BooksTransaction tx(db);
        // The row's own moment, and the moment the rows that reverse it carry.
        tx.checkRemoval(row.tarikh);
        refusal = deleter(ctx, tx, book, row, tx.checkRemoval(dateTime));
        // Also runs after a refusal, which by the routine's contract has written nothing.
        tx.commit();
        // Set after the commit, so a commit that throws leaves the row counted as kept.
        deleted = !refusal;
      } catch (const std::exception& e) {
        // Another user changed or deleted the row first: a refusal, the
        // books as they were.
        if (isChangedByOthers(e))
          refusal = RowRefusal{persontext::deleteCaption(), changedByOthersText(e)};
        else
          failWith(persontext::errorCaption(), persontext::processError() + QLatin1Char('\r'), e, {.fontSize = 9});
      }
    }
    // Shown once the row's transaction no longer holds the database.
    if (refusal) {
      const QString shownCaption = refusal->caption.isEmpty() ? caption : refusal->caption;
      if (refusal->information)
        inform(shownCaption, refusal->text, {.fontSize = 9});
      else
        warn(shownCaption, refusal->text);
    }
    const QString kind = row.kind.left(1);
    // The upload reads the books as they are after the commit.
    if (deleted && kind == words::entryInvoice()) WindowRegistry::open(kLedgerDataUpload);
    // Only kinds with a committed deletion are collected, so refused rows add no tables to the
    // announcement.
    if (deleted && !deletedKinds.contains(kind)) deletedKinds << kind;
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
  // Shown after a cancel too. With five rows, a stop after the third and one refusal, it reports 2
  // deleted and 1 kept; the two rows not reached are in neither count.
  inform(del, persontext::deleteCounts(result.deleted, result.kept));
  // One announcement after all commits, so the open lists reload once for the whole command.
  if (result.deleted > 0) ChangeNotifier::announce({statementDeleteTables(deletedKinds), false});
  return result;
}
