#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/schema/schema.h"
#include "books/two_years_fixture.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

// The books of two years, and one row of the messages.
class OneStatementTest : public TwoYearsTest {
 protected:
  void SetUp() override {
    TwoYearsTest::SetUp();
    db().exec(planted,
              QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('1403/02/01-09:00:00', 'm', 'u')"));
  }
  // What the books hold: the cash rows and messages, and whether the
  // messages' table stands.
  QStringList books() {
    QStringList all = tableRows(db(), QStringLiteral("sandoogh"));
    all << (db().tableExists(QStringLiteral("mes")) ? tableRows(db(), QStringLiteral("mes")).join(QLatin1Char('|'))
                                                    : QStringLiteral("no mes"));
    return all;
  }
  // The text of the refusal `work` raised (AppError), or what else it did.
  static QString refusalOf(const std::function<void()>& work) {
    try {
      work();
    } catch (const AppError& e) {
      return e.text();
    } catch (const DbError& e) {
      return QStringLiteral("DbError: ") + e.text();
    }
    return QStringLiteral("ran");
  }
};

// A text of two statements runs none of them, on every road of the
// connection and through the writer's own condition, even under the door's
// key: the engine reads where one ends (a semicolon in a quoted text or a
// note parts nothing), and the refusal is the data layer's Persian text. The
// books stay as they were, the connection holds no transaction, and the next
// statement runs.
TEST_P(OneStatementTest, ASecondStatementOfATextIsRefusedOnEveryRoad) {
  const QString removeClosed = QStringLiteral("DELETE FROM sandoogh WHERE keylid = %1").arg(closedRow_);
  const QStringList texts = {
      QStringLiteral("SELECT 1; DROP TABLE mes"),
      QStringLiteral("SELECT keylid FROM sandoogh WHERE 1=0; ") + removeClosed,
      QStringLiteral("UPDATE sandoogh SET sharh = 'a;b' WHERE 1=0;\n") + removeClosed,
      QStringLiteral("DELETE FROM mes WHERE message = ';' /* ; */ AND 1=0 ; DROP TABLE mes"),
      QStringLiteral("INSERT INTO mes (tarikh, message, su) VALUES ('1403/02/01-09:00:00', 'x', 'u'); ") + removeClosed,
  };
  using Road = std::function<void(const QString&)>;
  const std::vector<std::pair<const char*, Road>> roads = {
      {"exec", [this](const QString& sql) { db().exec(planted, sql); }},
      {"execOne", [this](const QString& sql) { db().execOne(planted, sql); }},
      {"tryExec", [this](const QString& sql) { db().tryExec(planted, sql); }},
      {"query", [this](const QString& sql) { db().query(planted, sql); }},
      {"firstRow", [this](const QString& sql) { db().firstRow(planted, sql); }},
      {"scalar", [this](const QString& sql) { db().scalar(sql); }},
      {"execRaw", [this](const QString& sql) { db().execRaw(planted, sql); }},
      {"insertReturningKey",
       [this](const QString& sql) { db().insertReturningKey(planted, sql, {}, QStringLiteral("key")); }},
      {"exec in a transaction",
       [this](const QString& sql) {
         TestTransaction tx(db());
         db().exec(planted, sql);
         tx.commit();
       }},
      {"tryExec in a transaction",
       [this](const QString& sql) {
         TestTransaction tx(db());
         db().tryExec(planted, sql);
         tx.commit();
       }},
  };
  const QStringList before = books();
  for (const QString& sql : texts)
    for (const auto& [name, road] : roads) {
      // scalar has no door: a text that writes the books is the write
      // guard's to refuse.
      if (QString(name) == QLatin1String("scalar") && !Database::guardedTableWritten(sql).isEmpty()) continue;
      SCOPED_TRACE(std::string(name) + ": " + sql.toStdString());
      const QString refusal = refusalOf([&] { road(sql); });
      EXPECT_TRUE(refusal.startsWith(dbtext::secondStatement())) << refusal.toStdString();
      EXPECT_FALSE(db().inTransaction());
      EXPECT_EQ(books(), before);
    }

  // The writer's conditions are the program's own SQL, and one statement too.
  using Write = std::function<void(TableWriter&)>;
  const RowFilter second{QStringLiteral("1=0; ") + removeClosed};
  const std::vector<std::pair<const char*, Write>> writes = {
      {"remove", [&](TableWriter& w) { w.remove(QStringLiteral("mes"), second); }},
      {"update",
       [&](TableWriter& w) {
         w.update(QStringLiteral("mes"), {setTo(QStringLiteral("message"), QStringLiteral("x"))}, second);
       }},
      {"updateComputed",
       [&](TableWriter& w) {
         w.updateComputed(QStringLiteral("mes"), {{QStringLiteral("message"), QStringLiteral("su")}}, second);
       }},
      {"remove of the day book",
       [](TableWriter& w) { w.remove(QStringLiteral("sandoogh"), RowFilter{QStringLiteral("1=0; DROP TABLE mes")}); }},
  };
  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    const QString refusal = refusalOf([&] {
      BooksTransaction tx(db());
      write(tx.writer());
      tx.commit();
    });
    EXPECT_TRUE(refusal.startsWith(dbtext::secondStatement())) << refusal.toStdString();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(books(), before);
  }

  // One statement runs, whatever semicolons its quoted texts and notes hold
  // or end it.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT ';'")).toString(), QStringLiteral(";"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mes WHERE message <> ? -- ; DROP TABLE mes\n"),
                        {QStringLiteral("a;b")})
                .toInt(),
            1);
  EXPECT_EQ(db().firstRow(QStringLiteral("SELECT 2;")).value(0).toInt(), 2);
  EXPECT_EQ(db().exec(planted, QStringLiteral("UPDATE mes SET message = 'x;y' WHERE su = ?;"), {QStringLiteral("u")}),
            1);
  EXPECT_TRUE(db().tryExec(planted, QStringLiteral("UPDATE mes SET su = 'v;w' WHERE message = 'x;y'")));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT su FROM mes")).toString(), QStringLiteral("v;w"));
}

// On SQLite the engine's own authorizer holds the write guard for every road
// of the connection, beside the reading of the statement's words: what the
// words do not show (a text literal the engine takes as the table's name, a
// trigger's body run by a write of another table) is refused as plainly,
// and nothing is written. Through a door it passes.
TEST_P(OneStatementTest, TheEngineRefusesAWriteOfTheBooksTheWordsHide) {
  if (!db().isSQLite()) GTEST_SKIP() << "the text literal as a table's name is SQLite's";
  const QStringList before = books();
  db().execRaw(QStringLiteral("CREATE TEMP TABLE scratch (a INTEGER)"));
  db().execRaw(QStringLiteral("CREATE TEMP TRIGGER scratch_writes AFTER INSERT ON scratch BEGIN "
                              "UPDATE 'sandoogh' SET Bestankar_bdehkar = 0; END"));
  const QString removeClosed = QStringLiteral("DELETE FROM 'sandoogh' WHERE keylid = %1").arg(closedRow_);
  using Road = std::function<void()>;
  const std::vector<std::pair<const char*, Road>> roads = {
      {"exec", [&] { db().exec(removeClosed); }},
      {"tryExec", [&] { db().tryExec(removeClosed); }},
      {"query", [&] { db().query(removeClosed); }},
      {"firstRow", [&] { db().firstRow(removeClosed); }},
      {"execRaw", [&] { db().execRaw(removeClosed); }},
      {"insertReturningKey",
       [&] {
         db().insertReturningKey(QStringLiteral("INSERT INTO 'sandoogh' (amal) VALUES ('x')"), {},
                                 QStringLiteral("keylid"));
       }},
      {"a trigger's body", [&] { db().exec(QStringLiteral("INSERT INTO scratch (a) VALUES (1)")); }},
      {"a trigger's body in a transaction",
       [&] {
         TestTransaction tx(db());
         db().tryExec(QStringLiteral("INSERT INTO scratch (a) VALUES (1)"));
         tx.commit();
       }},
  };
  for (const auto& [name, road] : roads) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(refusalOf(road).contains(QLatin1String("outside the books' writer")));
    EXPECT_EQ(books(), before);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM scratch")).toInt(), 0);
  }
  // The same statement through a door, once a statement prepared outside
  // it was refused: the door's own.
  EXPECT_EQ(db().exec(planted, removeClosed), 1);
  EXPECT_EQ(db().exec(planted, QStringLiteral("INSERT INTO scratch (a) VALUES (1)")), 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(Bestankar_bdehkar) FROM sandoogh")).toDouble(), 0);
}

INSTANTIATE_ENGINES(OneStatementTest);
