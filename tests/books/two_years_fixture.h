#pragma once
// Books of two years for the tests of the books' door and its guards: the
// closed year 1402 ends where the active 1403 starts, at 10:00 of its first
// day. The cash book holds a row of each year.

#include <QString>

#include "books/fiscal_year.h"
#include "foundation/db/database.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

class TwoYearsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FiscalYearGuard::setClock([] { return QStringLiteral("1403/06/01"); }, [] { return QStringLiteral("12:00:00"); });
    FiscalYearGuard::createYear(db(), QStringLiteral("1402"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("0"));
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("1"));
    closedRow_ = plantCashRow(QStringLiteral("1402/12/20-09:00:00"), 50);
    openRow_ = plantCashRow(QStringLiteral("1403/02/01-09:00:00"), 70);
  }
  void TearDown() override {
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }
  qint64 plantCashRow(const QString& at, double amount) {
    return db().insertReturningKey(planted,
                                   QStringLiteral("INSERT INTO sandoogh (moojodi,tarikh,amal,sharh,Bestankar_bdehkar,nov,"
                                                  "karkard,code_karbar,B_darsad_other) VALUES (0,?,'a','row',?,'n','k','u','')"),
                                   {at, amount}, QStringLiteral("keylid"));
  }

  qint64 closedRow_ = 0;  // the closed year's cash row
  qint64 openRow_ = 0;    // the active year's
};
