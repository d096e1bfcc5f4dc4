#pragma once
// A fresh database in its first fiscal year with the administrator logged
// in, and the other users the rights tests log in.

#include "books/fiscal_year.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "support/test_db.h"

class FirstYearTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    logInAdministrator();
  }
  void TearDown() override {
    Session::instance().reset();
    BooksTest::TearDown();
  }
  void logInAdministrator() { Session::instance().logIn(sessiontext::administrator(), fullRights()); }
  // A user without the administrator's name, with or without the right to change and delete.
  void logInClerk(bool mayChangeDelete) {
    Rights r = noRights();
    r[QStringLiteral("bactdelall")] = mayChangeDelete;
    Session::instance().logIn(QStringLiteral("clerk"), r);
  }
  int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
};
