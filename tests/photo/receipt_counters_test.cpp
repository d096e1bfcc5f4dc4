// The photo studio's receipt counters.

#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "photo/receipt_counters.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

struct CounterCase {
  std::string name;
  QString stored, next;
};

class CounterValueTest : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterValueTest, LettersGoInFrontDigitsCountOn) {
  EXPECT_EQ(ReceiptCounters::nextCounterValue(GetParam().stored), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterValueTest,
                         ::testing::Values(CounterCase{"plain", "99", "100"}, CounterCase{"prefix", "R-99", "R-100"},
                                           CounterCase{"letters_inside", "12A3", "A124"},
                                           CounterCase{"empty", "", "1"}, CounterCase{"zeros", "007", "8"},
                                           CounterCase{"next", "A12", "A13"}, CounterCase{"zeros_after_letter", "A009", "A10"},
                                           CounterCase{"beyond_64_bits", "99999999999999999999", "100000000000000000000"}),
                         [](const auto& info) { return info.param.name; });

class SharedDataTest : public EngineTest {};

TEST_P(SharedDataTest, ReceiptNumbersAreDistinctUnderConcurrentSaves) {
  db().exec(planted, "UPDATE anums SET ghabznum = 'P-7' WHERE akey = 1");
  ReceiptCounters kdm(db());
  EXPECT_EQ(kdm.showNextNum(ReceiptCounters::personnelCounter()), "P-8");
  EXPECT_EQ(kdm.showNextNum(ReceiptCounters::personnelCounter()), "P-8");  // nothing stored
  EXPECT_THROW(kdm.NextNum("kala"), AppError);

  constexpr int kThreads = 4, kEach = 15;
  std::vector<QStringList> taken(kThreads);
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      try {
        auto own = openAnother();  // a computer of its own
        ReceiptCounters other(*own);
        for (int i = 0; i < kEach; ++i) {
          // Each number is taken inside the save of a receipt.
          TestTransaction save(*own);
          taken[t] << other.NextNum(ReceiptCounters::personnelCounter());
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

}  // namespace
