#pragma once
// A fresh database with a first fiscal year and a logged-in administrator, and
// small readers of the persons' rows the tests check.

#include <QSqlQuery>

#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "persons/person_entry.h"
#include "support/test_db.h"

class PersonsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TNY_Lib::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    logInAdministrator();
  }
  void TearDown() override {
    Session::instance().reset();
    EngineTest::TearDown();
  }
  void logInAdministrator() { Session::instance().logIn(sessiontext::administrator(), fullRights()); }
  void logInClerk(bool mayChangeDelete) {
    Rights r = noRights();
    r[QStringLiteral("bactdelall")] = mayChangeDelete;
    Session::instance().logIn(QStringLiteral("clerk"), r);
  }
  PostingContext ctx() { return PostingContext{db(), Session::instance().currentUser(), QString()}; }

  // A new person of the book with the rules' minimum: a group and an address.
  QString newPerson(const QString& name, const PersonBook& book = PersonBook::persons(), double balance = 0,
                    int kind = -1) {
    PersonEntry e;
    e.name = name;
    e.group = words::groupAll();
    e.address = QStringLiteral("address of ") + name;
    e.balance = balance == 0 ? QString() : QString::number(balance);
    e.balanceKind = kind;
    return saveNewPerson(ctx(), book, e, defaultTaxIdentity(QStringLiteral("-1"), e.address, ctx().nowDateTime()));
  }

  int count(const QString& sql, const QVariantList& v = {}) { return db().scalar(sql, v).toInt(); }
  double number(const QString& sql, const QVariantList& v = {}) { return db().scalar(sql, v).toDouble(); }
  double balance(const QString& name, const QString& master = QStringLiteral("mashkhas")) {
    return number(QStringLiteral("SELECT mondeh FROM ") + master + QStringLiteral(" WHERE esm = ?"), {name});
  }
};
