// The shared data module: receipt counters and the restaurant connection.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <thread>

#include "shell/maintenance_texts.h"
#include "shell/shared_data.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"

namespace {

struct CounterCase {
  std::string name;
  QString stored, next;
};

class CounterValueTest : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterValueTest, LettersGoInFrontDigitsCountOn) {
  EXPECT_EQ(TKDM::nextCounterValue(GetParam().stored), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterValueTest,
                         ::testing::Values(CounterCase{"plain", "99", "100"}, CounterCase{"prefix", "R-99", "R-100"},
                                           CounterCase{"letters_inside", "12A3", "A124"},
                                           CounterCase{"empty", "", "1"}, CounterCase{"zeros", "007", "8"},
                                           CounterCase{"beyond_64_bits", "99999999999999999999", "100000000000000000000"}),
                         [](const auto& info) { return info.param.name; });

class SharedDataTest : public EngineTest {};

TEST_P(SharedDataTest, ReceiptNumbersAreDistinctUnderConcurrentSaves) {
  db().exec("UPDATE anums SET ghabznum = 'P-7' WHERE akey = 1");
  TKDM kdm(db(), QString(), false);
  EXPECT_EQ(kdm.showNextNum(TKDM::personnelCounter()), "P-8");
  EXPECT_EQ(kdm.showNextNum(TKDM::personnelCounter()), "P-8");  // nothing stored
  EXPECT_THROW(kdm.NextNum("kala"), AppError);

  constexpr int kThreads = 4, kEach = 15;
  std::vector<QStringList> taken(kThreads);
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      try {
        auto own = openAnother();  // a computer of its own
        TKDM other(*own, QString(), false);
        for (int i = 0; i < kEach; ++i) {
          // Each number is taken inside the save of a receipt.
          Transaction save(*own);
          taken[t] << other.NextNum(TKDM::personnelCounter());
          save.commit();
        }
      } catch (const std::exception& e) {
        failures[t] = e.what();
      }
    });
  for (auto& th : threads) th.join();
  QSet<QString> all;
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[t], "");
    for (const QString& n : taken[t]) all.insert(n);
  }
  EXPECT_EQ(all.size(), kThreads * kEach);
  EXPECT_EQ(db().scalar("SELECT ghabznum FROM anums WHERE akey = 1").toString(),
            QStringLiteral("P-%1").arg(7 + kThreads * kEach));
}

INSTANTIATE_ENGINES(SharedDataTest);

TEST(RestaurantConnection, IsReadOnlyAndOnlyInRestaurantMode) {
  FreshDatabase main(Engine::SQLite);
  QTemporaryDir folder;
  const QString other = folder.filePath("restaurant.db");
  {
    auto r = Database::open(ConnectionInfo::sqliteFile(other));
    r->execRaw("CREATE TABLE sales (x INTEGER)");
    r->execRaw("INSERT INTO sales VALUES (3)");
  }
  QFile f(QDir(folder.path()).filePath("DataBase2.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(other.toUtf8() + "\n");
  f.close();

  ScriptedMessages messages;
  TKDM off(main.db(), folder.path(), false);
  EXPECT_EQ(off.RAdc(), nullptr);
  TKDM on(main.db(), folder.path(), true);
  ASSERT_NE(on.RAdc(), nullptr);
  EXPECT_EQ(on.RAdc()->scalar("SELECT x FROM sales").toInt(), 3);
  EXPECT_THROW(on.RAdc()->exec("INSERT INTO sales VALUES (4)"), DbError);
  EXPECT_TRUE(messages.shown().isEmpty());

  // A missing file: one message, and the program goes on without it.
  QFile::remove(f.fileName());
  TKDM missing(main.db(), folder.path(), true);
  EXPECT_EQ(missing.RAdc(), nullptr);
  EXPECT_EQ(messages.shown().size(), 1);
  EXPECT_TRUE(messages.last().startsWith(mtext::restaurantConnectError()));
  // A file naming a database that is not there opens nothing and makes nothing.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(folder.filePath("none.db").toUtf8());
  f.close();
  TKDM none(main.db(), folder.path(), true);
  EXPECT_EQ(none.RAdc(), nullptr);
  EXPECT_FALSE(QFile::exists(folder.filePath("none.db")));
}

}  // namespace
