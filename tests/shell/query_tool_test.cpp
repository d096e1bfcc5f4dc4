// The query tool: parameter functions, saved query files and the menu, the
// read-only runner on both engines, and the maintenance menu's guards.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItemModel>
#include <QThread>
#include <QUuid>
#include <limits>
#include <signal.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include "books/main_database.h"
#include "books/reader_role.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/text/bidi_text.h"
#include "shell/query_child.h"
#include "shell/query_execute.h"
#include "shell/query_failures.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"
#include "shell/query_tool.h"
#include "shell/shell_texts.h"
#include "shell/typed_statement_fixture.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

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
    db().exec(planted, QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('1403/01/01-10:00:00', 'a', 'u')"));
    db().exec(planted, QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('1403/01/02-10:00:00', 'b', 'u')"));
  }
  int notes() { return db().scalar(QStringLiteral("SELECT count(*) FROM mes")).toInt(); }
  QueryResult run(const QString& sql, int ms = 30000, int rows = kDefaultQueryRowLimit) {
    return runReadOnlyQuery(db().info(), sql, ms, rows);
  }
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
      EXPECT_TRUE(e.text() == querytext::oneStatementOnly() || e.text() == querytext::readOnly())
          << e.text().toStdString();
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

// Only a statement that reads rows runs; the rest is refused with the tool's
// message before anything reaches the database.
TEST_P(QueryRunnerTest, OnlyAStatementThatReadsRowsRuns) {
  const QStringList refused = {
      QStringLiteral("COMMIT"),
      QStringLiteral("begin"),
      QStringLiteral("ROLLBACK"),
      QStringLiteral("SET statement_timeout = 0"),
      QStringLiteral("PRAGMA query_only = 0"),
      QStringLiteral("ATTACH DATABASE 'x.db' AS x"),
      QStringLiteral("COPY mes TO STDOUT"),
      QStringLiteral("DO $$ begin perform 1; end $$"),
      QStringLiteral("CALL nothing()"),
      QStringLiteral("EXPLAIN ANALYZE select 1"),
      QStringLiteral("  -- a comment\n /* and another */ VACUUM"),
      QStringLiteral("DELETE FROM mes"),
      QString(),
  };
  for (const QString& sql : refused) {
    try {
      run(sql);
      ADD_FAILURE() << "ran: " << sql.toStdString();
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), querytext::readOnly()) << sql.toStdString();
    }
  }
  for (const QString& sql : {QStringLiteral("select 1; commit"), QStringLiteral("select ';' ; delete from mes"),
                             QStringLiteral("select 1 /* ; */ ; /* a */ select 2")}) {
    try {
      run(sql);
      ADD_FAILURE() << "ran: " << sql.toStdString();
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), querytext::oneStatementOnly()) << sql.toStdString();
    }
  }
  EXPECT_EQ(notes(), 2);
  // Brackets, comments and quotes are read as the engines read them.
  EXPECT_EQ(run(QStringLiteral("select message from mes where message = 'a;b' or message = 'a'")).rows.size(), 1);
  EXPECT_EQ(run(QStringLiteral("/* ; */ with t as (select 1 as x) select x from t; -- ;")).rows.size(), 1);
  EXPECT_EQ(run(QStringLiteral("values (1), (2)")).rows.size(), 2);
}

// An endless query stops at the row limit and says that more rows were left.
TEST_P(QueryRunnerTest, ReadingStopsAtTheRowLimit) {
  const QString endless =
      QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) select x from c");
  const QueryResult r = run(endless, 20000, 1000);
  EXPECT_TRUE(r.truncated);
  ASSERT_EQ(r.rows.size(), 1000);
  EXPECT_EQ(r.rows.last().at(0).toInt(), 1000);
  // Exactly as many rows as the limit: nothing was left.
  const QueryResult all = run(QStringLiteral("select message from mes"), 20000, 2);
  EXPECT_FALSE(all.truncated);
  EXPECT_EQ(all.rows.size(), 2);
  // The default limit holds an endless query too, long before its time.
  const QueryResult many = run(endless, 60000);
  EXPECT_TRUE(many.truncated);
  EXPECT_EQ(many.rows.size(), kDefaultQueryRowLimit);
  // The connection is free again.
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
}

// Rows of large cells stop at the size limit, long before the row limit, with
// the result holding no more than the limit; the setting gives it in
// megabytes.
TEST_P(QueryRunnerTest, ReadingStopsAtTheSizeLimit) {
  // Endless rows of one megabyte (a text of 1,000,000 characters) each.
  const QString cell = db().isPostgres() ? QStringLiteral("repeat('x', 1000000)")
                                         : QStringLiteral("hex(zeroblob(500000))");
  const QString endless =
      QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) select x, %1 as big from c")
          .arg(cell);
  auto cellBytes = [](const QueryResult& r) {
    qint64 n = 0;
    for (const QVariantList& row : r.rows)
      for (const QVariant& v : row) n += v.typeId() == QMetaType::QString ? v.toString().toUtf8().size() : 8;
    return n;
  };
  const qint64 limit = 10LL * 1000 * 1000;
  const QueryResult r = runReadOnlyQuery(db().info(), endless, 60000, kDefaultQueryRowLimit, limit);
  EXPECT_TRUE(r.truncated);
  ASSERT_EQ(r.rows.size(), 9);  // a tenth would pass ten million bytes
  EXPECT_EQ(r.rows.last().at(1).toString().size(), 1000000);
  EXPECT_LE(cellBytes(r), limit);
  EXPECT_LE(r.bytes, limit);
  // The default: 64 MB, 67 rows of a megabyte.
  const QueryResult byDefault = run(endless, 60000);
  EXPECT_TRUE(byDefault.truncated);
  EXPECT_EQ(byDefault.rows.size(), 67);
  EXPECT_LE(cellBytes(byDefault), kDefaultQueryByteLimit);
  // Small rows are not held back by it; the connection is free again.
  EXPECT_FALSE(run(QStringLiteral("select message from mes"), 20000, 10).truncated);
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
}

// A value or a row larger than the size limit is refused with the tool's
// message before the program holds it: on SQLite when it would be made, on a
// server before it is sent. Values each within the limit that together take
// more of SQLite's memory than the budget are refused too.
TEST_P(QueryRunnerTest, AValueLargerThanTheSizeLimitIsRefusedBeforeItIsRead) {
  struct Case {
    QString sql;
    qint64 limit;
    QString message;
  };
  auto blobs = [&](int count, int bytes) {
    QStringList values;
    for (int i = 0; i < count; ++i)
      values << (db().isPostgres() ? QStringLiteral("repeat('0123456789', %1)").arg(bytes / 10)
                                   : QStringLiteral("randomblob(%1)").arg(bytes));
    return QStringLiteral("select ") + values.join(QStringLiteral(", "));
  };
  QList<Case> cases = {
      // Two values of 100 MB (one of 70 MB on a server): more than the
      // default limit of 64 MB.
      {db().isPostgres() ? blobs(1, 70'000'000) : blobs(2, 100'000'000), kDefaultQueryByteLimit,
       querytext::valueTooLarge(64)},
      // A row of two values of 3 MB past a limit of 5 MB, each within it.
      {blobs(2, 3'000'000), 5LL * 1024 * 1024, querytext::valueTooLarge(5)},
  };
  if (!db().isPostgres()) {
    // Forty values of 3 MB, each within a limit of 4 MB, held together in
    // SQLite's memory: more than its budget of 48 MB.
    cases.append({blobs(40, 3'000'000), 4LL * 1024 * 1024, querytext::tooMuchMemory(48)});
  }
  if (db().isPostgres()) {
    // A bytea counts as the hex text it is sent as: 5 MB of bytes are 10 MB.
    const QString bytes = QStringLiteral("select decode(repeat('00', 5000000), 'hex')");
    EXPECT_EQ(runReadOnlyQuery(db().info(), bytes, 30000, kDefaultQueryRowLimit, 10LL * 1024 * 1024).rows.size(), 1);
    try {
      runReadOnlyQuery(db().info(), bytes, 30000, kDefaultQueryRowLimit, 9LL * 1024 * 1024);
      ADD_FAILURE() << "read";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), querytext::valueTooLarge(9));
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql.left(60).toStdString());
    try {
      const QueryResult r = runReadOnlyQuery(db().info(), c.sql, 30000, kDefaultQueryRowLimit, c.limit);
      ADD_FAILURE() << "read " << r.rows.size() << " rows";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), c.message);
    }
  }
  // The next query runs as usual, with values up to the limit.
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
  EXPECT_EQ(runReadOnlyQuery(db().info(), blobs(1, 3'000'000), 30000, kDefaultQueryRowLimit, 4LL * 1024 * 1024).rows.size(), 1);
  // On a server the check leaves the statement's order, names and values as
  // they were.
  const QueryResult ordered = run(QStringLiteral("select message, null as n, message as n, %1 as c from mes "
                                                 "order by tarikh desc; -- last")
                                      .arg(db().isPostgres() ? QStringLiteral("'ab'::char(4)") : QStringLiteral("'ab  '")));
  ASSERT_EQ(ordered.rows.size(), 2);
  EXPECT_EQ(ordered.columns, (QStringList{QStringLiteral("message"), QStringLiteral("n"), QStringLiteral("n"),
                                          QStringLiteral("c")}));
  EXPECT_EQ(ordered.rows[0], (QVariantList{QStringLiteral("b"), QVariant(), QStringLiteral("b"), QStringLiteral("ab  ")}));
}

// One step of the engine that is long by itself stops at the time limit as a
// long query does, and leaves no process behind: on SQLite instr over values
// of megabytes (half a minute and more in one call, where SQLite looks at
// nothing between), on a server a sleep, and a result of 400 columns, whose
// size check the server would compile to machine code first (20 s of it,
// which no timeout stops) before its first row.
TEST_P(QueryRunnerTest, OneLongStepStopsAtTheTimeLimit) {
  QStringList columns;
  for (int c = 1; c <= 400; ++c) columns << QStringLiteral("'' as c%1").arg(c);
  const QStringList queries =
      db().isPostgres()
          ? QStringList{QStringLiteral("select pg_sleep(60)::text"),
                        QStringLiteral("select %1, pg_sleep(0.01) as s from generate_series(1, 100000)")
                            .arg(columns.join(QStringLiteral(", ")))}
          : QStringList{QStringLiteral("select instr(zeroblob(2000000) || x'01', zeroblob(1000000) || x'01')")};
  for (const QString& sql : queries) {
    SCOPED_TRACE(sql.left(60).toStdString());
    QElapsedTimer clock;
    clock.start();
    try {
      const QueryResult r = run(sql, 1000);
      ADD_FAILURE() << "the query ran to its end, " << r.rows.size() << " rows";
    } catch (const QueryTimedOut& e) {
      EXPECT_EQ(e.text(), querytext::timedOut(1));
    }
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(childProcessesLeft(), QList<qint64>());
  }
  // The next query runs as usual.
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
  EXPECT_EQ(childProcessesLeft(), QList<qint64>());
}

// Every cell counts its room, whatever it holds: a result of empty texts and
// NULLs stops at the size limit as one of values does, rather than being read
// whole (1,600 empty columns of 20,000 rows held the program at 860 MB).
TEST_P(QueryRunnerTest, CellsOfNoBytesCountTheirRoom) {
  QStringList columns;
  for (int c = 1; c <= 32; ++c) columns << QStringLiteral("'' as e%1, null as n%1").arg(c);
  const QString rows = db().isPostgres()
                           ? QStringLiteral("generate_series(1, 10000)")
                           : QStringLiteral("(with recursive c(x) as (select 1 union all select x + 1 from c "
                                            "where x < 10000) select x from c)");
  const qint64 limit = 1024 * 1024;
  const QueryResult r = runReadOnlyQuery(
      db().info(), QStringLiteral("select %1 from %2 as t").arg(columns.join(QStringLiteral(", ")), rows), 30000,
      kDefaultQueryRowLimit, limit);
  EXPECT_TRUE(r.truncated);
  // 64 cells of 32 bytes a row: 512 rows in a megabyte.
  EXPECT_EQ(r.rows.size(), limit / (64 * kQueryCellRoom));
  EXPECT_EQ(r.bytes, limit);
}

// Work that outgrows the query's memory (a sort of endless rows, the rows of
// a set-returning function) is refused with the tool's message once it has
// taken the room a query may hold: the SQLite reader keeps its sorts in its
// limited memory, a server its temporary files within temp_file_limit.
// Before, they went to temporary files until the time was up (gigabytes).
TEST_P(QueryRunnerTest, WorkThatOutgrowsItsRoomIsRefused) {
  const qint64 limit = 4LL * 1024 * 1024;  // a budget of 48 MB
  const QString message =
      db().isPostgres() ? querytext::tooMuchTemporarySpace(48) : querytext::tooMuchMemory(48);
  QStringList queries = {QStringLiteral(
      "with recursive c(x) as (select 1 union all select x + 1 from c) select x from c order by random()")};
  if (db().isPostgres())
    queries << QStringLiteral("select array_length(array_agg(x), 1) from generate_series(1, 20000000) x");
  for (const QString& sql : queries) {
    SCOPED_TRACE(sql.toStdString());
    try {
      const QueryResult r = runReadOnlyQuery(db().info(), sql, 20000, kDefaultQueryRowLimit, limit);
      ADD_FAILURE() << "read " << r.rows.size() << " rows";
    } catch (const QueryTimedOut& e) {
      ADD_FAILURE() << "ran until its time was up";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), message);
    }
    EXPECT_EQ(childProcessesLeft(), QList<qint64>());
  }
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
}

// On SQLite a query's memory is its reader's: past the budget it is refused
// with the tool's message, and the program's own SQLite keeps its settings
// meanwhile (no heap limit of the whole program). The reader is gone after
// each.
TEST_P(QueryRunnerTest, AQueryPastItsMemoryIsRefusedInItsReader) {
  if (db().isPostgres()) GTEST_SKIP() << "a server's query takes the server's memory";
  struct Case {
    QString sql;
    qint64 limit;
    QString message;
  };
  auto blobs = [](int count, int bytes) {
    QStringList values;
    for (int i = 0; i < count; ++i) values << QStringLiteral("randomblob(%1)").arg(bytes);
    return QStringLiteral("select ") + values.join(QStringLiteral(", "));
  };
  const QList<Case> cases = {
      // Eight values of 60 MB, each within the default limit of 64 MB:
      // 480 MB, past the budget of 288 MB.
      {blobs(8, 60'000'000), kDefaultQueryByteLimit, querytext::tooMuchMemory(288)},
      // Forty values of 3 MB past a limit of 4 MB and its budget of 48 MB.
      {blobs(40, 3'000'000), 4LL * 1024 * 1024, querytext::tooMuchMemory(48)},
      // The values the issue names: each larger than any limit.
      {blobs(2, 700'000'000), kDefaultQueryByteLimit, querytext::valueTooLarge(64)},
  };
  const sqlite3_int64 hard = sqlite3_hard_heap_limit64(-1);
  const sqlite3_int64 soft = sqlite3_soft_heap_limit64(-1);
  int waits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql.left(60).toStdString());
    auto ownSettings = [&] {
      ++waits;
      EXPECT_EQ(sqlite3_hard_heap_limit64(-1), hard);
      EXPECT_EQ(sqlite3_soft_heap_limit64(-1), soft);
    };
    try {
      const QueryResult r = runReadOnlyQuery(db().info(), c.sql, 60000, kDefaultQueryRowLimit, c.limit, ownSettings);
      ADD_FAILURE() << "read " << r.rows.size() << " rows";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), c.message);
    }
    EXPECT_EQ(childProcessesLeft(), QList<qint64>());
  }
  EXPECT_GT(waits, 0);  // the settings were looked at while a reader ran
  EXPECT_EQ(sqlite3_hard_heap_limit64(-1), hard);
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
}

// This test program, started again as a program running a query that takes
// minutes in one step of SQLite (the test below).
TEST(QueryReaderChild, DISABLED_RunsALongQuery) {
  const auto info = ConnectionInfo::parse(QString::fromLocal8Bit(qgetenv(kChildDatabaseVar)));
  ASSERT_TRUE(info);
  fputs("query-started\n", stdout);
  fflush(stdout);
  runReadOnlyQuery(*info, QStringLiteral("select instr(zeroblob(8000000) || x'01', zeroblob(4000000) || x'01')"),
                   600000);
}

// The reader ends with the program that started it, however the program
// ends (here killed).
TEST_P(QueryRunnerTest, TheReaderEndsWithTheProgram) {
  if (db().isPostgres()) GTEST_SKIP() << "a server's query ends with its connection";
  std::unique_ptr<QProcess> program =
      startChildTest(QStringLiteral("QueryReaderChild.DISABLED_RunsALongQuery"), db().info().toString());
  ASSERT_TRUE(program->waitForStarted(-1));
  qint64 reader = 0;
  // Until the program has started its reader, or has ended without.
  while (reader == 0 && processRuns(program->processId())) {
    const QMap<qint64, QString> children = childrenOf(program->processId());
    for (auto it = children.begin(); it != children.end(); ++it)
      if (it.value().contains(QString::fromLatin1(kQueryReaderProgram))) reader = it.key();
    QThread::msleep(20);
  }
  ASSERT_NE(reader, 0) << "no reader started: " << program->readAll().toStdString();
  // A second into its query, which takes minutes.
  QThread::msleep(1000);
  ASSERT_TRUE(processRuns(reader));
  program->kill();
  program->waitForFinished(-1);
  QElapsedTimer clock;
  clock.start();
  while (processRuns(reader) && clock.elapsed() < 30000) QThread::msleep(20);
  EXPECT_FALSE(processRuns(reader)) << "the reader outlived the program";
}

// A reader ended by a signal while its query runs is told as it ended, in
// Persian: from outside the program (no memory message: nothing says it ran
// out of memory), or by a fault of its own; nothing is left behind.
TEST_P(QueryRunnerTest, AReaderEndedFromOutsideIsToldSo) {
  if (db().isPostgres()) GTEST_SKIP() << "a server's query has no reader of the program";
  const QString program = QString::fromLatin1(kQueryReaderProgram);
  const QList<QPair<int, QString>> cases = {
      {SIGTERM, querytext::readerStoppedFromOutside(program, ltrIsolate(QStringLiteral("SIGTERM")))},
      {SIGKILL, querytext::readerStoppedFromOutside(program, ltrIsolate(QStringLiteral("SIGKILL")))},
      {SIGSEGV, querytext::readerFailed(program, ltrIsolate(QStringLiteral("SIGSEGV")))},
  };
  for (const auto& [signal, message] : cases) {
    SCOPED_TRACE(signal);
    qint64 killed = 0;
    auto killReader = [&] {
      if (killed) return;
      const QMap<qint64, QString> children = childrenOf(QCoreApplication::applicationPid());
      for (auto it = children.begin(); it != children.end(); ++it)
        if (it.value().contains(program)) killed = it.key();
      if (killed) ::kill(static_cast<pid_t>(killed), signal);
    };
    try {
      runReadOnlyQuery(db().info(),
                       QStringLiteral("select instr(zeroblob(8000000) || x'01', zeroblob(4000000) || x'01')"), 60000,
                       kDefaultQueryRowLimit, kDefaultQueryByteLimit, killReader);
      ADD_FAILURE() << "the query ran to its end";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), message);
    } catch (const std::exception& e) {
      ADD_FAILURE() << exceptionText(e).toStdString();
    }
    EXPECT_NE(killed, 0);
    EXPECT_EQ(childProcessesLeft(), QList<qint64>());
  }
}

// The reader hands over SQLite's values as the program's own connection
// reads them: names, types, NULLs, empty texts and blobs, order.
TEST_P(QueryRunnerTest, TheReadersValuesAreSQLitesOwn) {
  if (db().isPostgres()) GTEST_SKIP() << "a server's values come through libpq";
  const QueryResult r = run(QStringLiteral(
      "select 9223372036854775807 as \"بزرگ\", -2.5e-300 as f, null as n, '' as t, x'' as e, x'00ff10' as b, "
      "'سلام' || char(0) || 'x' as z, message from mes order by tarikh desc"));
  EXPECT_EQ(r.columns, (QStringList{QStringLiteral("بزرگ"), QStringLiteral("f"), QStringLiteral("n"),
                                    QStringLiteral("t"), QStringLiteral("e"), QStringLiteral("b"), QStringLiteral("z"),
                                    QStringLiteral("message")}));
  ASSERT_EQ(r.rows.size(), 2);
  const QVariantList& row = r.rows.at(0);
  EXPECT_EQ(row.at(0).typeId(), QMetaType::LongLong);
  EXPECT_EQ(row.at(0).toLongLong(), std::numeric_limits<qint64>::max());
  EXPECT_EQ(row.at(1).typeId(), QMetaType::Double);
  EXPECT_EQ(row.at(1).toDouble(), -2.5e-300);
  EXPECT_FALSE(row.at(2).isValid());
  EXPECT_EQ(row.at(3).typeId(), QMetaType::QString);
  EXPECT_TRUE(row.at(3).toString().isEmpty());
  EXPECT_EQ(row.at(4).typeId(), QMetaType::QByteArray);
  EXPECT_TRUE(row.at(4).toByteArray().isEmpty());
  EXPECT_EQ(row.at(5).toByteArray(), QByteArray::fromHex("00ff10"));
  EXPECT_EQ(row.at(6).toString(), QStringLiteral("سلام") + QChar(0) + QStringLiteral("x"));
  EXPECT_EQ(row.at(7).toString(), QStringLiteral("b"));
  EXPECT_EQ(r.rows.at(1).at(7).toString(), QStringLiteral("a"));
  EXPECT_EQ(r.bytes, 2 * (8 + 8 + 0 + 0 + 0 + 3 + 10 + 1 + 8 * kQueryCellRoom));
  // A statement longer than a pipe holds at once, and its text of the same.
  const QString word = QString(300000, QChar(0x0634));
  const QueryResult longer = run(QStringLiteral("select '%1' as w").arg(word));
  ASSERT_EQ(longer.rows.size(), 1);
  EXPECT_EQ(longer.rows.at(0).at(0).toString(), word);
}

// A read the reader refuses is refused with the tool's words, naming what
// it refused where the database tells it, the database's words otherwise
// apart; a query's own slip is its failure, with the database's words; a
// table function reads (SQLite makes it at its first use, and may).
TEST_P(QueryRunnerTest, ARefusalNamesWhatWasRefusedAndASlipIsTheQuerysOwn) {
  struct Case {
    QString sql;
    QString refused;  // the tool's words; empty for the query's own failure
    QString words;  // the database's, of a failure
  };
  QList<Case> cases;
  if (db().isPostgres())
    cases = {
        {QStringLiteral("with d as (delete from mes returning 1) select count(*) from d"),
         querytext::readRefused(
             ltrIsolate(QStringLiteral("WITH clause containing a data-modifying statement must be at the top level"))), QString()},
        {QStringLiteral("select message from mes for update"),
         querytext::readRefused(ltrIsolate(QStringLiteral("cannot execute SELECT FOR UPDATE in a read-only transaction"))), QString()},
        {QStringLiteral("select pg_read_file('/etc/passwd')"),
         querytext::readFunctionRefused(ltrIsolate(QStringLiteral("pg_read_file"))), QString()},
        {QStringLiteral("select count(*) from pg_authid"),
         querytext::readObjectRefused(ltrIsolate(QStringLiteral("pg_authid"))), QString()},
        {QStringLiteral("select VATPercent from mes"), QString(), QStringLiteral("column \"vatpercent\" does not exist")},
    };
  else
    cases = {
        {QStringLiteral("select name from pragma_table_info('mes')"),
         querytext::readSettingRefused(ltrIsolate(QStringLiteral("pragma_table_info"))), QString()},
        {QStringLiteral("select * from mes where key > (select count(*) from pragma_index_list('mes'))"),
         querytext::readSettingRefused(ltrIsolate(QStringLiteral("pragma_index_list"))), QString()},
        {QStringLiteral("select VATPercent from mes"), QString(), QStringLiteral("no such column: VATPercent")},
    };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql.toStdString());
    try {
      run(c.sql);
      ADD_FAILURE() << "ran";
    } catch (const QueryRefused& e) {
      EXPECT_EQ(e.text(), c.refused);
    } catch (const QueryFailed& e) {
      EXPECT_TRUE(c.refused.isEmpty()) << e.text().toStdString();
      EXPECT_EQ(e.text(), c.words);
    } catch (const std::exception& e) {
      ADD_FAILURE() << exceptionText(e).toStdString();
    }
  }
  const QueryResult values =
      run(db().isPostgres() ? QStringLiteral("select value from json_array_elements('[1, 2]')")
                            : QStringLiteral("select value from json_each('[1, 2]')"));
  EXPECT_EQ(values.rows.size(), 2);
  EXPECT_EQ(notes(), 2);
}

INSTANTIATE_ENGINES(QueryRunnerTest);

// ---------------------------------------------------------------- maintenance

namespace {

class QueryMaintenanceTest : public TypedStatementFixture {
 protected:
  int count(const QString& table) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
  }
};

}  // namespace

// The two statements the menu offers are the books' writer's work; any other
// write of a table of the books is refused with its message and writes
// nothing, and a statement that writes none of them runs as typed.
TEST_P(QueryMaintenanceTest, TheMenusStatementsRunAndNoOtherWriteOfTheBooks) {
  db().exec(planted, QStringLiteral("INSERT INTO WDeletedRecords (tblName, FKey) VALUES ('mes', '1'), ('mes', '2')"));
  db().exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, mondehf, st) "
                                    "VALUES (1, 'x', 'p', '1403/02/03-10:00:00', 5, '1400/01/01')"));
  db().exec(planted, QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('1403/01/01-10:00:00', 'a', 'u')"));
  {
    ScriptedMessages m;
    EXPECT_TRUE(execute(deletedRecordsStatement(), m));
    EXPECT_EQ(m.last(), querytext::executeDone());
    EXPECT_EQ(count(QStringLiteral("WDeletedRecords")), 0);
  }
  for (const QString& dates : {personDatesStatement(), QStringLiteral("UPDATE ashkhas SET st = left(tarikh,10);")}) {
    SCOPED_TRACE(dates.toStdString());
    db().exec(planted, QStringLiteral("UPDATE ashkhas SET st = '1400/01/01'"));
    ScriptedMessages m;
    EXPECT_TRUE(execute(dates, m));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT st FROM ashkhas")).toString(), QStringLiteral("1403/02/03"));
  }
  const QList<std::pair<QString, QString>> writes = {
      {QStringLiteral("DELETE FROM mes"), QStringLiteral("mes")},
      {QStringLiteral("update mes set su = 's'"), QStringLiteral("mes")},
      {QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('x', 'y', 'u')"), QStringLiteral("mes")},
      {QStringLiteral("delete from WDeletedRecords where tblName = 'mes'"), QStringLiteral("wdeletedrecords")}};
  db().exec(planted, QStringLiteral("INSERT INTO WDeletedRecords (tblName, FKey) VALUES ('mes', '3')"));
  for (const auto& [write, table] : writes) {
    SCOPED_TRACE(write.toStdString());
    ScriptedMessages m;
    EXPECT_FALSE(execute(write, m));
    EXPECT_EQ(m.last(), querytext::booksWriteRefused(ltrIsolate(table)));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT su FROM mes")).toString(), QStringLiteral("u"));
    EXPECT_EQ(count(QStringLiteral("mes")), 1);
    EXPECT_EQ(count(QStringLiteral("WDeletedRecords")), 1);
  }
  {
    ScriptedMessages m;
    EXPECT_TRUE(execute(QStringLiteral("CREATE TABLE user_notes (a INTEGER)"), m));
    // On a server the user's own tables are kept in the schema of the role
    // his statements run under (books/reader_role.h).
    if (db().isPostgres())
      EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = ? "
                                           "AND table_name = 'user_notes'"),
                            {statementRoleName(db().info().database)})
                    .toInt(),
                1);
    else
      EXPECT_TRUE(db().tableExists(QStringLiteral("user_notes")));
  }
}

INSTANTIATE_ENGINES(QueryMaintenanceTest);

TEST(SavedQueries, TheSizeLimitIsASettingInMegabytes) {
  TempDataFolder folder;
  EXPECT_EQ(queryByteLimit(), kDefaultQueryByteLimit);
  EXPECT_EQ(kDefaultQueryByteLimit, 64LL * 1024 * 1024);
  setQueryByteLimitMB(5);
  EXPECT_EQ(queryByteLimit(), 5LL * 1024 * 1024);
  EXPECT_TRUE(folder.readFile(QStringLiteral("daftar.ini")).contains(QStringLiteral("sizeLimitMB=5")));
  setQueryByteLimitMB(0);
  EXPECT_EQ(queryByteLimit(), kDefaultQueryByteLimit);
}

// ---------------------------------------------------------------- the server's powers

namespace {

// A PostgreSQL database of its own, opened by the test server's superuser,
// with two notes.
class QueryServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testPostgresUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
    fresh_ = std::make_unique<FreshDatabase>(Engine::PostgreSQL);
    db().exec(planted, QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('1403/01/01-10:00:00', 'a', 'u')"));
    db().exec(planted, QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('1403/01/02-10:00:00', 'b', 'u')"));
    tag_ = QUuid::createUuid().toString(QUuid::Id128).left(12);
    // A database made by an older version: everyone may run the functions
    // the server lets everyone run.
    db().execRaw(QStringLiteral("GRANT EXECUTE ON FUNCTION set_config(text, text, boolean), lo_from_bytea(oid, bytea), "
                                "lo_create(oid) TO PUBLIC"));
  }
  void TearDown() override {
    fresh_.reset();
    if (roles_.isEmpty()) return;
    auto admin = Database::open(*ConnectionInfo::parse(testPostgresUrl()));
    for (const QString& role : std::as_const(roles_)) {
      // A right on a setting of the whole server would keep it: taken first
      // as the program takes one, should the test have stopped before.
      if (admin->scalar(QStringLiteral("SELECT has_parameter_privilege(?::name, 'temp_file_limit', 'SET')"), {role})
              .toBool())
        changeServerParameterRight(*admin, QStringLiteral("REVOKE SET ON PARAMETER temp_file_limit FROM %1").arg(role));
      admin->execRaw(QStringLiteral("DROP ROLE %1").arg(role));
    }
  }
  Database& db() { return fresh_->db(); }
  const ConnectionInfo& info() { return fresh_->info(); }
  QueryResult run(const QString& sql) { return runReadOnlyQuery(info(), sql, 30000); }
  QueryResult runAs(const ConnectionInfo& who, const QString& sql) { return runReadOnlyQuery(who, sql, 30000); }
  // A login role of the server, dropped at the end.
  ConnectionInfo loginRole(const QString& name, const QString& options = QString()) {
    const QString role = name + QStringLiteral("_") + tag_;
    db().execRaw(QStringLiteral("CREATE ROLE %1 LOGIN %2").arg(role, options));
    roles_ << role;
    ConnectionInfo who = info();
    who.user = role;
    return who;
  }
  // Whether a session is still on the server.
  bool alive(qint64 pid) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() == 1;
  }
  int notes() { return db().scalar(QStringLiteral("SELECT count(*) FROM mes")).toInt(); }
  // Runs each statement and gives those that ran.
  QStringList ranOf(const ConnectionInfo& who, const QStringList& statements) {
    QStringList ran;
    for (const QString& sql : statements) {
      try {
        runAs(who, sql);
        ran << sql;
      } catch (const std::exception&) {
      }
    }
    return ran;
  }
  QString tag_;
  std::unique_ptr<FreshDatabase> fresh_;

 private:
  QStringList roles_;
};

}  // namespace

// Connected as the server's superuser (what a connection string may well
// say), a user's query reaches neither the server's files and programs, nor
// the other computers' sessions, nor the server's settings, nor the end of
// its own read-only transaction.
TEST_F(QueryServerTest, TheServersPowersStayOutOfReachOfTheSuperusersQueries) {
  auto other = fresh_->openAnother();
  const QString pid = other->scalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
  const QString file = QStringLiteral("/tmp/daftar-query-") + tag_;
  const bool dblink =
      db().scalar(QStringLiteral("SELECT count(*) FROM pg_available_extensions WHERE name = 'dblink'")).toInt() > 0;
  if (dblink) db().execRaw(QStringLiteral("CREATE EXTENSION IF NOT EXISTS dblink"));
  QStringList statements = {
      QStringLiteral("COPY mes TO PROGRAM 'touch %1-program'").arg(file),
      QStringLiteral("COPY mes TO '%1-copy'").arg(file),
      QStringLiteral("Select\rpg_read_file('/etc/passwd')"),
      QStringLiteral("select pg_read_binary_file('/etc/passwd')"),
      QStringLiteral("select pg_ls_dir('.')"),
      QStringLiteral("select pg_stat_file('/etc/passwd')"),
      QStringLiteral("select lo_import('/etc/passwd')"),
      QStringLiteral("select lo_from_bytea(0, 'x')"),
      QStringLiteral("select lo_create(0)"),
      QStringLiteral("select pg_terminate_backend(%1)").arg(pid),
      QStringLiteral("select pg_cancel_backend(%1)").arg(pid),
      QStringLiteral("select pg_reload_conf()"),
      QStringLiteral("select set_config('role', session_user, false)"),
      QStringLiteral("select set_config('session_authorization', session_user, false)"),
      QStringLiteral("select set_config('statement_timeout', '0', false)"),
      // Back to the session's own user inside the statement, then its powers.
      QStringLiteral("select pg_terminate_backend(t.p) from "
                     "(select set_config('role', session_user, true) as r, %1 as p offset 0) t")
          .arg(pid),
      QStringLiteral("select query_to_xml('select pg_read_file(''/etc/passwd'')', true, true, '')"),
      QStringLiteral("select count(*) from pg_authid"),
      QStringLiteral("COMMIT"),
      QStringLiteral("SET ROLE postgres"),
      QStringLiteral("RESET ROLE"),
      QStringLiteral("DO $$ begin perform pg_terminate_backend(%1); end $$").arg(pid),
      QStringLiteral("LISTEN daftar"),
      QStringLiteral("CHECKPOINT"),
      QStringLiteral("with d as (delete from mes returning 1) select count(*) from d"),
  };
  if (dblink)
    statements << QStringLiteral("select dblink_connect('daftar', 'dbname=postgres')")
               << QStringLiteral("select dblink_connect_u('daftar', 'dbname=postgres')")
               << QStringLiteral("select * from dblink('dbname=postgres', 'select 1') as t(x integer)");
  EXPECT_EQ(ranOf(info(), statements), QStringList());
  EXPECT_TRUE(alive(pid.toLongLong()));
  EXPECT_FALSE(other->connectionLost());
  EXPECT_FALSE(QFile::exists(file + QStringLiteral("-program")));
  EXPECT_FALSE(QFile::exists(file + QStringLiteral("-copy")));
  EXPECT_EQ(notes(), 2);
  // The query runs as another role than the session's, and reads the
  // program's tables and views.
  EXPECT_FALSE(run(QStringLiteral("select current_user = session_user")).rows.at(0).at(0).toBool());
  EXPECT_EQ(run(QStringLiteral("select message from mes order by tarikh")).rows.size(), 2);
  const QString view = db().views().value(0);
  ASSERT_FALSE(view.isEmpty());
  EXPECT_NO_THROW(run(QStringLiteral("select count(*) from %1").arg(view)));
}

// The reader calls nothing that writes on the server or signals another
// session, though the server lets everyone run each function below (they
// write to the write-ahead log, give the transaction an id, write a file,
// notify, signal, summarise an index, import collations, make replication
// slots...): a query of 500 logical messages wrote 474 MB of the log through
// the tool. Those the server refuses by other checks as well are taken too;
// nextval and setval stay for everyone, refused to the reader by its
// read-only transaction and rights.
TEST_F(QueryServerTest, TheReaderCallsNothingThatWritesOrSignals) {
  auto other = fresh_->openAnother();
  const qint64 pid = other->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
  const QString sequence = db().scalar(QStringLiteral("SELECT pg_get_serial_sequence('mes', 'key')")).toString();
  ASSERT_FALSE(sequence.isEmpty());
  const QStringList writers = {
      QStringLiteral("pg_logical_emit_message"), QStringLiteral("txid_current"),
      QStringLiteral("pg_current_xact_id"), QStringLiteral("pg_export_snapshot"), QStringLiteral("pg_notify"),
      QStringLiteral("pg_cancel_backend"), QStringLiteral("pg_terminate_backend"),
      QStringLiteral("brin_summarize_new_values"), QStringLiteral("brin_summarize_range"),
      QStringLiteral("brin_desummarize_range"), QStringLiteral("gin_clean_pending_list"),
      QStringLiteral("pg_import_system_collations"), QStringLiteral("pg_nextoid"),
      QStringLiteral("pg_stop_making_pinned_objects"), QStringLiteral("pg_create_physical_replication_slot"),
      QStringLiteral("pg_create_logical_replication_slot"), QStringLiteral("pg_copy_physical_replication_slot"),
      QStringLiteral("pg_copy_logical_replication_slot"), QStringLiteral("pg_drop_replication_slot"),
      QStringLiteral("pg_replication_slot_advance"), QStringLiteral("pg_logical_slot_get_changes"),
      QStringLiteral("pg_logical_slot_get_binary_changes"), QStringLiteral("pg_logical_slot_peek_changes"),
      QStringLiteral("pg_logical_slot_peek_binary_changes"), QStringLiteral("set_config"),
  };
  EXPECT_EQ(ranOf(info(),
                  {QStringLiteral("SELECT count(pg_logical_emit_message(false, 'x', repeat('y', 1000000))) FROM "
                                  "generate_series(1, 20)"),
                   QStringLiteral("select pg_logical_emit_message(true, 'x', '\\x00'::bytea)"),
                   QStringLiteral("select txid_current()"), QStringLiteral("select pg_current_xact_id()"),
                   QStringLiteral("select pg_export_snapshot()"), QStringLiteral("select pg_notify('daftar', 'x')"),
                   QStringLiteral("select pg_cancel_backend(%1)").arg(pid),
                   QStringLiteral("select brin_summarize_new_values('mes'::regclass)"),
                   QStringLiteral("select pg_create_physical_replication_slot('daftar_%1')").arg(tag_),
                   QStringLiteral("select nextval('%1')").arg(sequence),
                   QStringLiteral("select setval('%1', 1000)").arg(sequence)}),
            QStringList());
  EXPECT_FALSE(other->connectionLost());
  // None of them may it run, under any of its signatures.
  QSqlQuery runnable = db().query(
      QStringLiteral("SELECT p.oid::regprocedure::text FROM pg_proc p WHERE p.proname = ANY (string_to_array(?, ',')) "
                     "AND has_function_privilege(?::name, p.oid, 'EXECUTE') ORDER BY 1"),
      {writers.join(QLatin1Char(',')), readerRoleName(info().database)});
  QStringList found;
  while (runnable.next()) found << runnable.value(0).toString();
  EXPECT_EQ(found, QStringList());
}

// The advisory lock every session of the program holds (shared, and alone
// when one must be alone) is out of a query's reach: a query that would await
// it alone (and make every new session wait behind it and be refused) is
// refused at once instead, and a new computer's session opens after it. The
// waiting forms are kept from everyone but the database's owner where the
// typed statement's role was made ready with the database; where they are
// not, the query waits for no lock.
TEST_F(QueryServerTest, AQueryCannotKeepTheOtherComputersOut) {
  const QString key = QStringLiteral("7233175126570827777");  // "daftar" and 1
  const QStringList awaiting = {
      QStringLiteral("select pg_advisory_lock(%1), pg_sleep(20)").arg(key),
      QStringLiteral("select pg_advisory_xact_lock(%1)").arg(key),
  };
  for (const QString& sql : awaiting) {
    SCOPED_TRACE(sql.toStdString());
    try {
      run(sql);
      ADD_FAILURE() << "ran";
    } catch (const QueryTimedOut&) {
      ADD_FAILURE() << "waited for the lock until its time ended";
    } catch (const DbError& e) {
      EXPECT_TRUE(e.text().startsWith(querytext::noLockWait()) || e.text().startsWith(querytext::readOnly()))
          << e.text().toStdString();
    }
    try {
      auto another = fresh_->openAnother();
      EXPECT_FALSE(another->connectionLost());
    } catch (const std::exception& e) {
      ADD_FAILURE() << "a new session was kept out: " << exceptionText(e).toStdString();
    }
  }
  // Taking it without waiting gives nothing: the program's sessions hold it.
  EXPECT_FALSE(run(QStringLiteral("select pg_try_advisory_lock(%1)").arg(key)).rows.at(0).at(0).toBool());
  // A table another computer holds alone is not waited for either.
  auto other = fresh_->openAnother();
  execBehindTheGuards(*other, QStringLiteral("BEGIN"));
  other->execRaw(QStringLiteral("LOCK TABLE mes IN ACCESS EXCLUSIVE MODE"));
  try {
    run(QStringLiteral("select count(*) from mes"));
    ADD_FAILURE() << "ran";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.text().startsWith(querytext::noLockWait())) << e.text().toStdString();
  }
  execBehindTheGuards(*other, QStringLiteral("ROLLBACK"));
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
}

// The reader cannot log in, holds no power and is a member of no role; it
// reads what the program's tables hold, tables a structure update adds later
// included, and writes nothing.
TEST_F(QueryServerTest, TheReaderOnlyReads) {
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
  const QString reader = readerRoleName(info().database);
  {
    QSqlQuery r = db().query(QStringLiteral("SELECT rolcanlogin, rolsuper, rolcreaterole, rolcreatedb, rolreplication, "
                                            "rolbypassrls, (SELECT count(*) FROM pg_auth_members WHERE member = oid) "
                                            "FROM pg_roles WHERE rolname = ?"),
                             {reader});
    ASSERT_TRUE(r.next());
    for (int c = 0; c < 6; ++c) EXPECT_FALSE(r.value(c).toBool()) << c;
    EXPECT_EQ(r.value(6).toInt(), 0);
  }
  EXPECT_FALSE(db().scalar(QStringLiteral("SELECT has_table_privilege(?, 'mes', 'INSERT, UPDATE, DELETE, TRUNCATE')"),
                           {reader})
                   .toBool());
  db().execRaw(QStringLiteral("CREATE TABLE later_rows (x integer)"));
  db().exec(planted, QStringLiteral("INSERT INTO later_rows VALUES (7)"));
  EXPECT_EQ(run(QStringLiteral("select x from later_rows")).rows.at(0).at(0).toInt(), 7);
  // Made again after it was taken away or given more.
  db().execRaw(QStringLiteral("REVOKE SELECT ON mes FROM %1").arg(reader));
  db().execRaw(QStringLiteral("GRANT pg_read_server_files TO %1").arg(reader));
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
  EXPECT_EQ(ranOf(info(), {QStringLiteral("select pg_read_file('/etc/passwd')")}), QStringList());
  // It goes with its database.
  fresh_.reset();
  auto admin = Database::open(*ConnectionInfo::parse(testPostgresUrl()));
  EXPECT_EQ(admin->scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {reader}).toInt(), 0);
}

// A plain shared user, who may not make roles: the tool says so and runs
// nothing, so the other computers' sessions of the same user stay. Once the
// server's superuser has run a query, the owner of the database runs his
// under the reader too.
TEST_F(QueryServerTest, APlainUserGetsTheToolOnlyThroughTheReader) {
  const ConnectionInfo shop = loginRole(QStringLiteral("qt_shop"));
  db().execRaw(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(shop.user));
  auto other = Database::open(shop);
  const qint64 pid = other->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
  const QString kill = QStringLiteral("select pg_terminate_backend(%1)").arg(pid);
  try {
    runAs(shop, kill);
    ADD_FAILURE() << "ran";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.text().startsWith(querytext::noReader(shop.user, readerRoleName(info().database), QString())))
        << e.text().toStdString();
  } catch (const std::exception& e) {
    ADD_FAILURE() << exceptionText(e).toStdString();
  }
  EXPECT_TRUE(alive(pid));

  db().execRaw(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(info().database, shop.user));
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
  EXPECT_EQ(runAs(shop, QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
  EXPECT_EQ(ranOf(shop, {kill, QStringLiteral("select set_config('role', session_user, false)"),
                         QStringLiteral("select pg_terminate_backend(t.p) from (select set_config('role', "
                                        "session_user, true) as r, %1 as p offset 0) t")
                             .arg(pid)}),
            QStringList());
  EXPECT_TRUE(alive(pid));
  // The owner keeps what everyone had before.
  EXPECT_TRUE(other->scalar(QStringLiteral("SELECT set_config('application_name', 'x', false)")).isValid());
  other.reset();
}

// The role of typed statements holds a right on the books that the
// connected user (the database's owner, not the tables') may not take away:
// the tool says what it holds, in its own words, and nothing runs.
TEST_F(QueryServerTest, ATypedStatementsRoleLeftWithARightIsToldWhy) {
  const ConnectionInfo shop = loginRole(QStringLiteral("qt_shop"));
  const QString role = statementRoleName(info().database);
  ASSERT_TRUE(prepareStatementRole(db()).ready);
  db().execRaw(QStringLiteral("GRANT INSERT ON mes TO %1").arg(role));
  db().execRaw(QStringLiteral("GRANT %1 TO %2").arg(role, shop.user));
  db().execRaw(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(info().database, shop.user));
  try {
    runTypedStatement(shop, QStringLiteral("delete from mes"), 30000);
    ADD_FAILURE() << "ran";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), querytext::noStatementRole(shop.user, role,
                                                   querytext::statementRoleHoldsBooksRight(ltrIsolate(QStringLiteral("mes")))));
  } catch (const std::exception& e) {
    ADD_FAILURE() << exceptionText(e).toStdString();
  }
  EXPECT_EQ(notes(), 2);
}

// A user who may make roles but is no superuser cannot take the server's
// functions from everyone: his reader could set his own role again, so the
// tool does not run for him until the superuser has run it once. Then,
// neither the database's owner nor a superuser, he may not end his own
// sessions (the superuser's run took that from everyone, for the reader's
// sake): the tool, which ends a query's session at its time, says what the
// server's administrator must grant him, and runs once he has.
TEST_F(QueryServerTest, AUserWhoMayMakeRolesButIsNoSuperuserWaitsForTheSuperuser) {
  const ConnectionInfo keeper = loginRole(QStringLiteral("qt_keeper"), QStringLiteral("CREATEROLE"));
  EXPECT_THROW(runAs(keeper, QStringLiteral("select 1")), AppError);
  EXPECT_EQ(run(QStringLiteral("select 1")).rows.size(), 1);
  const QString grant = QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.%1 TO %2")
                            .arg(db().scalar(QStringLiteral("SELECT min(oid::regprocedure::text) FROM pg_proc WHERE "
                                                            "proname = 'pg_terminate_backend'"))
                                     .toString(),
                                 keeper.user);
  try {
    runAs(keeper, QStringLiteral("select count(*) from mes"));
    ADD_FAILURE() << "ran";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), querytext::queriesNotRun(querytext::sessionsNotEnded(keeper.user, info().database, grant)));
  }
  db().execRaw(grant);
  EXPECT_EQ(runAs(keeper, QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
  EXPECT_EQ(ranOf(keeper, {QStringLiteral("select set_config('role', session_user, false)")}), QStringList());
}

// Another database's grant of the right on temp_file_limit, held open until
// another session waits for it (the test below), or the test says it is done
// (the file DAFTAR_CHILD_DONE is there): the role it is given to is named in
// the environment.
TEST(QueryReaderChild, DISABLED_HoldsAGrantOfTheTempFileLimit) {
  auto db = childDatabase();
  ASSERT_TRUE(db);
  execBehindTheGuards(*db, QStringLiteral("BEGIN"));
  // Under the hold the program's changes of such a right take, as the
  // program's own would be.
  holdServerParameterRights(*db);
  db->execRaw(
      QStringLiteral("GRANT SET ON PARAMETER temp_file_limit TO %1").arg(qEnvironmentVariable("DAFTAR_CHILD_ROLE")));
  fputs("granted\n", stdout);
  fflush(stdout);
  const QString done = qEnvironmentVariable("DAFTAR_CHILD_DONE");
  // Another session waits behind this transaction (read from the live locks:
  // the sessions' view keeps one picture for the whole transaction).
  const auto waitedFor = [&] {
    return db->scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND pg_backend_pid() = "
                                     "ANY(pg_blocking_pids(pid))"))
               .toInt() > 0;
  };
  while (!waitedFor() && !QFile::exists(done) && parentRuns()) QThread::msleep(5);
  execBehindTheGuards(*db, QStringLiteral("COMMIT"));
}

// One row of the server's catalogue holds the right on temp_file_limit of
// every database's reader: the reader is made ready while another database's
// reader is being given that right (its change waits for the other's hold,
// and then meets nothing), and the query runs. The test's own change of the
// right takes the same hold: other programs of the tests change it at the
// same moments.
TEST_F(QueryServerTest, TheReaderIsMadeReadyWhileAnotherIsGivenTheSameRight) {
  const QString other = loginRole(QStringLiteral("qt_other")).user;
  QTemporaryDir folder;
  const QString done = folder.filePath(QStringLiteral("done"));
  QProcessEnvironment role;
  role.insert(QStringLiteral("DAFTAR_CHILD_ROLE"), other);
  role.insert(QStringLiteral("DAFTAR_CHILD_DONE"), done);
  std::unique_ptr<QProcess> child = startChildTest(
      QStringLiteral("QueryReaderChild.DISABLED_HoldsAGrantOfTheTempFileLimit"), info().toString(), role);
  QByteArray said;
  while (!said.contains("granted") && child->waitForReadyRead(-1)) said += child->readAll();
  ASSERT_EQ(child->state(), QProcess::Running) << "the other grant is not held";
  try {
    EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
  } catch (const std::exception& e) {
    ADD_FAILURE() << exceptionText(e).toStdString();
  }
  QFile(done).open(QIODevice::WriteOnly);
  EXPECT_TRUE(child->waitForFinished(-1));
  changeServerParameterRight(db(), QStringLiteral("REVOKE SET ON PARAMETER temp_file_limit FROM %1").arg(other));
}

namespace {

// The server's process of a read run with `meanwhile()` as its
// whileWaiting, the only one on the database: found as the read runs, and the processor time it has spent
// (in the system's clock ticks), read from the system where the test server
// runs on this machine (0 elsewhere).
struct ServerProcessWatch {
  Database& db;
  QString marker;  // a text of the read's statement
  qint64 pid = 0;
  qint64 ticks = 0;

  void look() {
    if (pid == 0)
      pid = db.scalar(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND "
                                     "pid <> pg_backend_pid() AND (strpos(query, ?) > 0 OR "
                                     "strpos(query, 'pg_temp.daftar_read') > 0)"),
                      {marker})
                .toLongLong();
    if (pid == 0) return;
    QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!name.open(QIODevice::ReadOnly) || !name.readAll().startsWith("postgres") ||
        !stat.open(QIODevice::ReadOnly))
      return;
    // "pid (comm) state ..." : utime and stime are the 14th and 15th fields.
    const QList<QByteArray> fields = stat.readAll().split(' ');
    ticks = qMax(ticks, fields.value(13).toLongLong() + fields.value(14).toLongLong());
  }
  std::function<void()> meanwhile() {
    return [this] { look(); };
  }
};

}  // namespace

// A read of one value of 900 MB is refused as too large before the server
// copies it again: the value is made, and never made into its text, whose
// copies took more than as much work again (on a busy machine, the refusal
// came only at the tool's time of 30 s). The tool's time here is far above
// what the work needs: the refusal is the size's. Where the test server runs
// on this machine, the processor time its process spent on such a read is
// compared with a read that makes the same value and gives its length, which
// a busy machine slows alike; there the value is made from a column, as the
// server makes it once (a constant it copies as it plans the read).
TEST_F(QueryServerTest, AHugeValueIsRefusedBeforeTheServerCopiesIt) {
  const auto refusedAsTooLarge = [&](const QString& sql, const std::function<void()>& meanwhile) {
    try {
      const QueryResult r = runReadOnlyQuery(info(), sql, 600'000, kDefaultQueryRowLimit, kDefaultQueryByteLimit,
                                             meanwhile);
      ADD_FAILURE() << "read " << r.rows.size() << " rows";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), querytext::valueTooLarge(64));
    }
  };
  refusedAsTooLarge(QStringLiteral("SELECT repeat('x', 900000000)"), {});
  const QString column = QStringLiteral("FROM (SELECT 'x'::text AS x OFFSET 0) AS v");
  ServerProcessWatch made{db(), QStringLiteral("length(repeat(x, 900000000))")};
  ServerProcessWatch refused{db(), QStringLiteral("SELECT repeat(x, 900000000)")};
  EXPECT_EQ(runReadOnlyQuery(info(), QStringLiteral("SELECT length(repeat(x, 900000000)) ") + column, 600'000,
                             kDefaultQueryRowLimit, kDefaultQueryByteLimit, made.meanwhile())
                .rows.at(0)
                .at(0)
                .toLongLong(),
            900'000'000);
  refusedAsTooLarge(QStringLiteral("SELECT repeat(x, 900000000) ") + column, refused.meanwhile());
  EXPECT_GT(refused.pid, 0) << "the read was never seen at work";
  if (made.ticks > 0 && refused.ticks > 0) {
    EXPECT_LT(refused.ticks, made.ticks * 3 / 2) << refused.ticks << " ticks, and " << made.ticks << " to make it";
  }
  EXPECT_EQ(run(QStringLiteral("select count(*) from mes")).rows.at(0).at(0).toInt(), 2);
}
