// The reverse document of a fund transfer: balances come back, the kind
// flips, the description names the document, a transfer is reversed once,
// and every refusal posts nothing.

#include <gtest/gtest.h>

#include "banking/cheque_writers.h"
#include "banking/fund_transfers.h"
#include "books/cash_box.h"
#include "books/rights.h"
#include "books/session.h"
#include "day_book_fixture.h"
#include "expenses/carry_forward.h"
#include "expenses/day_book_texts.h"
#include "expenses/fund_transfer_reverse.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using daybook::DayBookTest;

// Posts fund transfers through the real posting code, reverses them by the number of one of their
// day-book rows, and compares balances, links and row counts before and after. A transfer writes
// two day-book rows, one for the bank and one for the other side, and either may be handed to the
// reversal. The fixture logs in a user with full rights, since the right is checked before the
// question, and resets the shared session afterwards. Bank accounts start at zero and are posted
// to only by transfers, so a complete reversal must bring each balance back to exactly zero.
class ReverseTest : public DayBookTest {
 protected:
  void SetUp() override {
    DayBookTest::SetUp();
    Session::instance().logIn(QStringLiteral("ali"), fullRights());
  }
  void TearDown() override {
    Session::instance().reset();
    DayBookTest::TearDown();
  }
  PostingContext ctx() { return PostingContext{db(), daybook::user1(), QStringLiteral("1403/01/05")}; }
  // Reads the new account's code back by its name, so the names used within one test must differ.
  qint64 addBank(const QString& name) {
    TestTransaction tx(db());
    insertBank(db(), QStringLiteral("bank"), name, QStringLiteral("123"), 0, QString());
    tx.commit();
    return db().scalar(QStringLiteral("SELECT code FROM bank WHERE esmbank=?"), {name}).toLongLong();
  }
  double bankBalance(qint64 code) {
    return db().scalar(QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {code}).toDouble();
  }
  // A negative other side means the cash box, which is the default; otherwise it is the code of
  // the second bank account. The date lies a day before the one in ctx(), so the original and its
  // reversal fall on different days.
  FundTransferRows transfer(qint64 bank, int direction, double amount, const QString& doc, qint64 other = -1) {
    FundTransfer t;
    t.direction = direction;
    t.otherIsCashBox = other < 0;
    t.otherId = other;
    t.bankCode = bank;
    t.amount = amount;
    t.dateTime = QStringLiteral("1403/01/04-10:00:00");
    t.docNum = doc;
    t.amal = words::opAdd();
    return postFundTransfer(ctx(), t);
  }
  int journalRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM sandoogh")).toInt(); }
  // Reverses one row, confirming the question.
  ReverseOutcome reverse(qint64 keylid) {
    ScriptedMessages m;
    m.expect(daybooktext::reverseConfirm(), MR_YES);
    return reverseFundTransfer(ctx(), {keylid}).outcome;
  }
};

TEST_P(ReverseTest, BankToCashTransferComesBackOnce) {
  const qint64 bank = addBank(daybook::bank1());
  const FundTransferRows original = transfer(bank, BankIn, 500, QStringLiteral("ح-۱۲"));
  EXPECT_DOUBLE_EQ(bankBalance(bank), 500);
  // BankIn raises the account and takes the same amount out of the cash box, which may go below
  // zero.
  EXPECT_DOUBLE_EQ(readCashBalance(db()), -500);

  ScriptedMessages m;
  m.expect(daybooktext::reverseConfirm(), MR_YES);
  const ReverseResult r = reverseFundTransfer(ctx(), {original.bankRow});
  ASSERT_EQ(r.outcome, ReverseOutcome::Posted);
  EXPECT_DOUBLE_EQ(bankBalance(bank), 0);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), 0);
  // The kind flips; the links name the same accounts and the marked document.
  QSqlQuery q = db().query(QStringLiteral("SELECT b.originId, b.otherId, b.ince_dec, b.docNum, s.nov, s.amal, "
                                          "s.Bestankar_bdehkar, s.sharh FROM BankBalanceChg b JOIN sandoogh s "
                                          "ON s.keylid=b.sandooghId WHERE b.sandooghId IN (?,?) ORDER BY b.sandooghId"),
                           {r.rows.bankRow, r.rows.otherRow});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toLongLong(), bank);
  EXPECT_EQ(q.value(1).toLongLong(), -1);
  // The original came into the bank, so its reversal is stored as going out, 2; the bank row then
  // carries -500 and the cash row +500, which cancel out.
  EXPECT_EQ(q.value(2).toInt(), 2);
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("معکوس ح-۱۲"));
  EXPECT_EQ(q.value(4).toString(), words::bookBank());
  EXPECT_EQ(q.value(5).toString(), words::opAdd());
  EXPECT_DOUBLE_EQ(q.value(6).toDouble(), -500);
  EXPECT_TRUE(q.value(7).toString().contains(QStringLiteral("معکوس ح-۱۲")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(4).toString(), QStringLiteral("صندوق"));
  EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 500);

  // Neither row of the transfer is reversed a second time.
  const int rows = journalRows();
  m.expect(daybooktext::reverseConfirm(), MR_YES);
  // An earlier reversal is noticed only after the question has been answered Yes, so the answer
  // has to be scripted even though nothing is posted.
  EXPECT_EQ(reverseFundTransfer(ctx(), {original.bankRow}).outcome, ReverseOutcome::AlreadyReversed);
  EXPECT_EQ(m.last(), daybooktext::reverseAlreadyDone());
  m.expect(daybooktext::reverseConfirm(), MR_YES);
  EXPECT_EQ(reverseFundTransfer(ctx(), {original.otherRow}).outcome, ReverseOutcome::AlreadyReversed);
  EXPECT_EQ(journalRows(), rows);
  EXPECT_DOUBLE_EQ(bankBalance(bank), 0);
}

// Starting from the second account's row must undo the transfer as a whole: -300 and 300 both
// return to zero, not just the side that was picked.
TEST_P(ReverseTest, BankToBankFromTheOtherSideAndTwinTransfers) {
  const qint64 from = addBank(daybook::bank1());
  const qint64 to = addBank(daybook::bank2());
  // Out of the first account into the second, reversed from the second's row.
  const FundTransferRows out = transfer(from, BankOut, 300, QStringLiteral("7"), to);
  EXPECT_DOUBLE_EQ(bankBalance(from), -300);
  EXPECT_DOUBLE_EQ(bankBalance(to), 300);
  EXPECT_EQ(reverse(out.otherRow), ReverseOutcome::Posted);
  EXPECT_DOUBLE_EQ(bankBalance(from), 0);
  EXPECT_DOUBLE_EQ(bankBalance(to), 0);
  // Both rows of the reversal carry the flipped direction, 1, because the original went out. The
  // value belongs to the transfer as a whole and does not differ between its two sides.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BankBalanceChg WHERE ince_dec=1 AND docNum=?"),
                        {QStringLiteral("معکوس 7")})
                .toInt(),
            2);

  // Two transfers alike in every stored word: each is reversed on its own.
  const FundTransferRows first = transfer(from, BankIn, 100, QStringLiteral("8"));
  const FundTransferRows second = transfer(from, BankIn, 100, QStringLiteral("8"));
  EXPECT_EQ(reverse(second.bankRow), ReverseOutcome::Posted);
  EXPECT_EQ(reverse(first.otherRow), ReverseOutcome::Posted);
  EXPECT_EQ(reverse(first.bankRow), ReverseOutcome::AlreadyReversed);
  EXPECT_EQ(reverse(second.otherRow), ReverseOutcome::AlreadyReversed);
  EXPECT_DOUBLE_EQ(bankBalance(from), 0);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), 0);
}

TEST_P(ReverseTest, RefusalsPostNothing) {
  const qint64 bank = addBank(daybook::bank1());
  const FundTransferRows t = transfer(bank, BankIn, 500, QStringLiteral("1"));
  // A hand-made bank row with an account name and an amount looks much like a transfer's row, but
  // it has no transfer behind it and must be turned down.
  const qint64 plain = add("1403/01/04-11:00:00", words::bookBank(), 40, "دستی", words::opAdd(), words::received(),
                           daybook::user1(), daybook::bank1());
  // addToCarryForward() takes an ExclusiveTransaction, which whileHeldAlone() supplies, so the
  // carry-forward row is written the way the function requires.
  whileHeldAlone(db(), [](ExclusiveTransaction& tx) {
    addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookBank(), 900, daybook::user1());
  });
  // Counted once all planted rows are in place; the single comparison at the end then covers every
  // refusal together.
  const int rows = journalRows();
  ScriptedMessages m;

  // Not exactly one row: the warning with its single retry button.
  m.expect(daybooktext::reverseOneRow(), MR_RETRY);
  EXPECT_EQ(reverseFundTransfer(ctx(), {}).outcome, ReverseOutcome::NotOneRow);
  m.expect(daybooktext::reverseOneRow(), MR_RETRY);
  EXPECT_EQ(reverseFundTransfer(ctx(), {t.bankRow, t.otherRow}).outcome, ReverseOutcome::NotOneRow);

  // A row no transfer wrote, and a carry-forward row.
  m.expect(daybooktext::reverseConfirm(), MR_YES);
  EXPECT_EQ(reverseFundTransfer(ctx(), {plain}).outcome, ReverseOutcome::NoTransfer);
  EXPECT_EQ(m.last(), daybooktext::reverseImpossible());
  m.expect(daybooktext::reverseConfirm(), MR_YES);
  EXPECT_EQ(reverseFundTransfer(ctx(), {-4}).outcome, ReverseOutcome::NoTransfer);

  // The question answered No.
  m.expect(daybooktext::reverseConfirm(), MR_NO);
  EXPECT_EQ(reverseFundTransfer(ctx(), {t.bankRow}).outcome, ReverseOutcome::Declined);

  // A user without the change-and-delete right is refused before the question.
  Session::instance().logIn(QStringLiteral("ali"), noRights());
  // No question is scripted for this call. The login with full rights is restored straight after,
  // or the last case would be refused for its rights and never reach the posting.
  EXPECT_EQ(reverseFundTransfer(ctx(), {t.bankRow}).outcome, ReverseOutcome::Refused);
  Session::instance().logIn(QStringLiteral("ali"), fullRights());

  // The bank account deleted meanwhile: the posting rolls back whole.
  db().exec(planted, QStringLiteral("DELETE FROM bank WHERE code=?"), {bank});
  m.expect(daybooktext::reverseConfirm(), MR_YES);
  EXPECT_EQ(reverseFundTransfer(ctx(), {t.bankRow}).outcome, ReverseOutcome::Failed);
  EXPECT_FALSE(db().inTransaction());

  EXPECT_EQ(journalRows(), rows);
  // Still the -500 of the original transfer, so the failed posting left no cash movement behind.
  EXPECT_DOUBLE_EQ(readCashBalance(db()), -500);
  // With no reversal recorded, the transfer does not count as reversed after a declined or failed
  // attempt.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BankDocReverse")).toInt(), 0);
}

INSTANTIATE_ENGINES(ReverseTest);

}  // namespace
