/*
 * Gives banking tests a common way to set up rows and read results on one database. The writers
 * commit before they return, and those that add a bank or cheque hand back its code, so a test can
 * address that row in later queries. The readers fetch one value and convert it, with the names
 * bound as parameters.
 */
#pragma once
// A fresh database in its first fiscal year with the administrator logged
// in, and short writers and readers of the banking rows the tests check.

#include <QSqlQuery>

#include "banking/cheque_writers.h"
#include "books/books_fixture.h"
#include "books/first_year_fixture.h"
#include "books/stored_words.h"
#include "support/test_transactions.h"

class BankingTest : public FirstYearTest {
 protected:
  // The first year closed and a later one active.
  void moveToLaterYear() {
    db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive=0"));
    FiscalYearGuard::createYear(db(), QStringLiteral("1404"), QStringLiteral("1404/01/01-00:00:00"), QStringLiteral("1"));
  }
  // Built anew on each call, so a login made in mid-test takes effect from the next call. The
  // posting day stays fixed at 1403/02/10.
  PostingContext ctx() {
    return PostingContext{db(), Session::instance().currentUser(), QStringLiteral("1403/02/10")};
  }

  qint64 bank(const QString& name, double balance = 0, const QString& number = QStringLiteral("123-456")) {
    TestTransaction tx(db());
    insertBank(db(), QStringLiteral("bank"), name, number, balance, QStringLiteral("0"));
    tx.commit();
    return db().scalar(QStringLiteral("SELECT code FROM bank WHERE Esmbank=?"), {name}).toLongLong();
  }
  double balance(const QString& name) {
    return db().scalar(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank=?"), {name}).toDouble();
  }
  double number(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  QString text(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toString(); }
  double cash() { return readCashBalance(db()); }
  // The table name is joined into the SQL because a placeholder can stand for a value but not for
  // a table.
  double mondeh(const QString& person, const QString& table = QStringLiteral("mashkhas")) {
    return number(QStringLiteral("SELECT mondeh FROM ") + table + QStringLiteral(" WHERE esm=?"), {person});
  }

  // A cheque or transfer row in `checkk` (or, archived, in `bcheckk` under `code`).
  qint64 cheque(const QString& kind, const QString& status, const QString& bankName, const QString& bankhesab = QString(),
                const QString& table = QStringLiteral("checkk"), qint64 code = 0) {
    ChequeRow r;
    r.esmcode = QStringLiteral("payee");
    r.kind = kind;
    r.status = status;
    r.bank = bankName;
    r.bankhesab = bankhesab;
    r.shhesab = QStringLiteral("old-number");
    r.tarikh = QStringLiteral("1403/05/01");
    r.shoomarehch = QStringLiteral("777");
    r.mablaghch = 10;
    r.ashkhasTable = words::ledgerPersons();
    r.fAshkhasTable = words::bookPersons();
    TestTransaction tx(db());
    // In `checkk` the insert assigns the code and the argument is overwritten; for another table
    // the caller's `code` is stored and returned unchanged.
    if (table == QLatin1String("checkk"))
      code = insertChequeRecord(db(), testMoment(books::dateTime()), r).toLongLong();
    else
      insertChequeRowWithCode(db(), table, code, testMoment(books::dateTime()), r);
    tx.commit();
    return code;
  }
};
