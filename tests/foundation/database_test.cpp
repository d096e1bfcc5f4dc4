#include <gtest/gtest.h>

#include <QThread>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/input_clean.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

class DatabaseTest : public EngineTest {};

TEST_P(DatabaseTest, TransactionRollsBackWhenNotCommitted) {
  {
    TestTransaction tx(db());
    db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES (?,?)"), {QStringLiteral("k1"), QStringLiteral("v")});
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey=?"), {QStringLiteral("k1")}).toInt(), 0);
  {
    TestTransaction tx(db());
    db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES (?,?)"), {QStringLiteral("k1"), QStringLiteral("v")});
    tx.commit();
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey=?"), {QStringLiteral("k1")}).toInt(), 1);
}

// A text holding NUL: PostgreSQL's driver would cut the statement at it and
// SQLite keep it; both refuse it alike, and nothing is written.
TEST_P(DatabaseTest, TextWithNulIsRefusedAlikeOnBothEngines) {
  const QString withNul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
  try {
    db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES (?,?)"), {QStringLiteral("k"), withNul});
    FAIL() << "not refused";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), dbtext::nulInText());
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey='k'")).toInt(), 0);
  EXPECT_THROW(db().scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala=?"), {withNul}), AppError);
}

// A delete or an update of every row of a table is refused.
// The user's own LIKE pattern: "%" and "_" are its wildcards, nothing else is
// special; a backslash is a character like any other, also at the end.
TEST_P(DatabaseTest, UserPatternMatchesABackslashAsItself) {
  for (const char* name : {"a\\b", "a\\", "ab", "a%b"})
    db().exec(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES ('t', ?)"), {QString::fromLatin1(name)});
  auto matches = [&](const QString& pattern) {
    return db()
        .scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE kind='t' AND esm ") + db().dialect().like(),
                {userPattern(pattern)})
        .toInt();
  };
  EXPECT_EQ(matches(QStringLiteral("a\\b")), 1);
  EXPECT_EQ(matches(QStringLiteral("%\\")), 1);
  EXPECT_EQ(matches(QStringLiteral("a\\%")), 2);
  EXPECT_EQ(matches(QStringLiteral("a_b")), 2);  // a\b and a%b
  EXPECT_EQ(matches(QStringLiteral("a%")), 4);
}

// The server drops the session (a restart, a terminated backend). Outside a
// transaction the next action opens the connection again; inside one the
// work is refused with a connection error, rolled back, and the action after
// it finds the connection open again.
TEST_P(DatabaseTest, LostConnectionIsOpenedAgainByTheNextAction) {
  if (!db().isPostgres()) GTEST_SKIP() << "an embedded file cannot be lost";
  auto admin = openAnother();
  const auto terminate = [&] {
    const int pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    admin->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    // The server ends the session a moment later (however long on a busy machine).
    while (admin->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0)
      QThread::msleep(20);
    return pid;
  };
  int pid = terminate();
  bool lost = false;
  for (int i = 0; i < 100 && !lost; ++i) {  // its farewell reaches the client a moment later
    lost = db().connectionLost();
    if (!lost) QThread::msleep(20);
  }
  EXPECT_TRUE(lost);
  {
    TestTransaction tx(db());
    db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES ('back','1')"));
    tx.commit();
  }
  EXPECT_NE(db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid);
  EXPECT_EQ(admin->scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey='back'")).toInt(), 1);

  try {
    TestTransaction tx(db());
    db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES ('lost','1')"));
    pid = terminate();
    db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES ('lost2','1')"));
    tx.commit();
    FAIL() << "the lost connection was not noticed";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::Connection) << e.text().toStdString();
  }
  EXPECT_FALSE(db().inTransaction());
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey LIKE 'lost%'")).toInt(), 0);
  EXPECT_NE(db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid);
}

// A statement that would begin, end or mark a transaction is refused on every
// road a statement takes, however it is written, and the connection stays out
// of any transaction: a row written after the refusal is seen at once by
// another computer. Text that only holds such a word runs.
TEST_P(DatabaseTest, TransactionStatementsAreRefusedOnEveryRoad) {
  const QStringList refused = {QStringLiteral("BEGIN"),
                               QStringLiteral("begin immediate"),
                               QStringLiteral("START TRANSACTION"),
                               QStringLiteral("COMMIT"),
                               QStringLiteral("END"),
                               QStringLiteral("ROLLBACK"),
                               QStringLiteral("ABORT"),
                               QStringLiteral("SAVEPOINT s1"),
                               QStringLiteral("RELEASE s1"),
                               QStringLiteral("-- a note\nBEGIN"),
                               QStringLiteral("/* a note */ BEGIN"),
                               QStringLiteral("SELECT 1; BEGIN")};
  const std::vector<std::pair<const char*, std::function<void(const QString&)>>> roads = {
      {"exec", [this](const QString& sql) { db().exec(sql); }},
      {"execRaw", [this](const QString& sql) { db().execRaw(sql); }},
      {"query", [this](const QString& sql) { db().query(sql); }},
      {"scalar", [this](const QString& sql) { db().scalar(sql); }},
      {"tryExec", [this](const QString& sql) { db().tryExec(sql); }}};
  std::unique_ptr<Database> other = openAnother();
  int written = 0;
  for (const auto& [road, run] : roads) {
    for (const QString& sql : refused) {
      SCOPED_TRACE(std::string(road) + ": " + sql.toStdString());
      EXPECT_THROW(run(sql), AppError);
      EXPECT_FALSE(db().inTransaction());
      const QString key = QStringLiteral("after%1").arg(++written);
      db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES (?,'v')"), {key});
      EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey=?"), {key}).toInt(), 1);
    }
  }

  EXPECT_EQ(db().scalar(QStringLiteral("SELECT 'BEGIN'")).toString(), QStringLiteral("BEGIN"));
  EXPECT_EQ(db().scalar(QStringLiteral("-- COMMIT\nSELECT 2")).toInt(), 2);
  if (db().isPostgres()) {
    db().execRaw(QStringLiteral("DO $body$ BEGIN PERFORM 1; END $body$"));
  } else {
    db().execRaw(QStringLiteral("CREATE TEMP TRIGGER pref_noted AFTER INSERT ON Pref_Mng BEGIN SELECT 1; END"));
    db().execRaw(QStringLiteral("DROP TRIGGER pref_noted"));
  }
}

INSTANTIATE_ENGINES(DatabaseTest);

struct CutCase {
  const char* name;
  QString text;
  int max;
  QString cut;
};

TEST(CutToLength, CutsBetweenWholeCharactersAsAColumnCountsThem) {
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // outside the Basic Multilingual Plane
  const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9");  // joined emoji
  const QString name69 = QString(69, QChar(0x0628));
  const QList<CutCase> cases = {
      {"short_text_stays", QStringLiteral("abc"), 5, QStringLiteral("abc")},
      {"plain_cut", QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
      {"emoji_counts_one", name69 + smile, 70, name69 + smile},
      {"emoji_never_halved", name69 + QStringLiteral("x") + smile, 70, name69 + QStringLiteral("x")},
      {"joined_emoji_kept_whole_or_left_out", QStringLiteral("ab") + family, 4, QStringLiteral("ab")},
      {"letter_with_its_mark", QStringLiteral("ab") + QChar(0x0628) + QChar(0x064E), 3, QStringLiteral("ab")},
      {"nothing_allowed", QStringLiteral("abc"), 0, QString()},
      {"half_character_left_by_an_edit", QStringLiteral("ab") + smile.left(1), 5, QStringLiteral("ab")},
      // A text of a million characters is cut in its start, as it would be
      // whole: also where the last letter's marks run past twice the length.
      {"long_text", QString(1'000'000, QLatin1Char('a')), 70, QString(70, QLatin1Char('a'))},
      {"long_marks_at_the_cut", name69 + QChar(0x0628) + QString(100, QChar(0x064E)) + QString(1'000'000, QLatin1Char('c')),
       70, name69},
      {"emoji_pairs_to_the_cut", QString(3, QLatin1Char('a')) + smile.repeated(1000), 70,
       QString(3, QLatin1Char('a')) + smile.repeated(67)},
  };
  for (const CutCase& c : cases) {
    const QString got = cutToLength(c.text, c.max);
    EXPECT_EQ(got, c.cut) << c.name;
    EXPECT_LE(columnLength(got), c.max) << c.name;
    EXPECT_EQ(QString::fromUtf8(got.toUtf8()), got) << c.name;  // valid: nothing half of a character
  }
  EXPECT_EQ(columnLength(name69 + smile), 70);
}
