/*
 * Prepares the state the statement tests build on and clears it away again. SetUp brings up the
 * database through the base class first, because the year, the login and the person are all set up
 * on top of it. A test then plants rows with addRow, hands matching list rows from shown to the
 * code under test together with ctx() and book(), and compares balances and counts. The logged-in
 * user lives in the Session singleton, so TearDown resets it before the base class cleans up.
 */
#pragma once
// A fresh database with a first fiscal year, a logged-in user and a person in
// each book, and readers of what a posting leaves behind.

#include <QSqlQuery>

#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/postings.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "persons/statement.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

class StatementTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The year starts at an all-zero moment, which as text sorts before every real date, so a test
    // may post on a 1403 date without first moving the start.
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    addPerson(QStringLiteral("mashkhas"), person());
  }
  void TearDown() override {
    Session::instance().reset();
    EngineTest::TearDown();
  }

  static QString person() { return QStringLiteral("علی رضایی"); }
  // Reads the current user at each call, so a context taken before logInClerk or another login
  // still carries the former user.
  PostingContext ctx() { return PostingContext{db(), Session::instance().currentUser(), QString()}; }
  StatementBook book(const QString& name = person(), const QString& table = QStringLiteral("ashkhas")) {
    StatementBook b;
    b.person = name;
    b.ledgerTable = table;
    b.bookWord = bookWordOf(table);
    return b;
  }
  void logInClerk(bool mayChangeDelete) {
    Rights r = noRights();
    r[QStringLiteral("bactdelall")] = mayChangeDelete;
    Session::instance().logIn(QStringLiteral("clerk"), r);
  }

  void addPerson(const QString& table, const QString& name) {
    TestTransaction tx(db());
    PersonRow p;
    p.esm = name;
    p.tarikh = words::defaultPersonDateTime();
    insertPerson(db(), table, p);
    tx.commit();
  }
  // A ledger row written as a posting would, with its balance.
  qint64 addRow(const QString& kind, double amount, const QString& tarikh, const QString& sharh = QStringLiteral("ردیف"),
                const QString& name = person(), const QString& table = QStringLiteral("ashkhas")) {
    TestTransaction tx(db());
    const qint64 key = nextAshkhasKey(db()).toLongLong();
    LedgerRow r;
    r.fchcode = key;
    r.kind = kind;
    r.esmcode = name;
    r.sharh = sharh;
    r.amount = amount;
    insertLedgerRow(db(), table, testMoment(tarikh), r);
    // The balance sits in the table named "m" plus the ledger's name: a row in "ashkhas" moves
    // mondeh in "mashkhas". That is why balance() takes the second name while addRow and book take
    // the first.
    updateBalance(db(), QStringLiteral("m") + table, name, amount, testMoment(tarikh));
    tx.commit();
    return key;
  }

  // A statement row as the list shows it.
  StatementRow shown(qint64 key, const QString& kind, const QString& tarikh, const QString& sharh = QStringLiteral("ردیف")) {
    StatementRow r;
    r.fchcode = key;
    r.kind = kind;
    r.esmcode = person();
    r.tarikh = tarikh;
    // The day is the first ten characters: "1403/02/01-10:00:00" gives "1403/02/01".
    r.st = tarikh.left(10);
    r.sharh = sharh;
    return r;
  }
  double balance(const QString& name = person(), const QString& table = QStringLiteral("mashkhas")) {
    return db().scalar(QStringLiteral("SELECT mondeh FROM ") + table + QStringLiteral(" WHERE esm=?"), {name}).toDouble();
  }
  double cashBox() { return readCashBalance(db()); }
  int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
};
