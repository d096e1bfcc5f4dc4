// The statement's fill: running balance, row numbers and totals from the
// typed rows, the archive summary row first, and the balances without the
// cheques still open.

#include <gtest/gtest.h>

#include "foundation/text/values.h"
#include "persons/statement.h"
#include "statement_fixture.h"
#include "support/test_transactions.h"

namespace {

// Handed to the fill in place of the clock, so the cheque limit stays at 1403/02/07 on whatever
// day the tests run.
const QString kToday = QStringLiteral("1403/02/10");

// What a filled statement should show, as formatted text. The two lists hold one entry per row in
// display order, so a missing or extra row fails the comparison too.
struct Expected {
  QStringList balances;  // balance cell of each row
  QStringList numbers;
  QString debit;
  QString credit;
  QString balance;
};

}  // namespace

class StatementFillTest : public StatementTest {
 protected:
  // Switches every kind box on, as a fill without a chosen kind stops early with another status.
  // The returned reference is to the shared model, so the next call changes what an earlier
  // reference shows.
  const StatementModel& fill() {
    StatementFilterChoices c;
    c.kinds.fill(true);
    const StatementFillResult r = fillStatement(db(), nullptr, book(), c, kToday, model_);
    EXPECT_EQ(r.status, StatementFillResult::Filled);
    sums_ = r.sums;
    return model_;
  }
  // Fills anew by itself, so rows added since the last call are taken in without a separate
  // fill().
  void expectFill(const Expected& e) {
    const StatementModel& model = fill();
    QStringList balances, numbers;
    for (int i = 0; i < model.rowCount(); ++i) {
      balances << model.cellText(i, kStmtBalance);
      numbers << model.cellText(i, kStmtNumber);
    }
    EXPECT_EQ(balances, e.balances);
    EXPECT_EQ(numbers, e.numbers);
    EXPECT_EQ(formatAmount(model.debitTotal()), e.debit);
    EXPECT_EQ(formatAmount(model.creditTotal()), e.credit);
    EXPECT_EQ(formatAmount(model.balance()), e.balance);
  }
  // For a cheque spent to someone, owner is the person it came from and bankhesab the one who got
  // it.
  void addCheque(const QString& kind, const QString& owner, double amount, const QString& due, const QString& status,
                 const QString& bankhesab = QString()) {
    db().exec(planted, QStringLiteral("INSERT INTO checkk (esmcode,kind,tarikh,mablaghch,status,bankhesab,ashkhas_table) "
                             "VALUES (?,?,?,?,?,?,'ashkhas')"),
              {owner, kind, due, amount, status, bankhesab});
  }
  StatementModel model_;
  // Belongs to the latest fill(); cheques added or removed later count only after another one.
  OpenChequeSums sums_;
};

TEST_P(StatementFillTest, RunningBalanceNumbersAndTotals) {
  // A person without rows.
  expectFill({{}, {}, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});

  addRow(QStringLiteral("n"), 100, QStringLiteral("1403/01/01-10:00:00"));
  addRow(QStringLiteral("n"), -30, QStringLiteral("1403/01/02-10:00:00"));
  // The second balance is 100 - 30 = 70. The credit total is shown without its sign, as 30.
  expectFill({{"100", "70"}, {"1", "2"}, QStringLiteral("100"), QStringLiteral("30"), QStringLiteral("70")});
  const StatementModel& model = fill();
  EXPECT_EQ(model.cellText(0, kStmtDebit), QStringLiteral("100"));
  EXPECT_EQ(model.cellText(0, kStmtCredit), QStringLiteral("0"));
  EXPECT_EQ(model.cellText(1, kStmtDebit), QStringLiteral("0"));
  EXPECT_EQ(model.cellText(1, kStmtCredit), QStringLiteral("30"));
  EXPECT_EQ(model.cellText(1, kStmtDescription), QStringLiteral("ردیف"));
  EXPECT_EQ(model.cellText(1, kStmtDate), QStringLiteral("1403/01/02-10:00:00"));
}

// The summary is added last, so the order of insertion cannot be what puts it first. The balance
// runs -50, then -50 + 20 = -30, and the summary's 50 is part of the credit total.
TEST_P(StatementFillTest, TheArchiveSummaryRowComesFirstAndStartsTheBalance) {
  addRow(QStringLiteral("n"), 20, QStringLiteral("1403/01/01-10:00:00"));
  addRow(QStringLiteral("y"), -50, QStringLiteral("1402/12/29-23:59:59"));
  expectFill({{"-50", "-30"}, {"1", "2"}, QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("-30")});
}

TEST_P(StatementFillTest, BalancesWithoutTheOpenCheques) {
  addPerson(QStringLiteral("mashkhas"), QStringLiteral("دیگری"));
  addRow(QStringLiteral("c"), -40, QStringLiteral("1403/02/09-10:00:00"));
  // Counted: due from three days before today on.
  addCheque(words::received(), person(), 40, QStringLiteral("1403/02/11"), words::chequeNotPassed());
  // Due exactly on the limit, which still counts; the cheque of 1000 below is due one day earlier
  // and does not.
  addCheque(words::received(), person(), 7, QStringLiteral("1403/02/07"), words::chequeDeposited());
  addCheque(words::paid(), person(), 3, QStringLiteral("1403/02/20"), words::chequeNotPassed());
  addCheque(words::received(), QStringLiteral("دیگری"), 11, QStringLiteral("1403/02/12"), words::chequeSpent(), person());
  // Left out: due earlier, passed, or someone else's.
  addCheque(words::received(), person(), 1000, QStringLiteral("1403/02/06"), words::chequeNotPassed());
  addCheque(words::received(), person(), 2000, QStringLiteral("1403/02/11"), words::chequePassed());
  // In range and the person's own, but a paid cheque with this status is not open. The large
  // amounts left out would stand out in any sum that took them in.
  addCheque(words::paid(), person(), 4000, QStringLiteral("1403/02/11"), words::chequeSpent());
  addCheque(words::received(), QStringLiteral("دیگری"), 8000, QStringLiteral("1403/02/11"), words::chequeNotPassed());

  const StatementModel& model = fill();
  EXPECT_EQ(sums_.from, QStringLiteral("1403/02/07"));
  const double b = model.balance();
  EXPECT_DOUBLE_EQ(b, -40);
  // With a balance of -40, M1 is -40 + 47 = 7, M2 is -40 - 14 = -54 and M3 is 7 - 54 + 40 = -7. M3
  // takes the balance off once because M1 and M2 both contain it.
  EXPECT_DOUBLE_EQ(sums_.m1(b), -40 + 40 + 7);
  EXPECT_DOUBLE_EQ(sums_.m2(b), -40 - (3 + 11));
  EXPECT_DOUBLE_EQ(sums_.m3(b), sums_.m1(b) + sums_.m2(b) - b);

  // The case of one open cheque on its own: M1 comes to 0, and a cheque spent
  // to the person counts in M2 only.
  db().exec(planted, QStringLiteral("DELETE FROM checkk WHERE mablaghch <> 40 AND mablaghch <> 11"));
  // Needed to read the cheque sums again; b can stay, as no ledger row has changed.
  fill();
  EXPECT_EQ(formatAmount(sums_.m1(b)), QStringLiteral("0"));
  EXPECT_EQ(formatAmount(sums_.m2(b)), QStringLiteral("-51"));
  // 0 + (-51) - (-40) = -11.
  EXPECT_EQ(formatAmount(sums_.m3(b)), QStringLiteral("-11"));
}

INSTANTIATE_ENGINES(StatementFillTest);
