#pragma once
// Data-layer tests run once per engine: a fresh main database (full schema and
// default rows) for every test, an SQLite file in a temporary folder or a
// PostgreSQL database on the server that test.sh starts (DAFTAR_TEST_PG). The
// process keeps its PostgreSQL databases and empties one for each test.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "books/fiscal_year.h"
#include "foundation/db/database.h"

// The server address tests use, or empty when none is configured.
QString testPostgresUrl();

// Drops the PostgreSQL databases the process kept for its tests (at its end).
void dropTestDatabases();

// A fresh database with the whole schema and default rows.
class FreshDatabase {
 public:
  explicit FreshDatabase(Engine engine);
  ~FreshDatabase();
  Database& db() { return *db_; }
  const ConnectionInfo& info() const { return info_; }
  // Another connection to the same database, as a second computer would have.
  std::unique_ptr<Database> openAnother() const;
  QString dir() const { return tmp_.path(); }

 private:
  Engine engine_;
  QTemporaryDir tmp_;
  ConnectionInfo info_;
  std::unique_ptr<Database> db_;
};

// The first fiscal year, active from "0000/00/00-00:00:00", as the program
// makes it at its start in books that have none (and after deleting all
// data). A fresh database has no year, and the guard refuses every posting
// into books without one: a test that posts makes it first. Gives its key.
QString makeFirstYear(Database& db, const QString& name = QStringLiteral("1403"));

class EngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;
  Database& db() { return fresh_->db(); }
  FreshDatabase& fresh() { return *fresh_; }
  std::unique_ptr<Database> openAnother() { return fresh_->openAnother(); }
  // Runs `work` on another connection, in a transaction that commits after
  // it, as a second computer would (a row it deletes is gone when this
  // returns): the program's kind of transaction, which holds the year.
  void onAnotherConnection(const std::function<void(Database& other, BooksTransaction& tx)>& work);

 private:
  std::unique_ptr<FreshDatabase> fresh_;
};

// EngineTest on books in their first fiscal year (makeFirstYear), as the
// program opens them: the fixture of tests that post.
class BooksTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    makeFirstYear(db());
  }
};

// Runs `work` on `count` threads at once, each on a connection of its own to
// `info`, as several computers would; gives the errors they raised (empty
// when none did).
QStringList runOnConnections(const ConnectionInfo& info, int count,
                             const std::function<void(Database& db, int index)>& work);

// What several computers making the same change at once came to: how many went
// through, the texts the others were refused with, and the errors of opening
// their connections.
struct RacedChange {
  int done = 0;
  QStringList refusals;
  QStringList errors;
};
// Runs `change` on `count` connections at once (runOnConnections), each in a
// transaction of its own that commits after it, of the program's kind (it
// holds the year, and checks the moments the change asks). A change that gives back a
// text was refused with it, one that raises ChangedByOthers with the
// refusal's text; any other error counts as the refusal "error: " and its text.
RacedChange raceOnConnections(const ConnectionInfo& info, int count,
                              const std::function<std::optional<QString>(Database& db, BooksTransaction& tx)>& change);

// Test names show the engine by name.
inline void PrintTo(Engine engine, std::ostream* os) { *os << engineName(engine).toStdString(); }
// Texts print readably in failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The query's current row as text: its values joined by "|", NULL as <null>.
inline QString rowText(const QSqlQuery& q) {
  QStringList values;
  for (int i = 0; i < q.record().count(); ++i) values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
  return values.join(QLatin1Char('|'));
}

// Every row of a table as text, sorted, for before/after comparisons.
inline QStringList tableRows(Database& db, const QString& table) {
  QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + table);
  QStringList rows;
  while (q.next()) rows << rowText(q);
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::string engineParamName(const ::testing::TestParamInfo<Engine>& info);

// SQLite always; PostgreSQL when a server is configured (test.sh always starts one).
std::vector<Engine> testEngines();

#define INSTANTIATE_ENGINES(Suite) \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(testEngines()), engineParamName)
