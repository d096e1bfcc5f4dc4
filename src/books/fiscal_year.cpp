#include "books/fiscal_year.h"

#include <QHash>
#include <QSqlQuery>
#include <atomic>

#include "books/main_database.h"
#include "books/open_on_connection.h"
#include "books/postings.h"
#include "books/stock.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/dates.h"

namespace {

namespace text {
inline QString noActiveAmongYears() { return QStringLiteral("در میان سال های مالی، سال مالی جاری یافت نشد"); }
inline QString noActiveYear() { return QStringLiteral("سال مالی جاری یافت نشد"); }
inline QString duplicateYearName() {
  return QStringLiteral("نام سال مالی تکراری می باشد.\r\nنام سال مالی را تغییر دهید.");
}
inline QString cannotInsert() {
  return QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان ثبت وجود ندارد");
}
inline QString cannotDelete() {
  return QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان حذف وجود ندارد");
}
inline QString negativeStock() {
  return QStringLiteral("موجودی کالاهای انبار منفی می باشند.\r\nلطفا ابتدا این مشکل را رفع نمایید.");
}
inline QString negativeHolder() {
  return QStringLiteral("موجودی صندوق منفی می باشد.\r\nلطفا ابتدا این مشکل را رفع نمایید.");
}
inline QString negativeBank() {
  return QStringLiteral("موجودی بانک ها منفی می باشند.\r\nلطفا ابتدا این مشکل را رفع نمایید.");
}
inline QString yearAfterDocs() { return QStringLiteral("شما نمی توانید در این تاریخ سال مالی ایجاد نمایید."); }
inline QString because() { return QStringLiteral("زیرا"); }
inline QString after() { return QStringLiteral(" بعد از "); }
inline QString in() { return QStringLiteral(" در "); }
inline QString exists() { return QStringLiteral(" وجود دارد."); }
inline QString yearCreationDate() { return QStringLiteral("تاریخ ایجاد سال مالی"); }
}  // namespace text

const QString kLastYearEnd = QStringLiteral("9999/99/99-23:59:59");

// Document tables whose dates stand in the way of a new year, in the order
// they are asked, with the kind word and the place of the message.
struct DocTable {
  const char* table;
  QString kind;
  QString place;
};
const QList<DocTable>& docTables() {
  static const QList<DocTable> tables = {
      {"faktor01", QStringLiteral("فاکتوری"), QStringLiteral("لیست فاکتورها")},
      {"bfaktor01", QStringLiteral("فاکتوری"), QStringLiteral("بایگانی فاکتورها")},
      {"hazineh", QStringLiteral("هزینه/درآمدی"), QStringLiteral("لیست هزینه ها")},
      {"bhazineh", QStringLiteral("هزینه/درآمدی"), QStringLiteral("بایگانی هزینه ها")},
      {"ashkhas", QStringLiteral("اطلاعاتی"), QStringLiteral("حساب اشخاص")},
      {"bashkhas", QStringLiteral("اطلاعاتی"), QStringLiteral("بایگانی حساب اشخاص")},
      {"ashkhas2", QStringLiteral("اطلاعاتی"), QStringLiteral("حساب سرمایه")},
      {"bashkhas2", QStringLiteral("اطلاعاتی"), QStringLiteral("بایگانی حساب سرمایه")},
  };
  return tables;
}

bool toKey(const QString& yearId, qint64* key) {
  bool ok = false;
  *key = yearId.trimmed().toLongLong(&ok);
  return ok;
}

}  // namespace

// The active year as one reading found it: its start and the start of the
// year after it ("9999/99/99-23:59:59" for the last), or none.
struct ActiveYearReading {
  bool read = false;
  quint64 yearChanges = 0;  // yearsHeldAlone() when read
  bool found = false;
  QString start;
  QString end;
};

// ---------------------------------------------------------------- clock

// The postings' clock is the one clock.
void FiscalYearGuard::setClock(TextClock today, TextClock nowTime) {
  PostingContext::setClock(std::move(today), std::move(nowTime));
}

void FiscalYearGuard::resetClock() { PostingContext::resetClock(); }

QString FiscalYearGuard::today() { return PostingContext::clockToday(); }
QString FiscalYearGuard::nowTime() { return PostingContext::clockTime(); }

// ---------------------------------------------------------------- years

QString FiscalYearGuard::createFirstYear(Database& db, const QString& yearName) {
  // Looked at under the hold the year's writes take alone, in the transaction
  // that makes the year: two computers starting at once on new books find
  // one year, never a second of the same name.
  YearAloneTransaction tx(db, YearAloneKey());
  if (db.scalar(QStringLiteral("SELECT count(*) FROM NYYearInfo")).toLongLong() > 0) return QStringLiteral("-1");
  const QString key = createYear(db, yearName, firstYearStart(), QStringLiteral("1"));
  tx.commit();
  return key;
}

QString FiscalYearGuard::createYear(Database& db, const QString& yearName, const QString& startDateTime,
                            const QString& activeFlag) {
  YearAloneTransaction tx(db, YearAloneKey());
  const qint64 key =
      tx.writer().insertReturningKey(QStringLiteral("NYYearInfo"), QStringLiteral("yearName,startDate,isActive"),
                                     {yearName, startDateTime, activeFlag.trimmed().toInt()}, QStringLiteral("aKey"));
  if (startDateTime.left(4) == QLatin1String("0000"))
    tx.writer().insert(QStringLiteral("NYFirstLogIn"), QStringLiteral("loginDate"),
                       {today() + QLatin1Char('-') + nowTime()});
  tx.commit();
  return QString::number(key);
}

QString FiscalYearGuard::getActiveYearId(Database& db) {
  const QVariant key = db.scalar(QStringLiteral("SELECT aKey FROM NYYearInfo WHERE isActive = 1 ORDER BY aKey"));
  if (key.isValid() && !key.isNull()) return QString::number(key.toLongLong());
  if (db.scalar(QStringLiteral("SELECT count(*) FROM NYYearInfo")).toLongLong() == 0) return QStringLiteral("-1");
  throw AppError(text::noActiveAmongYears());
}

QString FiscalYearGuard::getActiveYearName(Database& db) {
  QSqlQuery q = db.query(QStringLiteral("SELECT yearName FROM NYYearInfo WHERE isActive = 1 ORDER BY aKey"));
  if (!q.next()) throw AppError(text::noActiveYear());
  return q.value(0).toString();
}

QString FiscalYearGuard::getCurrentYearStart(Database& db) {
  // Inside a BooksTransaction, which holds the year, its reading serves.
  if (BooksTransaction* open = BooksTransaction::innermostOpen(db)) {
    const ActiveYearReading& year = open->activeYear();
    if (!year.found) throw AppError(text::noActiveYear());
    return year.start;
  }
  QSqlQuery q = db.query(QStringLiteral("SELECT startDate FROM NYYearInfo WHERE isActive = 1 ORDER BY aKey"));
  if (!q.next()) throw AppError(text::noActiveYear());
  return q.value(0).toString();
}

QString FiscalYearGuard::getStartDate(Database& db, const QString& yearId) {
  qint64 key = 0;
  if (!toKey(yearId, &key)) return QString();
  QSqlQuery q = db.query(QStringLiteral("SELECT startDate FROM NYYearInfo WHERE aKey = ?"), {key});
  return q.next() ? q.value(0).toString() : QString();
}

QString FiscalYearGuard::getEndDate(Database& db, const QString& yearId) {
  const QString next = nextYearId(db, yearId);
  if (next == QLatin1String("-1")) return kLastYearEnd;
  return getStartDate(db, next);
}

bool FiscalYearGuard::isActive(Database& db, const QString& yearId) {
  qint64 key = 0;
  if (!toKey(yearId, &key)) return false;
  return db.scalar(QStringLiteral("SELECT isActive FROM NYYearInfo WHERE aKey = ?"), {key}).toInt() == 1;
}

QString FiscalYearGuard::nextYearId(Database& db, const QString& yearId) {
  qint64 key = 0;
  if (!toKey(yearId, &key)) return QStringLiteral("-1");
  const QVariant v = db.scalar(QStringLiteral("SELECT min(aKey) FROM NYYearInfo WHERE aKey > ?"), {key});
  return v.isNull() || !v.isValid() ? QStringLiteral("-1") : QString::number(v.toLongLong());
}

QString FiscalYearGuard::preYearId(Database& db, const QString& yearId) {
  qint64 key = 0;
  if (!toKey(yearId, &key)) return QStringLiteral("-1");
  const QVariant v = db.scalar(QStringLiteral("SELECT max(aKey) FROM NYYearInfo WHERE aKey < ?"), {key});
  return v.isNull() || !v.isValid() ? QStringLiteral("-1") : QString::number(v.toLongLong());
}

bool FiscalYearGuard::isFirstYearActive(Database& db) {
  return db
      .scalar(QStringLiteral("SELECT count(*) FROM NYYearInfo WHERE isActive = 1 "
                             "AND aKey = (SELECT min(aKey) FROM NYYearInfo)"))
      .toLongLong() > 0;
}

bool FiscalYearGuard::isDuplicateYearName(Database& db, const QString& yearName) {
  if (db.scalar(QStringLiteral("SELECT count(*) FROM NYYearInfo WHERE yearName = ?"), {yearName}).toLongLong() == 0)
    return false;
  showCheckMessage(text::duplicateYearName());
  return true;
}

QString FiscalYearGuard::getFirstLoginDate(Database& db) {
  QSqlQuery q = db.query(QStringLiteral("SELECT loginDate FROM NYFirstLogIn ORDER BY 1"));
  return q.next() ? q.value(0).toString() : QString();
}

// ---------------------------------------------------------------- guards

namespace {

// How many transactions holding the year alone (those that may change the
// years) have begun or ended in this process: a reading older than the last
// one is read again.
std::atomic<quint64> gYearsHeldAlone{0};

quint64 yearsHeldAlone() { return gYearsHeldAlone.load(); }

// The BooksTransactions open on each connection of this thread.
using OpenBooks = OpenOnConnection<BooksTransaction>;

// The active year and the start of the next, in one statement.
ActiveYearReading readActiveYear(Database& db) {
  const QVariantList row = db.firstRow(QStringLiteral(
      "SELECT y.startDate, n.aKey, n.startDate FROM NYYearInfo y LEFT JOIN NYYearInfo n "
      "ON n.aKey = (SELECT min(m.aKey) FROM NYYearInfo m WHERE m.aKey > y.aKey) WHERE y.isActive = 1 ORDER BY y.aKey"));
  ActiveYearReading year;
  year.read = true;
  if (row.isEmpty()) return year;
  year.found = true;
  year.start = row.at(0).toString();
  year.end = row.at(1).isNull() ? kLastYearEnd : row.at(2).toString();
  return year;
}

// Whether the date-time lies inside the active year: from its start up to the
// start of the year after it. Books without an active year (none made yet, or
// none left active) have no year a document could belong to: the guard's
// refusal "no current fiscal year".
bool insideYear(const ActiveYearReading& year, const QString& dateTime) {
  if (!year.found) throw ClosedYearRefusal(text::noActiveYear());
  return dateTime >= year.start && dateTime < year.end;
}

// The moment a new document or posting is asked with: a bare date gets the
// current time.
QString insertMoment(const QString& dateText) {
  QString d = dateText.trimmed();
  if (d.size() <= 10) d += QLatin1Char('-') + FiscalYearGuard::nowTime();
  return d;
}

// The moment a delete is asked with: a bare date stands as it is.
QString removalMoment(const QString& dateText) {
  QString d = dateText.trimmed();
  if (d.size() <= 8) d += QLatin1Char('-') + FiscalYearGuard::nowTime();
  return d;
}

void refuseClosedTransaction(const Transaction& tx) {
  if (!tx.active()) throw AppError(QStringLiteral("a moment asked of a transaction that has ended"));
}

// Key counters the program's start could not settle are settled before the
// books are written, outside the write's own transaction. A save whose
// counters stay in doubt would take a key another row may hold: it is told
// to try again, and nothing is written.
// The year's hold a transaction takes where it begins: FiscalYearGuard's
// holdYear (shared) or holdYearAlone (alone), within the start's bound while
// the program starts.
void holdYearOf(Transaction& tx, bool alone);

Database& withKeyCountersSettled(Database& db) {
  // While the program starts, a write waits for books another computer holds
  // under the start's window, within the start's one bound.
  waitForTheBooksWhileStarting(db);
  if (db.keyCountersInDoubt() && !db.inTransaction()) {
    settleKeyCountersInDoubt(db);
    if (db.keyCountersInDoubt()) throw DbError(dbtext::tryAgain(), DbError::Kind::Busy);
  }
  return db;
}

std::atomic<quint64> gBooksChains{0};

}  // namespace

// ---------------------------------------------------------------- the kinds of transaction

BooksTransaction::BooksTransaction(Database& db)
    : Transaction(withKeyCountersSettled(db), TransactionKindKey()),
      writer_(TableWriter::Key(), *this, TableWriter::Kind::Books, this) {
  // Inside a BooksTransaction still open the year is held already, by a hold
  // taken before this savepoint, which outlasts it: the reading is shared.
  BooksTransaction* outer = innermostOpen(db);
  if (outer) {
    year_ = outer->year_;
    chain_ = outer->chain_;
  } else {
    holdYearOf(*this, false);
    year_ = std::make_shared<ActiveYearReading>();
    chain_ = ++gBooksChains;
  }
  before_ = OpenBooks::open(&db, this);
}

BooksTransaction::~BooksTransaction() { OpenBooks::close(&database(), this, &BooksTransaction::before_); }

BooksTransaction* BooksTransaction::innermostOpen(const Database& db) {
  // An earlier transaction of the connection that has ended is no hold: a
  // transaction begun after it is a new one.
  for (BooksTransaction* t = OpenBooks::innermost(&db); t; t = t->before_)
    if (t->active()) return t;
  return nullptr;
}

const ActiveYearReading& BooksTransaction::activeYear() {
  if (!year_->read || year_->yearChanges != yearsHeldAlone()) {
    const quint64 changes = yearsHeldAlone();
    *year_ = readActiveYear(database());
    year_->yearChanges = changes;
  }
  return *year_;
}

PostingMoment BooksTransaction::check(const QString& dateTime) {
  refuseClosedTransaction(*this);
  if (!insideYear(activeYear(), insertMoment(dateTime))) throw ClosedYearRefusal(text::cannotInsert());
  return PostingMoment(dateTime, chain_, PostingMoment::Made::Insert);
}

PostingMoment BooksTransaction::checkRemoval(const QString& dateTime) {
  refuseClosedTransaction(*this);
  if (!insideYear(activeYear(), removalMoment(dateTime))) throw ClosedYearRefusal(text::cannotDelete());
  return PostingMoment(dateTime, chain_, PostingMoment::Made::Removal);
}

void BooksTransaction::recheck(const PostingMoment& at) {
  refuseClosedTransaction(*this);
  if (at.made_ == PostingMoment::Made::Stored || at.chain_ != chain_)
    throw AppError(QStringLiteral("a moment this transaction did not check: ") + at.text());
  if (at.made_ == PostingMoment::Made::Removal) {
    if (!insideYear(activeYear(), removalMoment(at.text()))) throw ClosedYearRefusal(text::cannotDelete());
  } else if (!insideYear(activeYear(), insertMoment(at.text()))) {
    throw ClosedYearRefusal(text::cannotInsert());
  }
}

bool BooksTransaction::storedInsideYear(const QString& stored) {
  return insideYear(activeYear(), removalMoment(stored));
}

QString BooksTransaction::closedYearText(bool removal) { return removal ? text::cannotDelete() : text::cannotInsert(); }

NoteMoment BooksTransaction::noteMoment(const PostingContext& ctx) const {
  refuseClosedTransaction(*this);
  return NoteMoment(ctx.nowDateTime());
}

YearAloneTransaction::YearAloneTransaction(Database& db, YearAloneKey)
    : Transaction(db, TransactionKindKey()), writer_(TableWriter::Key(), *this, TableWriter::Kind::YearAlone) {
  holdYearOf(*this, true);
  // What it writes may change the years: a BooksTransaction around it, or
  // begun inside it, reads the year again at its next check.
  ++gYearsHeldAlone;
}

YearAloneTransaction::~YearAloneTransaction() { ++gYearsHeldAlone; }

PostingMoment YearAloneTransaction::storedMoment(const QString& dateTime) const {
  refuseClosedTransaction(*this);
  return PostingMoment(dateTime, 0, PostingMoment::Made::Stored);
}

NoteMoment YearAloneTransaction::noteMoment(const PostingContext& ctx) const {
  refuseClosedTransaction(*this);
  return NoteMoment(ctx.nowDateTime());
}

ExclusiveTransaction::ExclusiveTransaction(const ExclusiveAccess& alone, ExclusiveKey)
    : Transaction(alone.database(), TransactionKindKey()),
      writer_(TableWriter::Key(), *this, TableWriter::Kind::Exclusive) {}

PostingMoment ExclusiveTransaction::storedMoment(const QString& dateTime, ExclusiveKey) const {
  refuseClosedTransaction(*this);
  return PostingMoment(dateTime, 0, PostingMoment::Made::Stored);
}

namespace {
// Taken by every save alike; only the switch's exclusive hold waits for it.
const QString kYearShared = QStringLiteral("LOCK TABLE NYYearInfo IN ROW SHARE MODE");
const QString kYearAlone = QStringLiteral("LOCK TABLE NYYearInfo IN EXCLUSIVE MODE");

void setYearAloneIsolation(Database& db) {
  // The isolation is set before any statement of the transaction has read,
  // and a table lock takes no snapshot: the snapshot is the first read's,
  // after the hold.
  if (db.transactionDepth() == 1) db.execRaw(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
}
}  // namespace

void FiscalYearGuard::holdYear(Database& db) {
  if (!db.inTransaction() || !db.isPostgres()) return;
  db.execRaw(kYearShared);
}

void FiscalYearGuard::holdYearAlone(Database& db) {
  if (!db.inTransaction() || !db.isPostgres()) return;
  setYearAloneIsolation(db);
  db.execRaw(kYearAlone);
}

namespace {
void holdYearOf(Transaction& tx, bool alone) {
  Database& db = tx.database();
  if (!db.isPostgres()) return;
  if (alone) setYearAloneIsolation(db);
  const QString& lock = alone ? kYearAlone : kYearShared;
  // While the program starts, its writes wait for a year another computer
  // holds (a year switch, an archive) under the start's window, within its
  // one bound, and the user is asked past it, as on SQLite for the file. The
  // hold is tried again inside the transaction: nothing has been read yet.
  if (db.transactionDepth() == 1 && tryWhileStarting([&](int slice) { return tx.lockWithin(lock, slice); })) return;
  db.execRaw(lock);
}
}  // namespace

ActiveYearReading BooksTransaction::guardYear(Database& db) {
  if (BooksTransaction* open = innermostOpen(db)) return open->activeYear();
  FiscalYearGuard::holdYear(db);
  return readActiveYear(db);
}

void FiscalYearGuard::canInsert_Edit(Database& db, const QString& dateText) {
  const QString d = insertMoment(dateText);
  if (!insideYear(BooksTransaction::guardYear(db), d)) throw ClosedYearRefusal(text::cannotInsert());
}

void FiscalYearGuard::canDelete(Database& db, const QString& dateText) {
  const QString d = removalMoment(dateText);
  if (!insideYear(BooksTransaction::guardYear(db), d)) throw ClosedYearRefusal(text::cannotDelete());
}

bool FiscalYearGuard::isBeforeActiveYear(Database& db, const QString& date) {
  return date < getCurrentYearStart(db).left(10);
}

bool FiscalYearGuard::isBeforeOrEqualActiveYear(Database& db, const QString& date) {
  return date <= getCurrentYearStart(db).left(10);
}

// ---------------------------------------------------------------- checks before a new year

namespace {

// The checks before a new year without their messages.
bool anyNegativeStock(Database& db) {
  // Only goods that keep stock, as the stock the year ends with counts them:
  // a row of a group without stock (an empty group too) is sold without its
  // figure moving, so no sale made it negative and no purchase could mend it.
  return yearEndStockShort(db);
}

bool anyNegativeHolder(Database& db) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM asandooghs WHERE sanMj < 0")).toLongLong() > 0;
}

bool anyNegativeBank(Database& db) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM bank WHERE moojodi < 0")).toLongLong() > 0;
}

// The message of the first document table with a row at or after the
// date-time; empty when none has one.
QString docsAfterMessage(Database& db, const QString& dateTime) {
  for (const DocTable& t : docTables()) {
    if (!FiscalYearGuard::existsOnOrAfter(db, dateTime, QLatin1String(t.table), QStringLiteral("tarikh"))) continue;
    return text::yearAfterDocs() + QStringLiteral("\r\n") + text::because() + QLatin1Char(' ') + t.kind +
           text::after() + QLatin1Char('"') + text::yearCreationDate() + QLatin1Char('"') + text::in() + t.place +
           text::exists();
  }
  return QString();
}

bool showIfAny(const QString& message) {
  if (message.isEmpty()) return false;
  FiscalYearGuard::showCheckMessage(message);
  return true;
}

}  // namespace

void FiscalYearGuard::showCheckMessage(const QString& message) {
  showDlg(1, QString(), message, MB_OK, 8, QStringLiteral("tahoma"));
}

bool FiscalYearGuard::isNegInven(Database& db) {
  return showIfAny(anyNegativeStock(db) ? text::negativeStock() : QString());
}

bool FiscalYearGuard::isNegHolder(Database& db) {
  return showIfAny(anyNegativeHolder(db) ? text::negativeHolder() : QString());
}

bool FiscalYearGuard::isNegBank(Database& db) {
  return showIfAny(anyNegativeBank(db) ? text::negativeBank() : QString());
}

bool FiscalYearGuard::existsOnOrAfter(Database& db, const QString& dateTime, const QString& table, const QString& column) {
  // Table and column become part of the statement: only the known ones pass.
  bool known = column.compare(QLatin1String("tarikh"), Qt::CaseInsensitive) == 0;
  if (known) {
    known = false;
    for (const DocTable& t : docTables())
      if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0) known = true;
  }
  if (!known) throw AppError(QStringLiteral("existsOnOrAfter: unknown table %1.%2").arg(table, column));
  return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE tarikh >= ?").arg(table.toLower()), {dateTime})
             .toLongLong() > 0;
}

bool FiscalYearGuard::isDocExcistAfter(Database& db, const QString& dateTime) {
  return showIfAny(docsAfterMessage(db, dateTime));
}

QString FiscalYearGuard::newYearObstacle(Database& db, const QString& dateTime) {
  if (const QString docs = docsAfterMessage(db, dateTime); !docs.isEmpty()) return docs;
  if (anyNegativeStock(db)) return text::negativeStock();
  if (anyNegativeHolder(db)) return text::negativeHolder();
  if (anyNegativeBank(db)) return text::negativeBank();
  return QString();
}

// ---------------------------------------------------------------- new-year reminder

bool FiscalYearGuard::isOneYearPassed(Database& db) {
  if (!getShowNewYearHint()) return false;
  const QString reference = isFirstYearActive(db) ? getFirstLoginDate(db) : getCurrentYearStart(db);
  bool okRef = false, okToday = false;
  const int refYear = reference.left(4).toInt(&okRef);
  const int thisYear = today().left(4).toInt(&okToday);
  return okRef && okToday && thisYear > refYear;
}

void FiscalYearGuard::showNewYearHint() {
  WindowRegistry::open(kNewYearHintWindow);
}

