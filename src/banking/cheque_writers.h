#pragma once
// Writers of the banking tables: banks, cheques and transfers (`checkk` and
// its archive twin), and vouchers. They run inside the caller's transaction
// and raise their errors to it.

#include <QList>
#include <QString>

#include "books/posting_moment.h"
#include "foundation/db/sql_builders.h"

class Database;

void insertBank(Database& db, const QString& table, const QString& bankName, const QString& accountNumber,
                double balance, const QString& lastChequeNumber);

struct VoucherRow {
  qint64 fakcode = 0;
  qint64 hcode = 0;
  QString person;
  QString direction;  // "دریافتی" or "پرداختی"
  double amount = 0;
  double percent = 0;
  double finalAmount = 0;
};
// Gives the new voucher's code. Its entry moment `tarikhvoorod` is the moment
// it is written with.
QString insertVoucher(Database& db, const QString& table, const PostingMoment& entry, const VoucherRow& row);

struct ChequeRow {
  qint64 fakcode = 0;
  qint64 faknum = 0;
  QString esmcode;
  QString kind;  // "دریافتی" or "پرداختی"
  QString shoomarehch;
  QString bank;
  QString tarikh;  // due date
  QString sharh;
  QString shhesab;
  double mablaghch = 0;
  QString bankhesab;
  QString status;
  QString ashkhasTable;  // "ashkhas" or "ashkhas2"
  QString fAshkhasTable;  // "اشخاص" or "سرمایه"
  qint64 kfakcode = 0;
};
// A new row of `checkk`; gives its code. Its entry moment `tarikhvoorod` is
// the moment it is written with; its due date `tarikh` is the row's own.
QString insertChequeRecord(Database& db, const PostingMoment& entry, const ChequeRow& row);
// Copies a cheque between `checkk` and `bcheckk` keeping its code, or writes
// the archive placeholder (code -1), with the entry moment `entry` (the
// stored row's, as the work that holds the database alone keeps it).
void insertChequeRowWithCode(Database& db, const QString& table, qint64 code, const PostingMoment& entry,
                             const ChequeRow& row);

// Moves a finished cheque or transfer of `checkk` into the archive `bcheckk`
// with its code and stored values, its entry date cut to the date (`entryDate`,
// the stored entry moment's date); the live row must still stand with the same
// status (exactly one row deleted).
void moveChequeToArchive(Database& db, qint64 code, const PostingMoment& entryDate, const ChequeRow& stored);

// Deletes the matching rows of a cheque table (`checkk`, `bcheckk`); gives
// their number. A cheque that was deposited, passed, spent or voided is not
// deleted: its postings live elsewhere, and the first one found raises the
// refusal that names its status. With `mustExist`, no row raises the
// "already deleted" refusal.
int deleteCheques(Database& db, const QString& table, const QList<Condition>& conditions, bool mustExist);
