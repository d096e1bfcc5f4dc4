/*
 * Checks on each engine how keys and invoice numbers are taken, and how a deletion is logged. The
 * tests take them through the fixture's connection or through further ones to the same database,
 * then read the counter tables back or peek at the next number. What they hold to is that a number
 * belongs to the transaction that took it: a commit keeps it, a rollback returns it. The last part
 * needs no database and compares error texts with what the user reads.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QThread>
#include <atomic>
#include <thread>

#include "books/keys.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

class KeysTest : public EngineTest {};

TEST_P(KeysTest, KeysComeFromTheKeyTables) {
  TestTransaction tx(db());
  const QString a = nextAshkhasKey(db());
  const QString b = nextAshkhasKey(db());
  EXPECT_GT(b.toLongLong(), a.toLongLong());
  EXPECT_GT(nextFakID(db()).toLongLong(), 0);

  // The ID is a minus sign and the largest AKey of WNextHazinehID, so a stored 7 gives "-7". The
  // read sees the row before the commit because it runs on the connection that took the key.
  const QString h = nextHazinehID(db());
  ASSERT_TRUE(h.startsWith(QLatin1Char('-')));
  const qint64 stored = db().scalar(QStringLiteral("SELECT max(AKey) FROM WNextHazinehID")).toLongLong();
  EXPECT_EQ(h, QStringLiteral("-%1").arg(stored));

  // The code comes back as text and is bound as a number to match shcode; the name has to be found
  // under it.
  const QString code = shNameCode(db(), QStringLiteral("علی"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT shname FROM WSHNames WHERE shcode=?"), {code.toInt()}).toString(),
            QStringLiteral("علی"));
  tx.commit();
}

TEST_P(KeysTest, InvoiceNumberTakesOnlyItsOwnColumn) {
  // Four different values, so that a number read from or written to a wrong column shows: the sale
  // counter goes from 41 to 42 while 5, 7 and 9 stay.
  db().exec(planted, QStringLiteral("UPDATE WFakNums SET kharid=5, foorosh=41, marjooeas=7, marjooebe=9 WHERE akey=1"));
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Foorosh), QStringLiteral("42"));
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Foorosh), QStringLiteral("42"));  // nothing taken
  EXPECT_EQ(nextInvoiceNumber(db(), InvoiceCounter::Foorosh), QStringLiteral("42"));
  QSqlQuery q = db().query(QStringLiteral("SELECT kharid, foorosh, marjooeas, marjooebe FROM WFakNums WHERE akey=1"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 5);
  EXPECT_EQ(q.value(1).toInt(), 42);
  EXPECT_EQ(q.value(2).toInt(), 7);
  EXPECT_EQ(q.value(3).toInt(), 9);
}

TEST_P(KeysTest, NumberTakenInsideARolledBackSaveIsGivenBack) {
  {
    // This transaction ends with its block and without a commit, so the 1 it took is rolled back
    // before the peek below. The second block takes 1 again and commits, and the peek moves on to
    // 2.
    TestTransaction tx(db());
    EXPECT_EQ(nextInvoiceNumber(db(), InvoiceCounter::Kharid), QStringLiteral("1"));
  }
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Kharid), QStringLiteral("1"));
  {
    TestTransaction tx(db());
    EXPECT_EQ(nextInvoiceNumber(db(), InvoiceCounter::Kharid), QStringLiteral("1"));
    tx.commit();
  }
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Kharid), QStringLiteral("2"));
}

TEST_P(KeysTest, PeekOfAnUnreadableCounterSaysSoAndGivesOne) {
  // Has to stand before the peek, whose message it records.
  ScriptedMessages messages;
  db().exec(planted, QStringLiteral("UPDATE WFakNums SET marjooebe=NULL WHERE akey=1"));
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Marjooebe), QStringLiteral("1"));
  EXPECT_TRUE(messages.wasShown(QStringLiteral("شماره فاکتور صحیح نمی باشد")));
  // With the counter's row gone altogether, not just its value, the peek still offers 1.
  db().exec(planted, QStringLiteral("DELETE FROM WFakNums"));
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Foorosh), QStringLiteral("1"));
}

// Several computers take keys and numbers at once: every one is distinct.
TEST_P(KeysTest, ConcurrentConnectionsNeverShareAKeyOrNumber) {
  constexpr int kThreads = 4;
  constexpr int kEach = 15;
  // Sized before the threads start and never grown after; each thread writes only at its own index
  // t, so the lists need no lock.
  std::vector<QStringList> keys(kThreads), numbers(kThreads), hazineh(kThreads);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  // Read once on the main thread; each thread opens its own connection from it, as a Qt SQL
  // connection belongs to the thread that made it.
  const ConnectionInfo info = fresh().info();
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // An exception that left the thread's function would end the whole process, so it is caught
      // and counted here.
      try {
        auto conn = Database::open(info);
        for (int i = 0; i < kEach; ++i) {
          TestTransaction tx(*conn);
          keys[t] << nextAshkhasKey(*conn);
          hazineh[t] << nextHazinehID(*conn);
          numbers[t] << nextInvoiceNumber(*conn, InvoiceCounter::Foorosh);
          tx.commit();
        }
      } catch (const std::exception& e) {
        ++failures;
        ADD_FAILURE() << e.what();
      }
    });
  }
  // The lists may be read only once their threads have ended.
  for (auto& th : threads) th.join();
  // A failed thread leaves its lists short, so the test stops here before the counts below could
  // be taken for shared keys.
  ASSERT_EQ(failures.load(), 0);
  // A set keeps a repeated value once: 4 threads with 15 rounds must leave 60 in each, and one
  // shared key would make it 59.
  QSet<QString> k, n, h;
  for (int t = 0; t < kThreads; ++t) {
    for (const QString& s : keys[t]) k.insert(s);
    for (const QString& s : numbers[t]) n.insert(s);
    for (const QString& s : hazineh[t]) h.insert(s);
  }
  EXPECT_EQ(k.size(), kThreads * kEach);
  EXPECT_EQ(h.size(), kThreads * kEach);
  EXPECT_EQ(n.size(), kThreads * kEach);
  // The numbers start at 1, so 60 taken without a gap leave 61 as the next.
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Foorosh), QString::number(kThreads * kEach + 1));
}

// The same row deleted from two computers: the second is refused and its
// whole delete rolls back.
TEST_P(KeysTest, SecondDeleteOfTheSameRowIsRefusedAndRolledBack) {
  db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES ('a','1')"));
  db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES ('b','2')"));
  {
    TestTransaction tx(db());
    // The log's row and the deletion are committed together; this row is what the second
    // computer's delete runs into.
    logDeletedRecord(db(), QStringLiteral("Pref_Mng"), QStringLiteral("a"));
    db().exec(planted, QStringLiteral("DELETE FROM Pref_Mng WHERE akey='a'"));
    tx.commit();
  }
  auto other = openAnother();
  try {
    TestTransaction tx(*other);
    // Row b goes first, so that there is a change to undo when the logging of a is refused. The
    // exception leaves the block before any commit, and b must be back afterwards.
    other->exec(planted, QStringLiteral("DELETE FROM Pref_Mng WHERE akey='b'"));
    logDeletedRecord(*other, QStringLiteral("Pref_Mng"), QStringLiteral("a"));
    FAIL() << "the second delete was not refused";
  } catch (const ChangedByOthers& e) {
    // The refusal the user reads, without the database driver's words on the key.
    EXPECT_EQ(e.text(), QStringLiteral("اطلاعات مورد نظر قبلا حذف شده اند"));
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey='b'")).toInt(), 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM WDeletedRecords")).toInt(), 1);

  // An opening-stock line forgotten in the log can be deleted again.
  TestTransaction tx(db());
  forgetDeletedRecord(db(), QStringLiteral("Pref_Mng"), QStringLiteral("a"), QString());
  EXPECT_NO_THROW(logDeletedRecord(db(), QStringLiteral("Pref_Mng"), QStringLiteral("a")));
  tx.commit();
}

TEST_P(KeysTest, OtherLogFailuresAreDatabaseErrors) {
  // Without its table the logging fails for another reason than a key already there, and this must
  // not be told as a change by others.
  db().execRaw(QStringLiteral("DROP TABLE WDeletedRecords"));
  // Drops the statements prepared while the table still stood.
  db().clearStatementCache();
  TestTransaction tx(db());
  EXPECT_THROW(logDeletedRecord(db(), QStringLiteral("x"), QStringLiteral("1")), DbError);
}

INSTANTIATE_ENGINES(KeysTest);

// `name` becomes part of the test's name, so it has to be unique and made of letters and digits.
struct ErrorTextCase {
  const char* name;
  QString text;
  QString shown;  // what the user reads
};

class AdoErrorTextTest : public ::testing::TestWithParam<ErrorTextCase> {};

// A changed row and duplicate data are explained before the database's text;
// a lock or a cancelled write tells the user to try again, without it.
TEST_P(AdoErrorTextTest, ExplainsConcurrentUserErrors) {
  const auto& c = GetParam();
  EXPECT_EQ(adoErrorText(c.text), c.shown);
}

// Shared by the four lock and conflict cases below, whichever engine's words they carry.
const QString kAdoTryAgainText = QStringLiteral("اطلاعات توسط کاربران دیگر در حال ویرایش می باشد،مجددا سعی کنید");

// A known phrase is found inside a longer text, as between the x and y of "locked". For a changed
// row or a duplicate the Persian line comes first, then a line break and the database's text
// unaltered; a text that matches nothing comes back as it was.
INSTANTIATE_TEST_SUITE_P(
    Texts, AdoErrorTextTest,
    ::testing::Values(
        ErrorTextCase{"changed", QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."),
                      QStringLiteral("اطلاعات توسط کاربران دیگر تغییر کرده است\r\n") +
                          QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.")},
        ErrorTextCase{"locked", QStringLiteral("x Could not update; currently locked y"), kAdoTryAgainText},
        ErrorTextCase{"sqliteLocked", QStringLiteral("database is locked"), kAdoTryAgainText},
        ErrorTextCase{"pgSerialization", QStringLiteral("ERROR: could not serialize access due to concurrent update"),
                      kAdoTryAgainText},
        ErrorTextCase{"pgDeadlock", QStringLiteral("ERROR: deadlock detected\nDETAIL: Process 8114 waits for ShareLock"),
                      kAdoTryAgainText},
        ErrorTextCase{"duplicate", QStringLiteral("UNIQUE constraint failed: mashkhas.esm"),
                      QStringLiteral("اطلاعات تکراری وارد برنامه کرده اید\r\nUNIQUE constraint failed: mashkhas.esm")},
        ErrorTextCase{"pgDuplicate", QStringLiteral("ERROR: duplicate key value violates unique constraint"),
                      QStringLiteral("اطلاعات تکراری وارد برنامه کرده اید\r\n") +
                          QStringLiteral("ERROR: duplicate key value violates unique constraint")},
        // A number the server refused for its column: the Persian text alone.
        ErrorTextCase{"pgNumericOverflow",
                      QStringLiteral("ERROR: numeric field overflow\nDETAIL: A field with precision 18, scale 3 must "
                                     "round to an absolute value less than 10^15."),
                      dbtext::numberBeyondColumn()},
        ErrorTextCase{"pgIntegerRange", QStringLiteral("ERROR: value \"3000000000\" is out of range for type integer"),
                      dbtext::numberBeyondColumn()},
        ErrorTextCase{"unrelated", QStringLiteral("disk I/O error"), QStringLiteral("disk I/O error")}),
    [](const auto& info) { return std::string(info.param.name); });
