/*
 * Posts, replaces and removes the ledger rows a person's statement writes by itself: description
 * lines that carry text but no money, and received cheques passed on to that person. The inner
 * functions work inside a transaction their caller holds and commits, and they report trouble by
 * throwing or by returning a RowRefusal. The outer ones, which add, change or hand over, open the
 * BooksTransaction, turn exceptions into messages and announce the touched tables once it has
 * ended. The moment of an inserted row comes from the transaction's check, so that check has to
 * run before the insert.
 */
#include "persons/statement_lines.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/schema/schema.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/input_clean.h"
#include "persons/person_texts.h"

namespace {

// Draws a new key on each call, so it belongs inside the transaction that inserts the row. No date
// is set here: insertLedgerRow receives the moment separately.
LedgerRow descriptionRow(Database& db, const StatementBook& book, const QString& text) {
  LedgerRow r;
  r.fchcode = nextAshkhasKey(db).toLongLong();
  r.kind = words::entryDescription();
  r.esmcode = book.person;
  r.sharh = text;
  r.amount = 0;
  r.pid = book.projectId;
  r.pk = book.pk;
  return r;
}

// An error of a write the statement runs itself, shown once its transaction
// has rolled back.
void showWriteError(const QString& caption, const std::exception& error) {
  failWith(caption, persontext::processError() + QLatin1Char('\r'), error, {.fontSize = 9});
}

// Serves both adding, with an empty default, and changing, with the current text. Room for the
// added word is kept in both cases, because the user may erase it from a text that already holds
// it.
InputBoxRequest descriptionRequest(const QString& caption, const QString& text) {
  InputBoxRequest request;
  request.caption = caption;
  request.prompt = persontext::descriptionPrompt();
  request.format = stext;
  request.defaultText = text;
  // Room in the ledger's description for the word the line adds.
  request.maxDigits = textColumnSize(QStringLiteral("ashkhas"), QStringLiteral("sharh")) -
                       columnLength(QLatin1Char('-') + persontext::descriptionWord());
  return request;
}

}  // namespace

// Keeps a changed line from collecting the word twice: "abc" becomes "abc-شرح", and that text
// comes back as it is when it passes through again. The word counts wherever it stands in the
// text, not just at the end.
QString descriptionLineText(const QString& typed) {
  const QString word = persontext::descriptionWord();
  return typed.contains(word) ? typed : typed + QLatin1Char('-') + word;
}

// Both dates are tested because either can become the posting moment: `tarikh` normally, `st` with
// `byDay`. A mask in one of them is enough to refuse the row in both views.
bool mayPlaceDescriptionBeside(const StatementRow& row) {
  return row.tarikh != words::dateMask() && row.st != words::dateMask();
}

qint64 postDescriptionLine(const PostingContext& ctx, BooksTransaction& tx, const StatementBook& book,
                           const StatementRow& beside, const QString& typed, bool byDay) {
  // The line stands at the moment of the row beside it, which its year must
  // still take, as a change of the line asks.
  const PostingMoment at = tx.check(byDay ? beside.st : beside.tarikh);
  // Built after the check, so a moment the year refuses draws no key.
  const LedgerRow r = descriptionRow(ctx.db, book, descriptionLineText(typed));
  insertLedgerRow(ctx.db, book.ledgerTable, at, r);
  return r.fchcode;
}

// The selection and the row are tested before the input box opens, and the transaction begins
// after it closes, so nothing stays locked while the user types.
std::optional<qint64> addDescriptionLine(const PostingContext& ctx, const StatementBook& book,
                                         const QList<StatementRow>& selected, bool byDay) {
  const QString caption = persontext::descriptionCaption();
  if (selected.isEmpty()) {
    warn(caption, persontext::noRowSelected());
    return std::nullopt;
  }
  if (selected.size() > 1) {
    warn(caption, persontext::descriptionMoreThanOne(), {.retry = true});
    return std::nullopt;
  }
  if (!mayPlaceDescriptionBeside(selected.first())) {
    inform(caption, persontext::descriptionNotBesideArchive());
    return std::nullopt;
  }
  const QString typed = inputBox(descriptionRequest(caption, QString()));
  // Leaves without a message. It also keeps out a line that would hold nothing but the added word.
  if (typed.isEmpty()) return std::nullopt;
  // Declared outside the try block so that the announcement and the return happen after the
  // transaction has ended, and listeners reload committed rows.
  qint64 key = 0;
  try {
    // The key and the row together, or neither.
    BooksTransaction tx(ctx.db);
    key = postDescriptionLine(ctx, tx, book, selected.first(), typed, byDay);
    tx.commit();
  } catch (const std::exception& e) {
    showWriteError(caption, e);
    return std::nullopt;
  }
  ChangeNotifier::announce({{book.ledgerTable}, false});
  return key;
}

// A change is a logged delete followed by an insert under a new key, so the `fchcode` the caller
// holds is stale afterwards. The row is read again here because `shown` may be older than the
// table; `shown` supplies just the key to look up and the text of the refusal.
std::optional<RowRefusal> replaceDescriptionLine(const PostingContext& ctx, BooksTransaction& tx,
                                                 const StatementBook& book, const StatementRow& shown,
                                                 const QString& typed) {
  Session::instance().requireChangeDelete();
  Database& db = ctx.db;
  const std::optional<StatementRow> row =
      readLedgerRow(db, book.ledgerTable, shown.fchcode, words::entryDescription(), book.person);
  if (!row)
    return RowRefusal{persontext::viewOrChangeCaption(), persontext::archivedDescriptionNotChanged(shown.sharh)};
  // The new line keeps the stored row's date instead of taking today's, so that date is the one
  // the year must accept.
  const PostingMoment at = tx.check(row->tarikh);
  logDeletedRecord(db, book.ledgerTable, QString::number(row->fchcode), row->kind);
  // The key alone does not identify a row: handOverCheque stores a cheque's code as `fchcode`,
  // which may equal a description's key. Kind and person keep the delete on the intended line.
  TableWriter::of(db).remove(book.ledgerTable,
                             {eq(QStringLiteral("fchcode"), row->fchcode), eq(QStringLiteral("kind"), row->kind),
                              eq(QStringLiteral("esmcode"), book.person)},
                             true);
  insertLedgerRow(db, book.ledgerTable, at, descriptionRow(db, book, descriptionLineText(typed)));
  return std::nullopt;
}

// The right and the year are asked here and again in replaceDescriptionLine, since either may
// change while the input box is open. False covers refusal, cancelling, failure and an unchanged
// text alike.
bool changeDescriptionLine(const PostingContext& ctx, const StatementBook& book, const StatementRow& row) {
  const QString caption = persontext::changeDescriptionCaption();
  Database& db = ctx.db;
  if (!isLiveLedgerRow(db, book.ledgerTable, row.fchcode, words::entryDescription())) {
    warn(persontext::viewOrChangeCaption(), persontext::archivedDescriptionNotChanged(row.sharh));
    return false;
  }
  // Refused before the question, so nobody types a text that cannot be kept.
  try {
    Session::instance().requireChangeDelete();
  } catch (const AppError& refusal) {
    inform(caption, refusal.text(), {.fontSize = 9});
    return false;
  }
  try {
    FiscalYearGuard::canInsert_Edit(db, row.tarikh);
  } catch (const AppError& refusal) {
    warn(caption, refusal.text());
    return false;
  }
  const QString typed = inputBox(descriptionRequest(caption, row.sharh));
  // An untouched text stops here, so it neither takes a new key nor leaves a deleted-records line.
  if (typed.isEmpty() || typed == row.sharh) return false;
  std::optional<RowRefusal> refusal;
  try {
    BooksTransaction tx(db);
    // A refusal is returned before anything is written, so the commit that follows it stores no
    // change. Its message waits until the transaction is closed.
    refusal = replaceDescriptionLine(ctx, tx, book, row, typed);
    tx.commit();
  } catch (const std::exception& e) {
    showWriteError(QString::number(row.fchcode), e);
    return false;
  }
  if (refusal) {
    warn(refusal->caption, refusal->text);
    return false;
  }
  ChangeNotifier::announce({{book.ledgerTable, QStringLiteral("WDeletedRecords")}, false});
  return true;
}

// The refusal comes before the first write. The transaction, the message and the announcement are
// left to the caller.
std::optional<RowRefusal> deleteDescriptionLine(const PostingContext& ctx, const StatementBook& book,
                                                const StatementRow& row) {
  Session::instance().requireChangeDelete();
  Database& db = ctx.db;
  if (!readLedgerRow(db, book.ledgerTable, row.fchcode, words::entryDescription(), book.person)) {
    // Archived, or changed or deleted by another user since the statement was read.
    const bool archived = isLiveLedgerRow(db, book.archiveTable(), row.fchcode, words::entryDescription());
    return RowRefusal{persontext::deleteCaption(), archived ? persontext::archivedDescriptionNotDeleted(row.sharh)
                                                            : persontext::rowChangedOrDeleted(row.sharh)};
  }
  logDeletedRecord(db, book.ledgerTable, QString::number(row.fchcode), words::entryDescription());
  TableWriter::of(db).remove(
      book.ledgerTable,
      {eq(QStringLiteral("fchcode"), row.fchcode), eq(QStringLiteral("kind"), words::entryDescription()),
       eq(QStringLiteral("esmcode"), book.person)},
      true);
  return std::nullopt;
}

// ---------------------------------------------------------------- handing cheques over

void handOverCheque(const PostingContext& ctx, const StatementBook& book, qint64 code, const PostingMoment& dateTime) {
  Database& db = ctx.db;
  // Read with the dialect's locking clause, because the status tested below must still hold when
  // the update runs.
  QSqlQuery q = db.query(
      QStringLiteral("SELECT kind, status, bank, shoomarehch, tarikh, mablaghch FROM checkk WHERE code=?") +
          db.dialect().forUpdate(),
      {code});
  if (!q.next()) throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged);
  const QString kind = q.value(0).toString();
  const QString status = q.value(1).toString();
  const QString bank = q.value(2).toString();
  const QString number = q.value(3).toString();
  const QString due = q.value(4).toString();
  const double amount = q.value(5).toDouble();
  // Releases the result before the writes that follow; the values were copied out above.
  q.finish();
  // This also stops a second hand-over of the same cheque, as the first one sets its status to
  // spent.
  if (status != words::chequeNotPassed() || kind != words::received())
    throw AppError(persontext::handOverRefused(bank, number, status));
  // The old status is part of the condition, so a cheque that is no longer open is not
  // overwritten.
  TableWriter::of(db).update(
      QStringLiteral("checkk"),
      {setTo(QStringLiteral("status"), words::chequeSpent()), setTo(QStringLiteral("bankhesab"), book.person)},
      {eq(QStringLiteral("code"), code), eq(QStringLiteral("status"), words::chequeNotPassed())},
      NoRow::ChangedOrDeleted);
  // The bank and the due date run together, as the cheque's other texts have them.
  const QString sharh = persontext::handOverSharh() + bank + due + QLatin1Char('-') + number;
  LedgerRow r;
  // The cheque's code serves as the row's key; dueDatesOfRows relies on it to find the due date in
  // `checkk`.
  r.fchcode = code;
  r.kind = words::entrySpentCheque();
  r.esmcode = book.person;
  r.sharh = sharh;
  r.amount = amount;
  r.pid = book.projectId;
  r.pk = book.pk;
  insertLedgerRow(db, book.ledgerTable, dateTime, r);
  // Takes the same signed amount as the ledger row, so the balance and the rows stay in step.
  updateBalance(db, book.masterTable(), book.person, amount, dateTime);
  // The two day-book rows cancel out: a cheque of 500 is written as -500 under the cheque book and
  // +500 under the person's book.
  insertCashRow(db, dateTime, {words::opAdd(), sharh, -amount, words::bookCheque(), words::paid(), ctx.user, QString()});
  insertCashRow(db, dateTime, {words::opAdd(), sharh + QLatin1Char('-') + book.person, amount, book.bookWord,
                               words::noDirection(), ctx.user, QString()});
}

// One moment is taken for the whole batch, but the year is asked again for each cheque. A code
// listed twice, as in {5, 5}, gives one posted and one failed, because the second pass finds the
// cheque already spent.
HandOverResult handOverCheques(const PostingContext& ctx, const StatementBook& book, const QList<qint64>& codes,
                               const QString& caption) {
  HandOverResult result;
  const QString dateTime = ctx.nowDateTime();
  for (qint64 code : codes) {
    try {
      // Holding the year; handed over on this moment, never into a closed year.
      BooksTransaction tx(ctx.db);
      handOverCheque(ctx, book, code, tx.check(dateTime));
      tx.commit();
      // Counted after the commit, so a commit that throws adds to `failed` alone.
      ++result.posted;
    } catch (const std::exception& e) {
      ++result.failed;
      showWriteError(caption, e);
    }
  }
  if (!codes.isEmpty()) ChangeNotifier::announce({statementLineTables(), true});
  return result;
}

// handOverCheques announces this list, so a table that a hand-over newly writes must be added here
// or its open views are not told.
QStringList statementLineTables() {
  QStringList tables = accountEntryTables();
  tables << QStringLiteral("checkk") << QStringLiteral("WDeletedRecords");
  return tables;
}
