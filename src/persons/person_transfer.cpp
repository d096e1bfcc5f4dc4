/*
 * Moves an amount between two persons of one book by writing two ledger rows with opposite signs
 * under one shared key, each with its own balance update and journal line. savePersonTransfer runs
 * the checks, then works inside one BooksTransaction; a change deletes the old pair and posts a
 * new one under a fresh key. openPersonTransfer goes the other way and rebuilds the entry from a
 * stored row, so it depends on the description formats that posting writes. A pair with fewer than
 * two live rows can be neither changed nor deleted.
 */
#include "persons/person_transfer.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"

namespace {

// One row of a stored pair, copied out so that its text and amount are still at hand after the row
// is removed.
struct TransferSide {
  QString esmcode;
  QString sharh;
  double amount = 0;
};

// The live rows of the pair, in a stable order.
QList<TransferSide> livePair(Database& db, const StatementBook& book, qint64 key) {
  QList<TransferSide> sides;
  // The dialect's forUpdate() clause ends the statement, so call this inside the transaction that
  // goes on to delete the rows; a row lock lasts no longer than that. The table name cannot be a
  // bound parameter, hence checkedIdentifier.
  QSqlQuery q = db.query(QStringLiteral("SELECT esmcode, sharh, mondehf FROM ") + checkedIdentifier(book.ledgerTable) +
                             QStringLiteral(" WHERE fchcode = ? AND kind = 's' ORDER BY esmcode, mondehf") +
                             db.dialect().forUpdate(),
                         {key});
  while (q.next()) sides << TransferSide{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()};
  return sides;
}

// The first party's description.
QString firstSharh(const QString& other, const QString& sharh) {
  // openPersonTransfer strips exactly this prefix to recover the typed text, so the two must
  // change together.
  return persontext::toAccount() + other + QLatin1Char('-') + sharh;
}

// The other party's description: the text as typed, naming the first party
// unless it already does.
QString otherSharh(const QString& person, const QString& sharh) {
  if (sharh.contains(persontext::toAccount() + person)) return sharh;
  return sharh + persontext::toAccountTail() + person;
}

// Posting and deletion both write through here. The amount keeps its sign, and the row gets the
// no-direction word.
void journalTransfer(const PostingContext& ctx, const PostingMoment& dateTime, const QString& amal, const QString& text,
             double amount, const QString& book) {
  insertCashRow(ctx.db, dateTime, {amal, text, amount, book, words::noDirection(), ctx.user, QString()});
}

// No other party, or the first party himself: nothing would move.
TransferSave refuseWithoutParty(const PersonTransfer& t, const QString& caption) {
  // Saved is returned below to mean "no objection"; nothing has been written at that point.
  const QString other = t.other.trimmed();
  if (other.isEmpty()) {
    warn(caption, persontext::noName());
    return TransferSave::NoParty;
  }
  if (!t.book.person.isEmpty() && other == t.book.person) {
    warn(caption, persontext::transferToSelf());
    return TransferSave::NoParty;
  }
  return TransferSave::Saved;
}

// The fiscal-year guard on the date shown and the question on a zero or
// negative amount.
TransferSave guardAndAmount(Database& db, const PersonTransfer& t, const QString& caption) {
  // The order decides which message the user meets first: closed year, then amount, then party.
  // The guard reports by throwing, which becomes a warning and NotSaved here.
  try {
    FiscalYearGuard::canInsert_Edit(db, t.tarikh);
  } catch (const AppError& error) {
    warn(caption, error.text());
    return TransferSave::NotSaved;
  }
  if (!confirmAmount(shortestDecimal(t.amount), caption)) return TransferSave::AmountDeclined;
  return refuseWithoutParty(t, caption);
}

}  // namespace

// Writes both sides and returns their shared key. It opens no transaction, so the caller must hold
// one, or a failure halfway would leave one side posted. dateTime stamps the balances, the journal
// and st; ledgerDate goes to the ledger rows and may be older when a pair is replaced.
qint64 postPersonTransfer(const PostingContext& ctx, const PersonTransfer& t, const QString& amal,
                          const PostingMoment& dateTime, const PostingMoment& ledgerDate) {
  Database& db = ctx.db;
  const qint64 key = nextAshkhasKey(db).toLongLong();
  const QString& person = t.book.person;
  const double a = t.signedAmount();
  const QString master = t.book.masterTable();

  // One row object serves both inserts: the fields set here are common to the pair, and only
  // esmcode, sharh and amount are replaced for the second side.
  LedgerRow row;
  row.fchcode = key;
  row.kind = QStringLiteral("s");
  row.pid = t.book.projectId;
  row.pk = t.book.pk;
  row.st = dateTime.date();

  const QString pSharh = firstSharh(t.other, t.sharh);
  row.esmcode = person;
  row.sharh = pSharh;
  row.amount = a;
  insertLedgerRow(db, t.book.ledgerTable, ledgerDate, row);
  updateBalance(db, master, person, a, dateTime);
  journalTransfer(ctx, dateTime, amal, pSharh + QLatin1Char('-') + person, a, t.book.bookWord);

  const QString qSharh = otherSharh(person, t.sharh);
  row.esmcode = t.other;
  row.sharh = qSharh;
  // The exact negative keeps the pair at zero in sum: with a = 500, person gets 500 and the other
  // party -500.
  row.amount = -a;
  insertLedgerRow(db, t.book.ledgerTable, ledgerDate, row);
  updateBalance(db, master, t.other, -a, dateTime);
  journalTransfer(ctx, dateTime, amal, qSharh + QLatin1Char('-') + t.other, -a, t.book.bookWord);
  return key;
}

// Takes back both balances, removes the pair and journals the reversal, within the caller's
// transaction. The description only serves the refusal messages.
void deletePersonTransfer(const PostingContext& ctx, const StatementBook& book, qint64 key,
                          const QString& description, const QString& amal, const PostingMoment& dateTime) {
  Session::instance().requireChangeDelete();
  Database& db = ctx.db;
  const QList<TransferSide> sides = livePair(db, book, key);
  // Exactly one live row is also refused as archived, without regard to the archive count, since
  // undoing a single side would unbalance the two persons.
  if (sides.size() < 2) {
    // A row in the archive: refused as archived. No row anywhere: another
    // user changed or deleted the pair since the statement was read.
    const bool archived = db.scalar(QStringLiteral("SELECT count(*) FROM ") + checkedIdentifier(book.archiveTable()) +
                                        QStringLiteral(" WHERE fchcode = ? AND kind = 's'"),
                                    {key})
                              .toLongLong() > 0;
    if (archived || !sides.isEmpty()) throw AppError(persontext::transferArchived() + description);
    throw ChangedByOthers(persontext::rowChangedOrDeleted(description));
  }
  // The sides come in esmcode order, so first need not be the party the transfer was entered for.
  // That does no harm, as each side is reversed by its own stored amount.
  const TransferSide& first = sides[0];
  const TransferSide& second = sides[1];
  logDeletedRecord(db, book.ledgerTable, QString::number(key), QStringLiteral("s"));
  // Negating the stored amounts cancels the posting: sides of 500 and -500 are updated by -500 and
  // 500.
  updateBalance(db, book.masterTable(), first.esmcode, -first.amount, dateTime);
  updateBalance(db, book.masterTable(), second.esmcode, -second.amount, dateTime);
  TableWriter::of(db).remove(
      book.ledgerTable, {eq(QStringLiteral("kind"), QStringLiteral("s")), eq(QStringLiteral("fchcode"), key)}, true);
  journalTransfer(ctx, dateTime, amal, second.sharh + QLatin1Char('-') + second.esmcode, -second.amount, book.bookWord);
  journalTransfer(ctx, dateTime, amal, first.sharh + QLatin1Char('-') + first.esmcode, -first.amount, book.bookWord);
}

// Builds the entry from whichever row was clicked: the person of the book becomes the first party,
// even if the transfer was first entered from the other side.
TransferToOpen openPersonTransfer(Database& db, const StatementBook& book, const StatementRow& row) {
  TransferToOpen open;
  PersonTransfer& t = open.transfer;
  t.book = book;
  // The sign moves into creditor and the amount stays positive: a row of -500 opens as creditor
  // with 500.
  t.creditor = row.amount < 0;
  t.amount = row.amount < 0 ? -row.amount : row.amount;
  t.tarikh = row.tarikh;
  t.changingKey = row.fchcode;
  t.changingSharh = row.sharh;
  t.sharh = row.sharh;
  const qint64 key = row.fchcode;
  const QString& person = book.person;
  const QString& sharh = row.sharh;

  // The pair, live and archived: the other party is the other row's person.
  QSqlQuery q = db.query(QStringLiteral("SELECT esmcode, 1 FROM ") + checkedIdentifier(book.ledgerTable) +
                             QStringLiteral(" WHERE fchcode = ? AND kind = 's' UNION ALL SELECT esmcode, 0 FROM ") +
                             checkedIdentifier(book.archiveTable()) + QStringLiteral(" WHERE fchcode = ? AND kind = 's'"),
                         {key, key});
  // The second column marks the source, 1 for the ledger and 0 for the archive, so the other party
  // is found even for an archived pair while only live rows are counted.
  int live = 0;
  while (q.next()) {
    if (q.value(1).toInt() == 1) ++live;
    if (q.value(0).toString() != person) t.other = q.value(0).toString();
  }
  open.viewOnly = live < 2;

  // The description as typed: the posting put the other party before it on
  // the first party's row and after it on the other's.
  const QString lead = persontext::toAccount() + t.other + QLatin1Char('-');
  const QString tail = persontext::toAccountTail() + t.other;
  // At most one of the two is stripped. If neither fits, as when otherSharh added no tail because
  // the text already named the party, the stored text stays as it is.
  if (!t.other.isEmpty() && sharh.startsWith(lead))
    t.sharh = sharh.mid(lead.size());
  else if (!t.other.isEmpty() && sharh.endsWith(tail))
    t.sharh = sharh.left(sharh.size() - tail.size());
  return open;
}

// Turns typed text into a person's name. Empty input gives an empty name, which is not a failure;
// nullopt means nobody matched, and only then is refusal written, if the caller passed one.
std::optional<QString> transferPartyName(Database& db, const StatementBook& book, const QString& typed,
                                         QString* refusal) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return QString();
  // Text made only of digits is looked up as a code and never as a name. latinDigits runs first
  // because toLongLong needs Latin digits.
  if (isDigits(text)) {
    const QVariant name = db.scalar(QStringLiteral("SELECT esm FROM ") + checkedIdentifier(book.masterTable()) +
                                        QStringLiteral(" WHERE code = ?"),
                                    {latinDigits(text).toLongLong()});
    if (name.isValid()) return name.toString();
    if (refusal) *refusal = persontext::noPersonWithCode(text);
    return std::nullopt;
  }
  if (db.scalar(QStringLiteral("SELECT code FROM ") + checkedIdentifier(book.masterTable()) +
                    QStringLiteral(" WHERE esm = ?"),
                {text})
          .isValid())
    return text;
  if (refusal) *refusal = persontext::noPersonWithName(text);
  return std::nullopt;
}

QStringList transferPartyNames(Database& db, const StatementBook& book) {
  QStringList names;
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT esm FROM ") + checkedIdentifier(book.masterTable()) +
                         QStringLiteral(" ORDER BY esm"));
  while (q.next()) names << q.value(0).toString();
  return names;
}

TransferSave savePersonTransfer(const PostingContext& ctx, const PersonTransfer& t, const QString& caption) {
  Database& db = ctx.db;
  // The checks may wait on the user, so they run before the transaction opens.
  const TransferSave checked = guardAndAmount(db, t, caption);
  if (checked != TransferSave::Saved) return checked;
  if (t.isChange() && !Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return TransferSave::NotSaved;
  }
  try {
    BooksTransaction tx(db);
    // Asked again inside, holding the year: a year switched meanwhile refuses
    // it. The rows carry the moment of the save; a change keeps the ledger
    // moment of the pair it replaces (the date shown).
    const PostingMoment shown = tx.check(t.tarikh);
    const PostingMoment dateTime = tx.check(ctx.nowDateTime());
    if (t.isChange()) {
      // Deletion comes first and shares the transaction with the new posting, so a pair changed by
      // someone else stops the save before anything new is written.
      deletePersonTransfer(ctx, t.book, t.changingKey, t.changingSharh, words::opChange(), dateTime);
      // With no date shown there is no earlier moment to keep, so the moment of the save is used.
      postPersonTransfer(ctx, t, words::opChange(), dateTime, t.tarikh.isEmpty() ? dateTime : shown);
    } else {
      postPersonTransfer(ctx, t, words::opAdd(), dateTime, dateTime);
    }
    tx.commit();
  } catch (const std::exception& error) {
    // A refusal (changed by another user, a closed year) under the entry's caption.
    if (!warnRefusal(caption, error))
      failWith(persontext::errorCaption(), persontext::saveFailed() + QLatin1Char('\r'), error);
    return TransferSave::NotSaved;
  }
  // Announced only after the commit, so listeners that reload find the new rows. The flag is true
  // for an added transfer and false for a change.
  ChangeNotifier::announce({{t.book.ledgerTable, t.book.masterTable(), QStringLiteral("sandoogh")}, !t.isChange()});
  return TransferSave::Saved;
}

// Runs the same checks as a save without writing anything; Saved here means the line passed.
TransferSave checkTransferLine(const PostingContext& ctx, const PersonTransfer& t, const QString& caption) {
  return guardAndAmount(ctx.db, t, caption);
}
