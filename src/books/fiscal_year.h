#pragma once
// The fiscal years (`NYYearInfo`, `NYFirstLogIn`) and the guard every document
// save and delete asks first. Everything is read from the main database at
// every call; nothing is kept here but the active year a BooksTransaction
// reads once under its hold, for as long as it is open.
//
// Dates are Solar Hijri texts ("1403/01/15", "1403/01/15-10:20:30") compared
// as text. A year runs from its `startDate` to the start of the next year by
// `aKey`; the last year ends at "9999/99/99-23:59:59" and the first year of an
// installation starts at "0000/00/00-00:00:00". Year keys travel as decimal
// texts, "-1" meaning no year.

#include <QString>
#include <functional>
#include <memory>

#include "books/books_writer.h"
#include "books/posting_moment.h"
#include "foundation/db/database.h"
#include "foundation/window_registry.h"

class Database;
struct PostingContext;

// The guard's refusal of a document whose date lies outside the active year,
// or of any document while the books have no active year ("no current fiscal
// year"), with the system's message; a save may tell it apart from its other
// errors.
class ClosedYearRefusal : public DataRuleRefusal {
 public:
  using DataRuleRefusal::DataRuleRefusal;
};

// A transaction that writes the books: a document, a cheque's state, a fund
// transfer, a stock move, an opening balance, a note of the day book. It
// takes the year's hold (FiscalYearGuard::holdYear) where it begins, before
// anything is read or written, so that it lands wholly before a year switch or
// is judged by the year the switch made. Inside another transaction it is a
// savepoint that holds the year as well. Before it begins, key counters the
// program's start could not settle are settled (settleKeyCountersInDoubt,
// books/main_database.h).
//
// A row of the books carries a PostingMoment (books/posting_moment.h), and
// only the checks below make one: a transaction that posts asks first, and
// writes its rows with what the check gave back. A moment outside the active
// year (or any moment while the books have no active year) is refused with a
// ClosedYearRefusal before anything is written.
//
// While the transaction holds the year, no switch can change the active year
// (it takes the year alone), so the year is read once, at the first check,
// after the hold, and every later check compares with that reading in memory.
// A BooksTransaction inside another one still open on the same connection is
// held by the outer one's hold and shares its reading; a transaction that
// holds the year alone (YearAloneTransaction) begun or ended meanwhile on this
// connection makes the next check read the year again.
struct ActiveYearReading;  // books/fiscal_year.cpp

class BooksTransaction : public Transaction {
 public:
  explicit BooksTransaction(Database& db);
  ~BooksTransaction();
  // The moment a posting carries (a new document's, a payment's, the moment
  // a change writes its rows at), as FiscalYearGuard::canInsert_Edit asks a
  // document's date: a bare date is asked with the current time, and the
  // moment keeps the text as given.
  PostingMoment check(const QString& dateTime);
  // The stored moment of what a delete or change takes away, or the moment a
  // delete's reversing rows carry, as FiscalYearGuard::canDelete asks it (its
  // refusal says "no delete").
  PostingMoment checkRemoval(const QString& dateTime);
  // The moment of a note of names (ctx.nowDateTime()): held by the year, not
  // refused by it.
  NoteMoment noteMoment(const PostingContext& ctx) const;
  // The door of its writes (books/books_writer.h): the only way its rows
  // reach the books.
  TableWriter& writer() { return writer_; }

 private:
  friend class FiscalYearGuard;
  friend class TableWriter;
  // Whether a moment this transaction (or one around it) checked still lies
  // in the active year, asked again as it was first asked.
  void recheck(const PostingMoment& at);
  // Whether a stored moment lies in the active year, as a removal of its
  // row asks it; and the refusal's text of a removal or of a save.
  bool storedInsideYear(const QString& stored);
  static QString closedYearText(bool removal);
  // The active year as this transaction (and those inside it) read it.
  const ActiveYearReading& activeYear();
  // The active year as the guard's own checks read it on the connection: the
  // reading of the BooksTransaction open there, else the year held (inside
  // another kind of transaction) and read now.
  static ActiveYearReading guardYear(Database& db);
  // The innermost BooksTransaction still open on the connection, or nullptr.
  static BooksTransaction* innermostOpen(const Database& db);

  std::shared_ptr<ActiveYearReading> year_;
  // The BooksTransaction of this connection begun before this one and not yet
  // ended, when this one began.
  BooksTransaction* before_ = nullptr;
  // The outermost BooksTransaction's number, shared by those inside it: the
  // moments its checks make carry it.
  quint64 chain_ = 0;
  TableWriter writer_;
};

// The key of the transactions that hold the year alone: made only by the
// years' own writes (FiscalYearGuard), the year switch (fiscal/new_year.cpp)
// and the deletion of all data (shell/maintenance.cpp), each of which defines
// its friend in its own source file.
class YearAloneKey {
 private:
  YearAloneKey() {}
  friend class FiscalYearGuard;
  friend class YearSwitchKey;
  friend class AllDataDeletionKey;
};

// A transaction that holds the year alone where it begins
// (FiscalYearGuard::holdYearAlone): no save runs beside it, those begun have
// ended and later ones wait for it. The rows it carries from one year to the
// next keep their stored moments.
class YearAloneTransaction : public Transaction {
 public:
  YearAloneTransaction(Database& db, YearAloneKey key);
  ~YearAloneTransaction();
  PostingMoment storedMoment(const QString& dateTime) const;
  NoteMoment noteMoment(const PostingContext& ctx) const;
  TableWriter& writer() { return writer_; }

 private:
  TableWriter writer_;
};

// The key of the transactions that hold the database alone: made only by the
// work that is so held (the archives of rows, the archive's restore,
// compaction, the backups and restores of the whole books and of the
// container), each of which defines its friend in its own source file. Its
// transaction asks no year, and a stored moment of it is no moment a check
// passed: so neither is within reach of any other code, even code that holds
// the database alone (ExclusiveAccess::take) or is handed the transaction.
class ExclusiveKey {
 private:
  ExclusiveKey() {}
  friend class ExpenseArchiveKey;    // fiscal/expense_archive.cpp
  friend class StatementArchiveKey;  // fiscal/statement_archive.cpp
  friend class ChequeArchiveKey;     // fiscal/cheque_archive.cpp
  friend class ArchiveRestoreKey;    // fiscal/archive_restore.cpp
  friend class CompactionKey;        // fiscal/compaction.cpp
  friend class DatabaseBackupKey;    // fiscal/database_backup.cpp
  friend class ContainerKey;         // fiscal/container_format.cpp
  friend class TestExclusiveKey;     // the tests' support alone (one definition, checked)
};

// A transaction of the work that holds the database alone (archive,
// compaction, backup and restore): no other session is connected, so no year
// needs holding; the proof of the hold and the work's key are its arguments.
// The rows it moves or sums keep the moments it gives them from what is
// stored, and only the work's own code, with its key, gives one: code the
// transaction is handed writes with the moments that code is given.
class ExclusiveTransaction : public Transaction {
 public:
  ExclusiveTransaction(const ExclusiveAccess& alone, ExclusiveKey key);
  PostingMoment storedMoment(const QString& dateTime, ExclusiveKey key) const;
  TableWriter& writer() { return writer_; }

 private:
  TableWriter writer_;
};

// The new-year reminder window, provided by the fiscal-year windows.
inline const WindowKey<void()> kNewYearHintWindow{"fiscal.newYearHint"};

class FiscalYearGuard {
 public:
  FiscalYearGuard() = delete;

  // ---- years
  // Adds a year and gives its key. A first year (start "0000...") also records
  // the moment of the first login in `NYFirstLogIn`.
  static QString createYear(Database& db, const QString& yearName, const QString& startDateTime,
                            const QString& activeFlag);
  // The first year of an installation: active, from firstYearStart(), so that
  // it takes every date before the first switch. Made only while the books
  // have no year, judged inside the transaction that makes it: "-1", and
  // nothing written, when there is one (another computer made it first).
  static QString createFirstYear(Database& db, const QString& yearName);
  static QString firstYearStart() { return QStringLiteral("0000/00/00-00:00:00"); }
  // The active year's key; "-1" when there is no year at all. Years without an
  // active one raise AppError.
  static QString getActiveYearId(Database& db);
  // Name and start of the active year; AppError when there is none.
  static QString getActiveYearName(Database& db);
  // Inside a BooksTransaction, from the year it read under its hold.
  static QString getCurrentYearStart(Database& db);
  // Start of the year, or an empty text for a key without a row.
  static QString getStartDate(Database& db, const QString& yearId);
  // Start of the next year, or "9999/99/99-23:59:59" for the last one.
  static QString getEndDate(Database& db, const QString& yearId);
  static bool isActive(Database& db, const QString& yearId);
  static QString nextYearId(Database& db, const QString& yearId);
  static QString preYearId(Database& db, const QString& yearId);
  // Opening balances, initial stock and the like are allowed only then.
  static bool isFirstYearActive(Database& db);
  // Shows the system's message and gives true when the name is taken.
  static bool isDuplicateYearName(Database& db, const QString& yearName);
  // `loginDate` of the first row of `NYFirstLogIn`; empty when there is none.
  static QString getFirstLoginDate(Database& db);

  // ---- document guards
  // Callers pass the document's full date-time "YYYY/MM/DD-hh:mm:ss": the
  // stored one for a change or delete, the date and the current time for a new
  // document. A document may be saved, changed or deleted only while its
  // date-time lies inside the active year, from its start up to the start of
  // the next year; anything else raises ClosedYearRefusal with the system's message
  // (a year that is closed refuses everything). Without an active year both
  // refuse with "no current fiscal year": books that have none (the program
  // makes the first at its start) take no document.
  // canInsert_Edit completes a bare date (10 characters or fewer) with the
  // current time; canDelete compares a bare date as it stands, so a bare date
  // of the first day of a year that starts later that day is refused.
  // A window asks them early, before its questions; the save asks again inside
  // its transaction, through BooksTransaction's checks, which hold the year
  // first and give the moment back for the rows.
  static void canInsert_Edit(Database& db, const QString& dateText);
  static void canDelete(Database& db, const QString& dateText);

  // ---- the year's hold
  // A save's share of the year, for the rest of its transaction: it waits
  // while a year switch runs and keeps a switch waiting until the save ends.
  // Many saves hold it at once. Nothing outside a transaction. PostgreSQL: a
  // shared lock of `NYYearInfo`; SQLite: the write transaction (BEGIN
  // IMMEDIATE) already holds the whole file.
  static void holdYear(Database& db);
  // The year switch's hold, taken first in its transaction: it waits until
  // every save holding the year has ended and keeps new ones waiting until
  // the switch ends; on PostgreSQL the switch then reads one snapshot, taken
  // after the hold, whatever else is written meanwhile. Plain reads go on.
  static void holdYearAlone(Database& db);
  // Whether a date lies before (or before or on) the active year's first day.
  static bool isBeforeActiveYear(Database& db, const QString& date);
  static bool isBeforeOrEqualActiveYear(Database& db, const QString& date);

  // ---- checks before a new year: each shows its message and gives true when
  // something stands in the way, false without a message when all is well.
  // Negative stock of goods outside the services and income groups.
  static bool isNegInven(Database& db);
  // A cash holder with a negative balance.
  static bool isNegHolder(Database& db);
  // A bank account with a negative balance.
  static bool isNegBank(Database& db);
  // Invoices, expenses or ledger rows (live or archived) at or after the date-time.
  static bool isDocExcistAfter(Database& db, const QString& dateTime);
  // Whether a row of one of the document tables above has `column` at or
  // after the date-time. Throws AppError for a table that is not one of them.
  static bool existsOnOrAfter(Database& db, const QString& dateTime, const QString& table, const QString& column);
  // The checks above in their order for a year starting at the date-time:
  // the message of the first that stands in the way, shown by nobody; empty
  // when all is well. The switch asks again under its hold.
  static QString newYearObstacle(Database& db, const QString& dateTime);
  // Shows such a message as the checks above show theirs.
  static void showCheckMessage(const QString& message);

  // ---- new-year reminder
  // The hint option is on and today's year is past the reference year (the
  // first login while the first year is active, else the active year's start).
  static bool isOneYearPassed(Database& db);
  // Shows the new-year reminder window (kNewYearHintWindow), when one is
  // provided.
  static void showNewYearHint();

  // ---- clock
  // The postings' clock (PostingContext::setClock): today's Solar Hijri date
  // and the time of day ("hh:mm:ss"; "23:59:59" while a working date is
  // fixed), todayShamsi() and nowTime() unless tests fix them.
  using TextClock = std::function<QString()>;
  static void setClock(TextClock today, TextClock nowTime);
  // Back to todayShamsi() and nowTime().
  static void resetClock();
  static QString today();
  static QString nowTime();
};
