// The query tool: parameter functions, saved query files and the menu, the
// read-only runner on both engines, and the maintenance menu's guards.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardItemModel>

#include "books/rights.h"
#include "books/session.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"
#include "shell/query_tool.h"
#include "shell/shell_texts.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"

namespace {

QueryParameterSource source() { return {querytext::caption(), QStringLiteral("1403/05/10"), false}; }

}  // namespace

// ---------------------------------------------------------------- parameters

TEST(QueryParameters, FunctionsAreFoundInAnyCaseAndTheRestStaysAsTyped) {
  ScriptedMessages m;
  const auto a = expandQueryParameters(QStringLiteral("x From T Where d>='SSubToday(30)' and n='ABC'"), source());
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, QStringLiteral("Select\rx From T Where d>='1403/04/11' and n='ABC'"));
  const auto b = expandQueryParameters(QStringLiteral("ssubtoday(30) sSumToday(-1) ssumtoday( 21 )"), source());
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, QStringLiteral("Select\r1403/04/11 1403/05/09 1403/05/31"));
  EXPECT_TRUE(m.shown().isEmpty());
}

TEST(QueryParameters, InputBoxesGiveTheValuesInTheTableOrder) {
  ScriptedMessages m;
  m.expectInput(QStringLiteral("از تاریخ"), QStringLiteral("1403/01/01"));
  m.expectInput(QStringLiteral("نام"), QStringLiteral("O'Neil sgettext(again)"));
  m.expectInput(QStringLiteral("حداقل"), QStringLiteral("۱۲"));
  m.expectInput(QStringLiteral("مبلغ"), QStringLiteral("1,250,000"));
  const auto q = expandQueryParameters(
      QStringLiteral("* from t where a>='SGetMoney(مبلغ)' and d>='sgettarikh(از تاریخ)' and n='sgettext(نام)' "
                     "and c>=sgetnum(حداقل)"),
      source());
  ASSERT_TRUE(q);
  EXPECT_EQ(*q, QStringLiteral("Select\r* from t where a>='1250000' and d>='1403/01/01' and n='O''Neil "
                               "sgettext(again)' and c>=12"));
}

TEST(QueryParameters, AnEmptyArgumentOrACancelledBoxRunsNothing) {
  {
    ScriptedMessages m;
    EXPECT_FALSE(expandQueryParameters(QStringLiteral("* from t where a > sgetnum() and b"), source()));
    EXPECT_EQ(m.last().toStdString(), QStringLiteral("پارامتر تابع نوشته نشده\rsgetnum()\rCharacter NO.=20").toStdString());
  }
  {
    ScriptedMessages m;
    m.expectInput(QStringLiteral("اول"), QStringLiteral("1"));
    m.expectInput(QStringLiteral("دوم"), QString());
    EXPECT_FALSE(expandQueryParameters(QStringLiteral("sgettext(اول) sgettext(دوم)"), source()));
  }
  {
    ScriptedMessages m;
    EXPECT_FALSE(expandQueryParameters(QStringLiteral("ssumtoday(x)"), source()));
    EXPECT_TRUE(m.wasShown(querytext::programError()));
  }
}

// ---------------------------------------------------------------- files

TEST(SavedQueries, AddTakesTheFirstFreeNumberThenOverwritesThatFile) {
  TempDataFolder folder;
  writeSavedQuery(savedQueryPath(0), {QStringLiteral("صفر"), QStringLiteral("1")});
  writeSavedQuery(savedQueryPath(2), {QStringLiteral("دو"), QStringLiteral("2")});
  const QString elsewhere = folder.path(QStringLiteral("mine.dlq"));
  writeSavedQuery(elsewhere, {QStringLiteral("x"), QStringLiteral("y")});
  const QString first = queryFileForAdd(elsewhere);
  EXPECT_EQ(first, savedQueryPath(1));
  const SavedQuery q{QStringLiteral("چک ها"), QStringLiteral("* From Checkk\nWhere kind='دریافتی'")};
  writeSavedQuery(first, q);
  EXPECT_EQ(queryFileForAdd(first), first);
  EXPECT_EQ(readSavedQuery(first), q);
  // UTF-8, lines ended by CR LF.
  QFile f(first);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QStringLiteral("چک ها\r\n* From Checkk\r\nWhere kind='دریافتی'\r\n").toUtf8());
  EXPECT_EQ(withQueryExtension(QStringLiteral("a.DLQ")), QStringLiteral("a.DLQ"));
  EXPECT_EQ(withQueryExtension(QStringLiteral("a")), QStringLiteral("a.dlq"));
}

TEST(SavedQueries, TheMenuListsNumberedFilesWithTheirMarkers) {
  TempDataFolder folder;
  writeSavedQuery(savedQueryPath(10), {QStringLiteral("- sales"), QStringLiteral("1")});
  writeSavedQuery(savedQueryPath(2), {QStringLiteral("Stock & sales"), QStringLiteral("1")});
  writeSavedQuery(savedQueryPath(3), {QString(), QStringLiteral("1")});
  writeSavedQuery(savedQueryPath(4), {QStringLiteral("چک ها"), QStringLiteral("1")});
  writeSavedQuery(QDir(savedQueriesFolder()).filePath(QStringLiteral("notes.dlq")), {QStringLiteral("n"), QString()});
  const QList<SavedQueryItem> items = savedQueryMenu();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0].number, 2);
  EXPECT_EQ(items[0].caption, QStringLiteral("&Stock && sales"));
  EXPECT_EQ(items[1].caption, QStringLiteral("&3.dlq"));
  EXPECT_EQ(items[2].caption, QStringLiteral("&چک ها"));
  // "s" is marked already (in any case); the next letter is.
  EXPECT_EQ(items[3].caption, QStringLiteral("- s&ales"));
  EXPECT_EQ(items[3].path, savedQueryPath(10));
}

TEST(SavedQueries, TheAccessCodeAndTheTimeoutAreSettings) {
  TempDataFolder folder;
  EXPECT_EQ(queryTimeoutSeconds(), 30);
  EXPECT_TRUE(checkMaintenanceCode(QStringLiteral("3796")));
  setMaintenanceCode(QStringLiteral("Kod-42"));
  EXPECT_FALSE(checkMaintenanceCode(QStringLiteral("3796")));
  EXPECT_FALSE(checkMaintenanceCode(QStringLiteral("kod-42")));
  EXPECT_TRUE(checkMaintenanceCode(QStringLiteral("Kod-42")));
  EXPECT_FALSE(folder.readFile(QStringLiteral("daftar.ini")).contains(QStringLiteral("Kod-42")));
  setQueryTimeoutSeconds(5);
  EXPECT_EQ(queryTimeoutSeconds(), 5);
}

// ---------------------------------------------------------------- runner

class QueryRunnerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    db().exec(QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('1403/01/01-10:00:00', 'a', 'u')"));
    db().exec(QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('1403/01/02-10:00:00', 'b', 'u')"));
  }
  int notes() { return db().scalar(QStringLiteral("SELECT count(*) FROM mes")).toInt(); }
  QueryResult run(const QString& sql, int ms = 30000) { return runReadOnlyQuery(db().info(), sql, ms); }
};

TEST_P(QueryRunnerTest, ASelectGivesItsColumnsAndRows) {
  const QueryResult r = run(QStringLiteral("Select\rmessage As \"شرح\", key From mes Order By tarikh;"));
  EXPECT_EQ(r.columns, (QStringList{QStringLiteral("شرح"), QStringLiteral("key")}));
  ASSERT_EQ(r.rows.size(), 2);
  EXPECT_EQ(r.rows[1][0].toString(), QStringLiteral("b"));
  EXPECT_EQ(r.rows[1][1].typeId(), QMetaType::LongLong);
  // Blanks and a comment after the statement are not a second one.
  EXPECT_EQ(run(QStringLiteral("select 1 ;  -- end")).rows.size(), 1);
}

TEST_P(QueryRunnerTest, WritesAndSecondStatementsChangeNothing) {
  const QStringList refused = {
      QStringLiteral("UPDATE mes SET su = 's'"),
      QStringLiteral("DELETE FROM mes"),
      QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('x', 'y', 'u')"),
      QStringLiteral("DROP TABLE mes"),
      QStringLiteral("CREATE TABLE zz (x integer)"),
      QStringLiteral("Select\r1; DELETE FROM mes"),
      QStringLiteral("select count(*) from mes; commit; delete from mes"),
  };
  for (const QString& sql : refused) {
    try {
      run(sql);
      ADD_FAILURE() << "ran: " << sql.toStdString();
    } catch (const DbError& e) {
      EXPECT_NE(e.kind(), DbError::Kind::Connection) << e.text().toStdString();
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), querytext::oneStatementOnly());
    }
  }
  EXPECT_EQ(notes(), 2);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mes WHERE su = 's'")).toInt(), 0);
  EXPECT_FALSE(db().tableExists(QStringLiteral("zz")));
  EXPECT_TRUE(db().tableExists(QStringLiteral("mes")));
}

TEST_P(QueryRunnerTest, AQueryPastItsTimeStops) {
  const QString endless = QStringLiteral(
      "select count(*) from (with recursive c(x) as (select 1 union all select x + 1 from c) select x from c) t");
  try {
    run(endless, 300);
    FAIL() << "the query ran to its end";
  } catch (const QueryTimedOut& e) {
    EXPECT_EQ(e.seconds(), 1);
    EXPECT_EQ(e.text(), querytext::timedOut(1));
  }
  // The next query runs as usual.
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
}

INSTANTIATE_ENGINES(QueryRunnerTest);

TEST(QueryResultSearch, TenDigitsSearchTextColumnsOnly) {
  QStandardItemModel model(0, 2);
  auto row = [&](const QVariant& text, const QVariant& number) {
    auto* a = new QStandardItem;
    a->setData(text, Qt::EditRole);
    auto* b = new QStandardItem;
    b->setData(number, Qt::EditRole);
    model.appendRow({a, b});
  };
  row(QStringLiteral("code 1234567890"), 1);
  row(QStringLiteral("other"), qint64(1234567890));
  row(QStringLiteral("x"), 123);
  GridSearchFilter filter;
  filter.setSourceModel(&model);
  filter.filterGridAllColumns(QStringLiteral("1234567890"));
  ASSERT_EQ(filter.rowCount(), 1);
  EXPECT_EQ(filter.data(filter.index(0, 0)).toString(), QStringLiteral("code 1234567890"));
  filter.filterGridAllColumns(QStringLiteral("۱۲۳"));
  EXPECT_EQ(filter.rowCount(), 2);  // the text holding it and the number equal to it
}

// ---------------------------------------------------------------- maintenance

class QueryMaintenanceTest : public EngineTest {
 protected:
  void TearDown() override {
    Session::instance().reset();
    EngineTest::TearDown();
  }
  TempDataFolder folder_;
};

TEST_P(QueryMaintenanceTest, OnlyTheAdministratorRunsStatementsAfterTheQuestionAndTheCode) {
  db().exec(QStringLiteral("INSERT INTO WDeletedRecords VALUES ('mes', '1', '', '')"));
  const QString del = deletedRecordsStatement();
  auto rows = [&] { return db().scalar(QStringLiteral("SELECT count(*) FROM WDeletedRecords")).toInt(); };
  Session::instance().logIn(QStringLiteral("clerk"), fullRights());
  {
    ScriptedMessages m;
    EXPECT_FALSE(executeMaintenanceStatement(db(), del, querytext::caption()));
    EXPECT_TRUE(m.wasShown(shelltext::onlyAdminAction()));
  }
  Session::instance().logIn(shelltext::administrator(), fullRights());
  {
    ScriptedMessages m;
    m.expect(querytext::executeQuestion(), MR_NO);
    EXPECT_FALSE(executeMaintenanceStatement(db(), del, querytext::caption()));
  }
  {
    ScriptedMessages m;
    m.expect(querytext::executeQuestion(), MR_YES);
    m.expectInput(querytext::codePrompt(), QStringLiteral("1234"));
    EXPECT_FALSE(executeMaintenanceStatement(db(), del, querytext::caption()));
    EXPECT_TRUE(m.wasShown(querytext::wrongCode()));
  }
  EXPECT_EQ(rows(), 1);
  {
    ScriptedMessages m;
    m.expect(querytext::executeQuestion(), MR_YES);
    m.expectInput(querytext::codePrompt(), QStringLiteral("3796"));
    EXPECT_TRUE(executeMaintenanceStatement(db(), del, querytext::caption()));
    EXPECT_TRUE(m.wasShown(querytext::executeDone()));
  }
  EXPECT_EQ(rows(), 0);
  // The dates of the person ledger, on either engine.
  ScriptedMessages m;
  m.expect(querytext::executeQuestion(), MR_YES);
  m.expectInput(querytext::codePrompt(), QStringLiteral("3796"));
  EXPECT_TRUE(executeMaintenanceStatement(db(), personDatesStatement(), querytext::caption()));
}

INSTANTIATE_ENGINES(QueryMaintenanceTest);
