// Key counters the program's start could not settle, because another
// computer held a table (a lock on the server, the file on SQLite): the start
// gives up within its bound and the program starts all the same, with the
// counters in doubt. The next save settles them first and gets keys of its
// own; a save that meets a key a lagging counter gave while they are still in
// doubt is told to try again, in Persian alone, and the next try saves.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>

#include "books/key_counters.h"
#include "books/main_database.h"
#include "foundation/db/db_texts.h"
#include "save_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

class KeyCounterDoubtTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    article_ = books().addArticle(ArticleSpec{QStringLiteral("چای")});
    waits_ = keyCounterWaits();
    // Bounds short enough for a test; the program's are seconds.
    keyCounterWaits() = KeyCounterWaits{300, 300};
  }
  void TearDown() override {
    keyCounterWaits() = waits_;
    InvoicingTest::TearDown();
  }

  // A cash sale of the article on `on`, as the settlement window saves it.
  std::optional<SavedInvoice> sell(Database& on) {
    InvoiceToSave invoice;
    invoice.request = save::request(InvoiceKind::Sale, words::personDefault(), QStringLiteral("0"),
                              {save::row(on, article_, 1, 1000)});
    Settlement cash(SettlementDirection::Received);
    cash.setAmountLine(QLatin1Char('n'), QStringLiteral("1000"));
    return saveInvoice(PostingContext{on, save::kUser, QString()}, invoice, cash, kindInfo(InvoiceKind::Sale).word);
  }

  // The program's start on the books, with the server's statements cut off
  // after 20 seconds, so that a start that would wait for ever fails.
  std::unique_ptr<Database> start() {
    qputenv("PGOPTIONS", "-c statement_timeout=20000");
    std::unique_ptr<Database> started;
    try {
      started = openMainDatabase(books().fresh().info());
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the start failed: " << exceptionText(e).toStdString();
    }
    qunsetenv("PGOPTIONS");
    return started;
  }

  // Another computer holding, past the bounds, what the settling of the
  // counters needs: on the server the counter's table (against its locked
  // move) and a construction table alone (against the reading of every
  // column the counter feeds); on SQLite the file.
  std::unique_ptr<Database> holdWhatTheSettlingNeeds() {
    auto other = books().fresh().openAnother();
    if (db().isSQLite()) {
      execBehindTheGuards(*other, QStringLiteral("BEGIN IMMEDIATE"));
      return other;
    }
    execBehindTheGuards(*other, QStringLiteral("BEGIN"));
    other->execRaw(QStringLiteral("LOCK TABLE wnextfakid IN SHARE UPDATE EXCLUSIVE MODE"));
    other->execRaw(QStringLiteral("LOCK TABLE uzamin IN ACCESS EXCLUSIVE MODE"));
    return other;
  }

  // The invoice keys two headers share.
  QStringList repeatedKeys(Database& on) {
    QStringList out;
    QSqlQuery q = on.query(QStringLiteral("SELECT fakcode FROM faktor01 GROUP BY fakcode HAVING count(*) > 1"));
    while (q.next()) out << q.value(0).toString();
    return out;
  }

  qint64 article_ = 0;
  KeyCounterWaits waits_;
};

// The last sale's key moved to the key WNextFakID gives next (as a restore of
// an earlier version could leave it). Another computer holds the counter's table (on the
// server a lock that stops the start's locked move, on SQLite the file) while
// the program starts: the start gives up and the counters are in doubt. The
// first sale settles them before it writes: its key is a key of its own, not
// the last sale's again.
TEST_P(KeyCounterDoubtTest, TheFirstSaveAfterAStartThatCouldNotSettleTheCountersGetsAKeyOfItsOwn) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(sell(db()).has_value());
  db().exec(planted, QStringLiteral("UPDATE faktor01 SET fakcode = fakcode + 1 WHERE fakcode = (SELECT max(fakcode) FROM faktor01)"));
  db().exec(planted, QStringLiteral("UPDATE faktorl SET fakcode = fakcode + 1 WHERE fakcode = (SELECT max(fakcode) FROM faktorl)"));
  ASSERT_TRUE(keyCountersLag(db(), KeyCounterScope::Start));

  auto other = books().fresh().openAnother();
  execBehindTheGuards(*other, db().isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
  if (db().isPostgres()) other->execRaw(QStringLiteral("LOCK TABLE wnextfakid IN SHARE UPDATE EXCLUSIVE MODE"));
  auto started = start();
  ASSERT_TRUE(started);
  EXPECT_TRUE(started->keyCountersInDoubt());
  // SQLite's writers wait for each other: the other computer ends first. On
  // the server it still holds the table, which the save's settling does not
  // need.
  if (db().isSQLite()) execBehindTheGuards(*other, QStringLiteral("ROLLBACK"));

  ScriptedMessages m;
  const auto saved = sell(*started);
  ASSERT_TRUE(saved.has_value()) << m.shown().join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(repeatedKeys(*started), QStringList());
  EXPECT_FALSE(started->keyCountersInDoubt());
  EXPECT_FALSE(keyCountersLag(*started, KeyCounterScope::Start));
  if (db().isPostgres()) execBehindTheGuards(*other, QStringLiteral("ROLLBACK"));
}

// The server's counter of WNextFakID set back to its start, and another
// computer holding the counter's table (so that the start cannot move it) and
// a construction table alone (so that nothing can read every column the
// counter feeds): the start gives up within its bound. The next sale cannot
// settle the counters either; its key meets the first sale's, and the user
// reads "try again" in Persian, without the server's words. Once the other
// computer has let go, the next try saves with a key of its own.
TEST_P(KeyCounterDoubtTest, ASaveThatMeetsAKeyOfALaggingCounterIsToldToTryAgainAndTheNextTrySaves) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "SQLite's counters never lag behind their own keys";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(sell(db()).has_value());
  db().scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence('wnextfakid', 'akey'), 1, false)"));

  auto other = holdWhatTheSettlingNeeds();
  auto started = start();
  ASSERT_TRUE(started);
  EXPECT_TRUE(started->keyCountersInDoubt());

  ScriptedMessages m;
  EXPECT_FALSE(sell(*started).has_value());
  EXPECT_EQ(m.last(), dbtext::tryAgain());
  EXPECT_FALSE(m.shown().join(QLatin1Char(' ')).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
      << m.shown().join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(started->scalar(QStringLiteral("SELECT count(*) FROM faktor01")).toInt(), 3);

  execBehindTheGuards(*other, QStringLiteral("ROLLBACK"));
  m.clear();
  const auto saved = sell(*started);
  ASSERT_TRUE(saved.has_value()) << m.shown().join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(saved->fakcode, 4);
  EXPECT_EQ(repeatedKeys(*started), QStringList());
  EXPECT_FALSE(started->keyCountersInDoubt());
}

// With no counter behind, the start still reads every column's highest key.
// Another computer holding a table alone (the day book) makes the start wait
// no longer than its bound: it starts with the counters in doubt, and the
// first save after the other computer let go settles them.
TEST_P(KeyCounterDoubtTest, TheStartReadsTheHighestKeysWithinItsBound) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "SQLite's readers wait for no one";
  ASSERT_TRUE(sell(db()).has_value());
  ASSERT_FALSE(keyCountersLag(db(), KeyCounterScope::Start));
  auto other = books().fresh().openAnother();
  execBehindTheGuards(*other, QStringLiteral("BEGIN"));
  other->execRaw(QStringLiteral("LOCK TABLE sandoogh IN ACCESS EXCLUSIVE MODE"));
  auto started = start();
  ASSERT_TRUE(started);
  EXPECT_TRUE(started->keyCountersInDoubt());
  execBehindTheGuards(*other, QStringLiteral("ROLLBACK"));

  ScriptedMessages m;
  ASSERT_TRUE(sell(*started).has_value()) << m.shown().join(QLatin1Char(' ')).toStdString();
  EXPECT_FALSE(started->keyCountersInDoubt());
}

// The invoice keys' counter set back behind the keys it gave (the first to a
// document of no tax identity, as the opening stock's invoice is) and its
// table pruned of them, as the compaction leaves it, so that nothing unique
// stands in the way of a key given twice. Another
// computer holds what the settling needs past its bound, at the start and
// before the save: the sale is told to try again, in Persian alone, and
// nothing is written. Once the other computer has let go, the next sale
// settles the counters and gets a key no other sale holds.
TEST_P(KeyCounterDoubtTest, ASaveWhoseCountersCannotBeSettledIsToldToTryAgainAndWritesNothing) {
  const qint64 first = db().insertReturningKey(planted, QStringLiteral("INSERT INTO WNextFakID DEFAULT VALUES"), {},
                                               QStringLiteral("AKey"));
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh) VALUES (?, ?, 1, ?, ?)"),
            {first, words::invoicePurchase(), words::personDefault(), QStringLiteral("1403/01/05-10:00:00")});
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(sell(db()).has_value());
  db().exec(planted, QStringLiteral("DELETE FROM WNextFakID"));
  if (db().isPostgres())
    db().scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence('wnextfakid', 'akey'), 1, false)"));
  else
    db().exec(QStringLiteral("UPDATE sqlite_sequence SET seq = 0 WHERE name = 'WNextFakID'"));
  ASSERT_TRUE(keyCountersLag(db(), KeyCounterScope::Start));
  const QStringList rowsBefore = tableRows(db(), QStringLiteral("faktorl"));

  auto other = holdWhatTheSettlingNeeds();
  auto started = start();
  ASSERT_TRUE(started);
  EXPECT_TRUE(started->keyCountersInDoubt());

  ScriptedMessages m;
  EXPECT_FALSE(sell(*started).has_value());
  EXPECT_EQ(m.shown(), QStringList{dbtext::tryAgain()});
  execBehindTheGuards(*other, QStringLiteral("ROLLBACK"));
  EXPECT_EQ(started->scalar(QStringLiteral("SELECT count(*) FROM faktor01")).toInt(), 3);
  EXPECT_EQ(tableRows(*started, QStringLiteral("faktorl")), rowsBefore);

  m.clear();
  const auto saved = sell(*started);
  ASSERT_TRUE(saved.has_value()) << m.shown().join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(saved->fakcode, 4);
  EXPECT_EQ(repeatedKeys(*started), QStringList());
  EXPECT_FALSE(started->keyCountersInDoubt());
}

INSTANTIATE_ENGINES(KeyCounterDoubtTest);

}  // namespace
