// The project balance ("مانده پروژه") of the construction toolbar: the
// partners' money, what the project's deals spent and the difference, on both
// engines.

#include <gtest/gtest.h>

#include "books/stored_words.h"
#include "construction/projects.h"
#include "foundation/db/database.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

class ProjectBalanceTest : public EngineTest {
 protected:
  // The same rows for project `pid`, and some of them for another project.
  void rowsOf(qint64 pid) {
    const QString bought = words::invoicePurchase(), returned = words::invoiceSalesReturn();
    const QString sold = words::invoiceSale();
    // Partnership money: ledger rows of kind "s" (signed as the ledger keeps them).
    for (double amount : {-3000000.0, -1000000.0})
      db().exec(planted, QStringLiteral("INSERT INTO ashkhas (PID, PK, mondehf) VALUES (?, ?, ?)"),
                {pid, words::sourcePartnership(), amount});
    db().exec(planted, QStringLiteral("INSERT INTO ashkhas (PID, PK, mondehf) VALUES (?, 'z', ?)"), {pid, -777.0});
    // Land: 10 x 20 x 1,000 - 5,000 bought, 2 x 3 x 100 returned from a sale, a sale left out.
    const auto land = [&](const QString& kind, double w, double l, double price, double discount) {
      db().exec(planted, QStringLiteral("INSERT INTO uzamin (pid, kind, sizew, sizel, price, takhfif) VALUES (?, ?, ?, ?, ?, ?)"),
                {pid, kind, w, l, price, discount});
    };
    land(bought, 10, 20, 1000, 5000);
    land(returned, 2, 3, 100, 0);
    land(sold, 50, 50, 50, 0);
    // Expenses: paid 4 x 2,500 - 1,000; a received one left out.
    db().exec(planted, QStringLiteral("INSERT INTO uhazineh (pid, pardar, s_ize, price, takhfif) VALUES (?, ?, 4, 2500, 1000)"),
              {pid, words::paid()});
    db().exec(planted, QStringLiteral("INSERT INTO uhazineh (pid, pardar, s_ize, price, takhfif) VALUES (?, ?, 9, 9999, 0)"),
              {pid, words::received()});
    // Materials: 50,000 - 2,000 bought, 7,000 returned from a sale, a sale left out.
    const auto materials = [&](const QString& kind, double total, double discount) {
      db().exec(planted, QStringLiteral("INSERT INTO umasaleh (pid, kind, ghymatkoly, takhfif) VALUES (?, ?, ?, ?)"),
                {pid, kind, total, discount});
    };
    materials(bought, 50000, 2000);
    materials(returned, 7000, 0);
    materials(sold, 88888, 0);
    // Units: bought 300,000 - 10,000; a sales return of units is not spent money.
    db().exec(planted, QStringLiteral("INSERT INTO uvhfak (pid, kind, ghymatkoly, takhfif) VALUES (?, ?, 300000, 10000)"),
              {pid, bought});
    db().exec(planted, QStringLiteral("INSERT INTO uvhfak (pid, kind, ghymatkoly, takhfif) VALUES (?, ?, 55555, 0)"),
              {pid, returned});
  }
};

TEST_P(ProjectBalanceTest, TheFourSumsOfOneProjectAndTheirDifference) {
  rowsOf(7);
  rowsOf(8);  // another project's rows are left out
  const ProjectBalance b = projectBalance(db(), 7);
  EXPECT_DOUBLE_EQ(b.partnership, 4000000);
  // land 195,600 + expenses 9,000 + materials 55,000 + units 290,000
  EXPECT_DOUBLE_EQ(b.spent, 195600 + 9000 + 55000 + 290000);
  EXPECT_DOUBLE_EQ(b.balance(), 4000000 - 549600);
  EXPECT_EQ(projectBalanceText(b), QStringLiteral("مجموع مبالغ شراكت:4,000,000\r\nمجموع مبالغ خرج شده:549,600\r\n"
                                                  "ــــــــــــــــ\r\nمانده پروژه:3,450,400"));
}

TEST_P(ProjectBalanceTest, AProjectWithoutRowsGivesZeros) {
  rowsOf(8);
  const ProjectBalance b = projectBalance(db(), 9);
  EXPECT_EQ(b.partnership, 0);
  EXPECT_EQ(b.spent, 0);
  EXPECT_EQ(projectBalanceText(b),
            QStringLiteral("مجموع مبالغ شراكت:0\r\nمجموع مبالغ خرج شده:0\r\nــــــــــــــــ\r\nمانده پروژه:0"));
}

INSTANTIATE_ENGINES(ProjectBalanceTest);

}  // namespace
