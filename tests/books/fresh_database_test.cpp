// Every test starts from the same fresh books, whatever the test before it
// did to its database: rows, keys, sessions, definitions, rights, settings.
// On the server the test process keeps its database and empties it between
// tests; a test that changed more than rows gets a new one.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include "books/reader_role.h"
#include "books/schema/schema.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// What a test finds in its database: every table's columns and its rows in
// the order a plain select gives them, the keys the next inserts take, and on
// the server the query tool's reader role, the rights on the tables and the
// database's own settings.
QStringList booksState(Database& db) {
  QStringList state;
  for (const TableDef& t : schemaTables()) {
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + t.name);
    QStringList columns;
    for (int i = 0; i < q.record().count(); ++i) columns << q.record().fieldName(i).toLower();
    QStringList rows;
    while (q.next()) rows << rowText(q);
    state << t.name + QLatin1Char('(') + columns.join(QLatin1Char(',')) + QStringLiteral("): ") +
                 rows.join(QStringLiteral(" / "));
  }
  auto listed = [&](const QString& label, const QString& sql) {
    QSqlQuery q = db.query(sql);
    QStringList rows;
    while (q.next()) rows << q.value(0).toString();
    state << label + QStringLiteral(": ") + rows.join(QStringLiteral(", "));
  };
  if (db.isPostgres()) {
    listed(QStringLiteral("sequences"),
           QStringLiteral("SELECT sequencename || '=' || coalesce(last_value::text, 'start') FROM pg_sequences "
                          "ORDER BY 1"));
    listed(QStringLiteral("reader"), QStringLiteral("SELECT rolname FROM pg_roles WHERE rolname = '%1'")
                                         .arg(readerRoleName(db.info().database)));
    listed(QStringLiteral("rights"),
           QStringLiteral("SELECT relname || ' ' || coalesce(relacl::text, '') FROM pg_class c JOIN pg_namespace n "
                          "ON n.oid = c.relnamespace WHERE n.nspname = 'public' ORDER BY 1"));
    listed(QStringLiteral("settings"),
           QStringLiteral("SELECT array_to_string(setconfig, ',') FROM pg_db_role_setting WHERE setdatabase = "
                          "(SELECT oid FROM pg_database WHERE datname = current_database())"));
  } else {
    listed(QStringLiteral("sequences"), QStringLiteral("SELECT name || '=' || seq FROM sqlite_sequence ORDER BY 1"));
  }
  return state;
}

// What a test did to its database, through its connection; what it returns
// stays open until the next test has its database (a second computer still
// connected, for one).
struct TestDid {
  const char* name;
  bool rowsOnly;  // rows and keys, nothing else of the database
  bool serverOnly;
  std::function<std::unique_ptr<Database>(FreshDatabase&)> act;
};

const std::vector<TestDid>& whatTestsDo() {
  static const std::vector<TestDid> cases = {
      {"rows written, changed and deleted, default rows too", true, false,
       [](FreshDatabase& f) {
         Database& db = f.db();
         db.exec(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES ('t', 'new')"));
         db.exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey, aValue) VALUES ('k', 'v')"));
         db.exec(planted, QStringLiteral("UPDATE obank SET bank = 'changed' WHERE bank = ?"), {QStringLiteral("ملی")});
         db.exec(planted, QStringLiteral("DELETE FROM gooroh WHERE code = 3"));
         db.exec(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES ('t', 'again')"));
         return nullptr;
       }},
      {"keys taken by a transaction rolled back", true, false,
       [](FreshDatabase& f) {
         TestTransaction tx(f.db());
         for (int i = 0; i < 5; ++i)
           f.db().exec(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES ('t', ?)"), {QString::number(i)});
         return nullptr;
       }},
      {"a transaction left open", true, false,
       [](FreshDatabase& f) {
         execBehindTheGuards(f.db(), QStringLiteral("BEGIN"));
         f.db().execRaw(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES ('t', 'open')"));
         return nullptr;
       }},
      {"another computer still connected, in the middle of a write", true, false,
       [](FreshDatabase& f) {
         std::unique_ptr<Database> other = f.openAnother();
         execBehindTheGuards(*other, QStringLiteral("BEGIN"));
         other->execRaw(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES ('t', 'other')"));
         return other;
       }},
      {"the query tool's reader made ready", false, true,
       [](FreshDatabase& f) {
         EXPECT_TRUE(prepareReaderRole(f.db()).ready);
         return nullptr;
       }},
      {"a setting of the database", false, true,
       [](FreshDatabase& f) {
         f.db().execRaw(QStringLiteral("ALTER DATABASE %1 SET work_mem = '8MB'").arg(f.info().database));
         return nullptr;
       }},
      {"a table altered", false, false,
       [](FreshDatabase& f) {
         f.db().execRaw(QStringLiteral("ALTER TABLE gooroh ADD COLUMN extra INTEGER"));
         return nullptr;
       }},
      {"a right granted", false, true,
       [](FreshDatabase& f) {
         f.db().execRaw(QStringLiteral("GRANT SELECT ON gooroh TO PUBLIC"));
         return nullptr;
       }},
  };
  return cases;
}

}  // namespace

class FreshDatabaseTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam() == Engine::PostgreSQL && testPostgresUrl().isEmpty())
      GTEST_SKIP() << "no PostgreSQL server: run the tests through ./test.sh";
  }
};

// Whatever the test before did, the next one finds the books as the one
// before found them. A test that changed only rows leaves its database to the
// next one on the server (emptied, not made anew).
TEST_P(FreshDatabaseTest, EachTestFindsTheSameBooks) {
  for (const TestDid& did : whatTestsDo()) {
    if (did.serverOnly && GetParam() != Engine::PostgreSQL) continue;
    SCOPED_TRACE(did.name);
    std::unique_ptr<Database> left;
    QStringList before;
    QString name;
    {
      FreshDatabase first(GetParam());
      before = booksState(first.db());
      name = first.info().database;
      left = did.act(first);
    }
    FreshDatabase next(GetParam());
    EXPECT_EQ(booksState(next.db()), before);
    // No session of the test before is left on it.
    EXPECT_TRUE(next.db().holdAlone());
    next.db().releaseAlone();
    if (GetParam() == Engine::PostgreSQL && did.rowsOnly) {
      EXPECT_EQ(next.info().database, name);
    }
    left.reset();
  }
}

INSTANTIATE_ENGINES(FreshDatabaseTest);
