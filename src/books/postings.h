#pragma once
// The writers every document saves through: the day book (`sandoogh`), the
// person ledgers and balances, persons and expense rows. They run inside the caller's transaction and raise their errors
// (DbError, AppError) to it, so that the whole document rolls back. Each row
// is stamped with the PostingMoment its transaction's check gave
// (books/posting_moment.h): no row carries a moment of its own.
//
// Amounts are signed numbers computed by the caller: a positive ledger amount
// or balance means the person owes the business; a positive day-book amount is
// a debit of the book.

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <exception>
#include <functional>

#include "books/posting_moment.h"

class Database;

// What the writers need of the running program besides the connection: the
// logged-in user (`code_karbar` of day-book rows), the working date the
// administrator may fix, and the settings that change postings. The start-up
// code fills one and hands it to the document saves.
struct PostingContext {
  Database& db;
  QString user;
  // A date to post on ("1403/01/15"); empty for the program's today
  // (todayShamsi: the working date when the administrator fixed one).
  QString workingDate;
  // vBuyRowDiscountAsIncome: row discounts of purchases are posted as income.
  bool buyRowDiscountAsIncome = false;
  // A write that must land with a new payment or not at all (the
  // installment book's settled mark beside the payment that settles the
  // installment). The saves of a new person-account entry, cheque, received
  // transfer and paid transfer run it first inside their transaction; when
  // it raises, the payment rolls back whole and the save tells why.
  std::function<void(Database& db)> alongside = {};

  // Today's date text, the working date when one is fixed.
  QString today() const;
  // Today's date, "-" and the current time: the date-time of a posting.
  QString nowDateTime() const;

  // ---- the clock every posting is stamped by, and every date the program
  // calls today (FiscalYearGuard::today and nowTime read it too): today's
  // Solar Hijri date and the time of day ("hh:mm:ss"; "23:59:59" while a
  // working date is fixed), todayShamsi() and nowTime() unless tests fix them.
  using TextClock = std::function<QString()>;
  static void setClock(TextClock today, TextClock timeOfDay);
  // Back to todayShamsi() and nowTime().
  static void resetClock();
  static QString clockToday();
  static QString clockTime();
};

// ---------------------------------------------------------------- runners

enum class QueryRunner { Exec, Select, ClientSelect };
// The two error boxes of a failed statement, shown by the caller once its
// transaction has rolled back (never while it holds the database). A refusal
// by the state of the data (refusalText: a row another computer changed or
// deleted, a closed year) is no failed statement: its text alone, in one
// warning (failWith, foundation/failures.h).
void showQueryError(const std::exception& error, QueryRunner runner = QueryRunner::Exec);

// ---------------------------------------------------------------- aggregates

// The aggregate (max, min, sum, count) of `column` over `table`, optionally
// filtered by `filterColumn` = `filterValue`. With a second table, both are
// read in one select: "max" gives the larger of the two results, any other
// function the smaller. No row (or only nulls) gives 0.
double selectAggregate(Database& db, const QString& table, const QString& column, const QString& function,
                       const QString& filterColumn = QString(), const QVariant& filterValue = QVariant(),
                       const QString& secondTable = QString());

// ---------------------------------------------------------------- day book

// One day-book row; its date-time is the moment it is written with.
struct CashRow {
  QString amal;  // "اضافه", "تغییر", "حذف"
  QString sharh;
  double amount = 0;  // signed
  QString nov;  // book
  QString karkard;  // "دریافتی", "پرداختی", "ـــ"
  QString user;  // code_karbar
  QString other;  // B_darsad_other: on bank rows the bank
};

void insertCashRow(Database& db, const PostingMoment& at, const CashRow& row);
// A day-book row that records a change without money (groups, users, goods,
// banks, logins): amount 0, no direction, in the given book (`other`: the
// bank a row of the bank book names).
void insertNoteRow(Database& db, const NoteMoment& at, const QString& book, const QString& operation,
                   const QString& description, const QString& user, const QString& other = QString());
// insertCashRow, giving the new row's `keylid`.
qint64 insertCashRowGetId(Database& db, const PostingMoment& at, const CashRow& row);
// Copies a row between `sandoogh` and `bsandoogh` keeping its key, or writes an
// archive carry-forward row (keys -1 to -10).
void insertCashRowWithKey(Database& db, const QString& table, qint64 keylid, double moojodi, const PostingMoment& at,
                          const CashRow& row);

// ---------------------------------------------------------------- ledgers

// One row of a person ledger; its date-time `tarikh` is the moment it is
// written with.
struct LedgerRow {
  qint64 fchcode = 0;  // from nextAshkhasKey; an invoice's row uses the invoice key
  QString kind;  // entry-kind letter
  QString esmcode;  // person name
  QString sharh;
  double amount = 0;  // signed: > 0 the person owes
  qint64 pid = -1;  // construction project, -1 none
  QString pk = QStringLiteral("o");
  QString st;  // the document's date; empty: the date of the row's moment
};

void insertLedgerRow(Database& db, const QString& table, const PostingMoment& at, const LedgerRow& row);

// Adds `signedAmount` to the running balance of the person `name` in the
// master table (`mashkhas`, `mashkhas2`) and stamps it with the moment. The person must
// exist: no row changed raises the "changed by another user" error. The cash
// box is held first (holdCashBox), so every writer takes the two in one order.
void updateBalance(Database& db, const QString& table, const QString& name, double signedAmount,
                   const PostingMoment& at);

// ---------------------------------------------------------------- persons

struct PersonRow {
  QString esm;
  QString phone;
  QString address;
  QString gooroh;
  QString tozihat;
  QString ezamen;  // guarantor
  QString tozihatzamen;  // note on the guarantor
  double saghf = 0;  // credit ceiling
  // The moment of the save that makes the person: momentValue(at) of the
  // moment its transaction checked (a text only where no year is asked: a
  // test's fixture).
  QVariant tarikh;
};

// A new person with balance 0 in `mashkhas` or `mashkhas2`; gives its code.
// A name longer than its column is refused (AppError with
// personNameTooLongText); the other texts are cut to their columns.
QString insertPerson(Database& db, const QString& table, const PersonRow& person);
QString personNameTooLongText(int size);


// ---------------------------------------------------------------- expenses
// Expense and income rows (`hazineh`). Invoice saves write them too (their
// discounts and row discounts), so the writer is the books', not the expense
// windows'.

struct ExpenseRow {
  qint64 code = 0;  // negative, from nextHazinehID
  QString kind;
  qint64 fakcode = 0;
  double naghd = 0;
  double mablagh = 0;
  QString sharh;
  double gn = 0;
  QString pardar;
};
// Its date-time `tarikh` is the moment it is written with.
void insertExpenseRow(Database& db, const QString& table, const PostingMoment& at, const ExpenseRow& row);
