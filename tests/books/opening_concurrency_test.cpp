// Opening balances set from several computers at once: every balance ends
// where the last amount set puts it.

#include <gtest/gtest.h>

#include "books/opening_balances.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Several connections set the opening cash and one bank's opening balance at the same time, and
// the test then checks that the books still agree. Which connection finishes last is unknown, so
// the checks compare stored figures with each other instead of with a fixed amount. The fixture's
// helpers read those figures through its own connection once the parallel work is over.
const QString kBank = QStringLiteral("ملت مرکزی");

class OpeningConcurrencyTest : public BooksTest {
 protected:
  double value(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  double capital() {
    return value(QStringLiteral("SELECT mondeh FROM mashkhas2 WHERE esm=?"), {words::personCapital()});
  }
  double capitalLedger() {
    return value(QStringLiteral("SELECT sum(mondehf) FROM ashkhas2 WHERE esmcode=?"), {words::personCapital()});
  }
};

TEST_P(OpeningConcurrencyTest, CashAndABanksOpeningBalanceSetFromSeveralComputersAtOnce) {
  // Both amounts start at zero, so the later match of moojodi with initBalance shows that repeated
  // settings replaced each other instead of adding up.
  db().exec(planted, QStringLiteral("INSERT INTO bank (Esmbank, shhesab, moojodi, initBalance) VALUES (?, '1', 0, 0)"), {kBank});
  constexpr int kComputers = 4;
  constexpr int kEach = 3;
  const QStringList errors = runOnConnections(fresh().info(), kComputers, [&](Database& conn, int c) {
    const PostingContext ctx{conn, QStringLiteral("user%1").arg(c), QStringLiteral("1403/01/05")};
    for (int i = 0; i < kEach; ++i) {
      // Amounts differ per computer and round: c = 3, i = 2 gives 1302 here and 802 for the bank.
      postInitialCash(ctx, 1000 + 100 * c + i);
      TestTransaction tx(conn);
      setBankInitialBalance(ctx, kBank, 500 + 100 * c + i);
      tx.commit();
    }
  });
  ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

  // Nothing else moved the cash box or the bank: each holds its opening
  // amount, the capital account the opposite of both, and its ledger agrees.
  const double cash = value(QStringLiteral("SELECT initBalance FROM asandooghs WHERE sanName=?"),
                            {words::defaultCashBoxName()});
  const double bank = value(QStringLiteral("SELECT initBalance FROM bank WHERE Esmbank=?"), {kBank});
  // A missing row would read as 0, which this lower bound rules out.
  EXPECT_GE(cash, 1000);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT sanMj FROM asandooghs WHERE akey=1")), cash);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank=?"), {kBank}), bank);
  // With 1302 in cash and 802 in the bank, capital must be -2104.
  EXPECT_DOUBLE_EQ(capital(), -(cash + bank));
  EXPECT_DOUBLE_EQ(capitalLedger(), capital());
  // capital() reads a single value, so a duplicate account row could go unnoticed there.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mashkhas2 WHERE esm=?"), {words::personCapital()}).toInt(),
            1);
}

INSTANTIATE_ENGINES(OpeningConcurrencyTest);

}  // namespace
