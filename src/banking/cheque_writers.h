#pragma once
// Writers of the banking tables: banks, cheques and transfers (`checkk` and
// its archive twin), and vouchers. They run inside the caller's transaction
// and raise their errors to it.

#include <QList>
#include <QString>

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
  QString tarikhvoorod;
};
// Gives the new voucher's code.
QString insertVoucher(Database& db, const QString& table, const VoucherRow& row);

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
  QString tarikhvoorod;
  QString bankhesab;
  QString status;
  QString ashkhasTable;  // "ashkhas" or "ashkhas2"
  QString fAshkhasTable;  // "اشخاص" or "سرمایه"
  qint64 kfakcode = 0;
};
// A new row of `checkk`; gives its code.
QString insertChequeRecord(Database& db, const ChequeRow& row);
// Copies a cheque between `checkk` and `bcheckk` keeping its code, or writes
// the archive placeholder (code -1).
void insertChequeRowWithCode(Database& db, const QString& table, qint64 code, const ChequeRow& row);

// Moves a finished cheque or transfer of `checkk` into the archive `bcheckk`
// with its code and stored values, its entry date cut to the date; the live
// row must still stand with the same status (exactly one row deleted).
void moveChequeToArchive(Database& db, qint64 code, const ChequeRow& stored);

// Deletes the matching rows of a cheque table (`checkk`, `bcheckk`); gives
// their number. A cheque that was deposited, passed, spent or voided is not
// deleted: its postings live elsewhere, and the first one found raises the
// refusal that names its status. With `mustExist`, no row raises the
// "already deleted" refusal.
int deleteCheques(Database& db, const QString& table, const QList<Condition>& conditions, bool mustExist);
