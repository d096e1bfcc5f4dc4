#pragma once
// The expense windows on a test main window: a fiscal year, the
// administrator logged in on a fixed working day, an expense type, and the
// settings database of a throwaway data folder.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "books/fiscal_year.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "expenses/ui/expenses_installer.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "support/test_db.h"
#include "support/ui/test_host.h"
#include "support/test_transactions.h"

inline const QString kExpenseDay = QStringLiteral("1403/02/10");
inline const QString kExpenseType = QStringLiteral("اجاره");

class ExpenseWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    FiscalYearGuard::setClock([] { return kExpenseDay; }, [] { return QStringLiteral("10:20:30"); });
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    ASSERT_TRUE(Session::instance().setWorkingDate(kExpenseDay));
    db().exec(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES (?, ?)"), {words::groupExpense(), kExpenseType});
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    host = std::make_unique<TestHost>(db(), prefs.get());
    install(*host);
    host->show();
  }
  void TearDown() override {
    closeHost(host);
    Session::instance().reset();
    setWorkingDate(QString());
    FiscalYearGuard::resetClock();
    prefs.reset();
    EngineTest::TearDown();
  }
  // The windows the test's main window offers.
  virtual void install(TestHost& on) { installExpenses(on); }

  QTemporaryDir dir;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
};
