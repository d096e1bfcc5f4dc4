#include "persons/account_entry.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"

namespace {

QString otherLedger(const QString& table) {
  return table.compare(words::ledgerPersons(), Qt::CaseInsensitive) == 0 ? words::ledgerCapital()
                                                                         : words::ledgerPersons();
}

// The direction word of a person-side amount: "پرداختی" when the person owes more.
QString directionOf(double personAmount) { return personAmount < 0 ? words::received() : words::paid(); }

// The two day-book rows of a posting on a person: the money side in its own
// book with the direction word, and the person side, of opposite sign.
// The direction word is the entry's own, also on the rows that reverse it.
void journalPair(const PostingContext& ctx, const PostingMoment& at, const QString& amal, const QString& description,
                 double personAmount, const QString& moneyBook, const QString& direction, const QString& personBook) {
  insertCashRow(ctx.db, at, {amal, description, -personAmount, moneyBook, direction, ctx.user, QString()});
  insertCashRow(ctx.db, at, {amal, description, personAmount, personBook, words::noDirection(), ctx.user, QString()});
}

// The one row of the key and kind of another person than `person`.
std::optional<StatementRow> readOtherPersonRow(Database& db, const QString& table, qint64 fchcode, const QString& kind,
                                               const QString& person) {
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + ledgerSelectColumns() + QStringLiteral(" FROM ") +
                             checkedIdentifier(table) + QStringLiteral(" WHERE fchcode=? AND kind=? AND esmcode<>?"),
                         {fchcode, kind, person});
  if (!q.next()) return std::nullopt;
  const StatementRow r = readStatementRow(q);
  if (q.next()) return std::nullopt;
  return r;
}

// Takes back what one ledger row posted on its person and removes it.
// `log` false: the row's key and kind are logged already (the two sides
// of a capital-book person's opening balance share its ledger).
void reverseLedgerRow(const PostingContext& ctx, const QString& table, const QString& person,
                      const QString& personBook, const StatementRow& row, const QString& moneyBook,
                      const QString& amal, const PostingMoment& dateTime, bool log = true) {
  const QString description = row.sharh + QLatin1Char('-') + person;
  journalPair(ctx, dateTime, amal, description, -row.amount, moneyBook, directionOf(row.amount), personBook);
  updateBalance(ctx.db, QStringLiteral("m") + table, person, -row.amount, dateTime);
  if (log) logDeletedRecord(ctx.db, table, QString::number(row.fchcode), row.kind);
  TableWriter::of(ctx.db).remove(table,
                                 {eq(QStringLiteral("fchcode"), row.fchcode), eq(QStringLiteral("kind"), row.kind),
                                  eq(QStringLiteral("esmcode"), person)},
                                 true);
}

}  // namespace

QString entryKindLetter(EntryKind kind) {
  switch (kind) {
    case EntryKind::Cash: return words::entryCash();
    case EntryKind::NonCash: return words::entryNonCash();
    case EntryKind::Misc: return words::entryMisc();
  }
  return QString();
}

QString entryBookWord(EntryKind kind) {
  switch (kind) {
    case EntryKind::Cash: return words::bookCash();
    case EntryKind::NonCash: return words::bookNonCash();
    case EntryKind::Misc: return words::bookMisc();
  }
  return QString();
}

QString entryCaption(EntryKind kind) {
  switch (kind) {
    case EntryKind::Cash: return persontext::cashCaption();
    case EntryKind::NonCash: return persontext::nonCashCaption();
    case EntryKind::Misc: return persontext::miscCaption();
  }
  return QString();
}

QStringList accountEntryTables() {
  return {words::ledgerPersons(), words::ledgerCapital(), QStringLiteral("mashkhas"), QStringLiteral("mashkhas2"),
          QStringLiteral("sandoogh"), QStringLiteral("asandooghs")};
}

std::optional<EntryKind> entryKindOfLetter(const QString& letter) {
  for (EntryKind k : {EntryKind::Cash, EntryKind::NonCash, EntryKind::Misc})
    if (letter == entryKindLetter(k)) return k;
  return std::nullopt;
}

int entryMode(EntryKind kind, bool change) {
  const int base = kind == EntryKind::Cash ? 1 : (kind == EntryKind::NonCash ? 3 : 101);
  return change ? base - 1 + (kind == EntryKind::Misc ? 2 : 0) : base;
}

AccountEntry entryForChange(const StatementBook& book, const StatementRow& row) {
  AccountEntry e;
  e.kind = entryKindOfLetter(row.kind).value_or(EntryKind::Misc);
  e.book = book;
  e.book.projectId = row.pid;
  e.book.pk = row.pk;
  e.received = row.amount < 0;
  e.amount = row.amount < 0 ? -row.amount : row.amount;
  e.sharh = row.sharh;
  e.tarikh = row.tarikh;
  e.changing = row;
  return e;
}

bool isLiveLedgerRow(Database& db, const QString& table, qint64 fchcode, const QString& kind) {
  return db
      .scalar(QStringLiteral("SELECT count(*) FROM ") + checkedIdentifier(table) +
                  QStringLiteral(" WHERE fchcode=? AND kind=?"),
              {fchcode, kind})
      .toLongLong() > 0;
}

std::optional<StatementRow> readLedgerRow(Database& db, const QString& table, qint64 fchcode, const QString& kind,
                                          const QString& person) {
  QString sql = QStringLiteral("SELECT ") + ledgerSelectColumns() + QStringLiteral(" FROM ") +
                checkedIdentifier(table) + QStringLiteral(" WHERE fchcode=? AND kind=?");
  QVariantList values{fchcode, kind};
  if (!person.isNull()) {
    sql += QStringLiteral(" AND esmcode=?");
    values << person;
  }
  QSqlQuery q = db.query(sql, values);
  if (!q.next()) return std::nullopt;
  const StatementRow r = readStatementRow(q);
  if (q.next()) return std::nullopt;
  return r;
}

EntryToOpen openStatementEntry(Database& db, const StatementBook& book, const StatementRow& row) {
  EntryToOpen open{entryForChange(book, row), false};
  if (!isLiveLedgerRow(db, book.ledgerTable, row.fchcode, row.kind)) {
    warn(persontext::viewOrChangeCaption(), persontext::archivedEntryViewOnly());
    open.viewOnly = true;
  }
  return open;
}

PostedEntry postAccountEntry(const PostingContext& ctx, const AccountEntry& e, const QString& amal,
                             const PostingMoment& dateTime, const PostingMoment& ledgerAt) {
  Database& db = ctx.db;
  const QString nov = entryBookWord(e.kind);
  const double personAmount = e.personAmount();
  PostedEntry posted;
  posted.key = nextAshkhasKey(db).toLongLong();
  if (e.kind == EntryKind::Cash) addCashBalance(db, -personAmount);
  journalPair(ctx, dateTime, amal, e.sharh + QLatin1Char('-') + e.book.person, personAmount, nov,
              directionOf(personAmount), e.book.bookWord);
  updateBalance(db, e.book.masterTable(), e.book.person, personAmount, dateTime);
  // The ledger's description carries the money side's book, once.
  posted.sharh = e.sharh.contains(nov) ? e.sharh : e.sharh + QLatin1Char('-') + nov;
  LedgerRow row;
  row.fchcode = posted.key;
  row.kind = entryKindLetter(e.kind);
  row.esmcode = e.book.person;
  row.sharh = posted.sharh;
  row.amount = personAmount;
  row.pid = e.book.projectId;
  row.pk = e.book.pk;
  row.st = dateTime.date();
  insertLedgerRow(db, e.book.ledgerTable, ledgerAt, row);
  return posted;
}

void postOpeningBalanceMirror(const PostingContext& ctx, const OpeningBalanceMirror& m, qint64 key,
                              double personAmount, const QString& amal, const PostingMoment& dateTime,
                              const PostingMoment& ledgerAt) {
  const double amount = -personAmount;
  const QString person = m.row.esmcode;
  journalPair(ctx, dateTime, amal, m.row.sharh + QLatin1Char('-') + person, amount, words::bookMisc(),
              directionOf(amount), bookWordOf(m.ledgerTable));
  updateBalance(ctx.db, QStringLiteral("m") + m.ledgerTable, person, amount, dateTime);
  LedgerRow row;
  row.fchcode = key;
  row.kind = m.row.kind;
  row.esmcode = person;
  row.sharh = m.row.sharh;
  row.amount = amount;
  row.pid = m.row.pid;
  row.pk = m.row.pk;
  row.st = dateTime.date();
  insertLedgerRow(ctx.db, m.ledgerTable, ledgerAt, row);
}

std::optional<RowRefusal> deleteAccountEntry(const PostingContext& ctx, const StatementBook& book,
                                             const StatementRow& shown, const QString& amal,
                                             const PostingMoment& dateTime,
                                             std::optional<OpeningBalanceMirror>* mirror) {
  Session::instance().requireChangeDelete();
  const std::optional<EntryKind> kind = entryKindOfLetter(shown.kind);
  if (!kind) throw AppError(QStringLiteral("not an account entry: ") + shown.kind);
  Database& db = ctx.db;
  const std::optional<StatementRow> row =
      readLedgerRow(db, book.ledgerTable, shown.fchcode, shown.kind, book.person);
  if (!row) {
    // Gone from the live ledger since the statement was read: archived, or
    // changed or deleted by another user. Nothing is written.
    const bool archived = isLiveLedgerRow(db, book.archiveTable(), shown.fchcode, shown.kind);
    if (amal == words::opDelete())
      return RowRefusal{persontext::deleteCaption(), archived ? persontext::archivedRowNotDeleted(shown.sharh)
                                                              : persontext::rowChangedOrDeleted(shown.sharh)};
    throw ChangedByOthers(archived ? persontext::archivedRowNotChanged(shown.sharh)
                                   : persontext::rowChangedOrDeleted(shown.sharh));
  }
  // The cash an entry brought in goes out again, and the other way round.
  if (*kind == EntryKind::Cash) addCashBalance(db, row->amount);
  reverseLedgerRow(ctx, book.ledgerTable, book.person, book.bookWord, *row, entryBookWord(*kind), amal, dateTime);

  if (*kind == EntryKind::Misc) {
    // The other side of an opening balance: the same key in the other book,
    // or, for a person of the capital book, the capital account's row in
    // the same book (and the other way round).
    QString other = otherLedger(book.ledgerTable);
    std::optional<StatementRow> side = readLedgerRow(db, other, row->fchcode, row->kind);
    if (!side) {
      side = readOtherPersonRow(db, book.ledgerTable, row->fchcode, row->kind, book.person);
      other = book.ledgerTable;
    }
    if (side) {
      reverseLedgerRow(ctx, other, side->esmcode, bookWordOf(other), *side, words::bookMisc(), amal, dateTime,
                       other != book.ledgerTable);
      if (mirror) *mirror = OpeningBalanceMirror{other, *side};
    }
  }
  return std::nullopt;
}

EntrySave saveAccountEntry(const PostingContext& ctx, const AccountEntry& e, const QString& caption) {
  Database& db = ctx.db;
  try {
    FiscalYearGuard::canInsert_Edit(db, e.tarikh);
  } catch (const AppError& error) {
    warn(caption, error.text());
    return EntrySave::NotSaved;
  }
  if (!confirmAmount(shortestDecimal(e.amount), caption)) return EntrySave::AmountDeclined;
  if (e.isChange()) {
    try {
      Session::instance().requireChangeDelete();
    } catch (const AppError& refusal) {
      inform(caption, refusal.text());
      return EntrySave::NotSaved;
    }
  }
  try {
    BooksTransaction tx(db);
    // Asked again inside, holding the year: a year switched meanwhile refuses
    // it. The rows carry the moment of the save; a change keeps the ledger
    // moment of the row it replaces, asked as well.
    tx.check(e.tarikh);
    const PostingMoment dateTime = tx.check(ctx.nowDateTime());
    if (e.isChange()) {
      const PostingMoment ledgerAt = tx.check(e.changing->tarikh);
      std::optional<OpeningBalanceMirror> mirror;
      deleteAccountEntry(ctx, e.book, *e.changing, words::opChange(), dateTime, &mirror);
      const PostedEntry posted = postAccountEntry(ctx, e, words::opChange(), dateTime, ledgerAt);
      if (mirror)
        postOpeningBalanceMirror(ctx, *mirror, posted.key, e.personAmount(), words::opChange(), dateTime,
                                 tx.check(mirror->row.tarikh));
    } else {
      if (ctx.alongside) ctx.alongside(db);
      postAccountEntry(ctx, e, words::opAdd(), dateTime, dateTime);
    }
    tx.commit();
  } catch (const std::exception& error) {
    // Shown once the transaction no longer holds the database.
    // A refusal (changed by another user, a closed year) under the entry's caption.
    if (!warnRefusal(caption, error))
      failWith(persontext::errorCaption(), persontext::saveFailed() + QLatin1Char('\r'), error);
    return EntrySave::NotSaved;
  }
  ChangeNotifier::announce({accountEntryTables(), !e.isChange()});
  return EntrySave::Saved;
}
