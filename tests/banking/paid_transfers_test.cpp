// Transfers paid to a person from the cash box and from a bank on both
// engines: each posting as a whole set of rows, its change under a new key,
// the refusal of an archived one, and each reversal bringing every balance
// back.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "banking/bank_accounts.h"
#include "banking/banking_fixture.h"
#include "banking/banking_texts.h"
#include "banking/fund_transfers.h"
#include "banking/paid_transfers.h"
#include "books/startup_settings.h"
#include "foundation/db/changed_by_others.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Adds one person and one bank account to the banking books. The tests save transfers between them
// and then compare the register, the person's ledger, the journal and the balances.
class PaidTransfersTest : public BankingTest {
 protected:
  void SetUp() override {
    BankingTest::SetUp();
    books::addPerson(db(), QStringLiteral("رضا"));
    mellat = bank(QStringLiteral("ملت"), 0, QStringLiteral("400-1"));
  }
  // Only the person is named; the other fields keep their defaults, which here lead to the
  // persons' ledger, ashkhas.
  StatementBook book() {
    StatementBook b;
    b.person = QStringLiteral("رضا");
    return b;
  }
  // Builds a new payment. A payment to be changed comes from readPaidTransfer instead, and saving
  // that replaces the stored one. The date, 02/12, differs from the posting day, 02/10, so the
  // tests can tell which of the two a column holds.
  PaidTransfer transfer(double amount, bool fromBank) {
    PaidTransfer t;
    t.book = book();
    t.date = QStringLiteral("1403/02/12");
    t.number = QStringLiteral("9001");
    t.amount = amount;
    t.sharh = QStringLiteral("اجاره");
    t.fromBankAccount = fromBank;
    if (fromBank) t.bankCode = mellat;
    return t;
  }
  // Takes the highest code as the newest row, so it is right only straight after a save. A change
  // stores the transfer under another code, and this has to be called again to find it.
  qint64 lastTransfer() { return db().scalar("SELECT max(code) FROM checkk").toLongLong(); }
  qint64 mellat = 0;
};

TEST_P(PaidTransfersTest, FromTheCashBoxPostsTheWholeSet) {
  ScriptedMessages m;
  ASSERT_TRUE(savePaidTransfer(ctx(), transfer(700, false), "c"));
  const qint64 code = lastTransfer();
  // A payment lowers the cash box and raises the person's balance by the same amount: -700 against
  // +700. The two journal lines checked below carry the same pair of signs.
  EXPECT_DOUBLE_EQ(cash(), -700);
  EXPECT_DOUBLE_EQ(mondeh(QStringLiteral("رضا")), 700);
  QSqlQuery t = db().query("SELECT kind, status, bank, shhesab, mablaghch, esmcode, tarikh FROM checkk WHERE code=?", {code});
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.value(0).toString(), words::paid());
  EXPECT_EQ(t.value(1).toString(), "h");
  EXPECT_EQ(t.value(2).toString(), "");
  EXPECT_DOUBLE_EQ(t.value(4).toDouble(), 700);
  EXPECT_EQ(t.value(6).toString(), "1403/02/12");
  // The ledger row is tied to the register row by fchcode, which holds the checkk code. A cash
  // payment is stored as kind 'v', a bank payment as 'l'.
  EXPECT_EQ(text("SELECT sharh FROM ashkhas WHERE fchcode=? AND kind='v'", {code}), "پرداخت حواله1403/02/12-9001-اجاره");
  EXPECT_DOUBLE_EQ(number("SELECT mondehf FROM ashkhas WHERE fchcode=?", {code}), 700);
  EXPECT_DOUBLE_EQ(number("SELECT Bestankar_bdehkar FROM sandoogh WHERE nov=? AND karkard=?",
                          {words::bookCash(), words::paid()}),
                   -700);
  // This journal line's text ends with the person's name, where the ledger row above ends with the
  // note typed on the transfer.
  EXPECT_DOUBLE_EQ(number("SELECT Bestankar_bdehkar FROM sandoogh WHERE nov=? AND sharh=?",
                          {words::bookPersons(), QStringLiteral("پرداخت حواله1403/02/12-9001-رضا")}),
                   700);
  books::expectBooksBalanced(db());
}

TEST_P(PaidTransfersTest, CashChangeReversesTheOldAndKeepsTheFirstEntry) {
  ScriptedMessages m;
  ASSERT_TRUE(savePaidTransfer(ctx(), transfer(700, false), "c"));
  const qint64 code = lastTransfer();
  // Moves the first entry into the past; otherwise the kept entry time could not be told from the
  // time of the change.
  db().exec(planted, "UPDATE checkk SET tarikhvoorod='1403/01/02-08:00:00' WHERE code=?", {code});
  std::optional<PaidTransferToOpen> open = readPaidTransfer(db(), book(), code);
  ASSERT_TRUE(open.has_value());
  EXPECT_FALSE(open->archived);
  // The copy carries what was read of the stored payment, which is how the save knows that it
  // replaces one; only the amount differs.
  PaidTransfer change = open->transfer;
  change.amount = 250;
  ASSERT_TRUE(savePaidTransfer(ctx(), change, "c"));
  const qint64 renewed = lastTransfer();
  EXPECT_NE(renewed, code);
  EXPECT_DOUBLE_EQ(cash(), -250);  // -new +old after -old
  EXPECT_DOUBLE_EQ(mondeh(QStringLiteral("رضا")), 250);
  EXPECT_EQ(text("SELECT tarikhvoorod FROM checkk WHERE code=?", {renewed}), "1403/01/02-08:00:00");
  // The new ledger row holds two times: tarikh keeps the first entry, while st takes the day of
  // the change, 02/10, and not the transfer's own date of 02/12.
  EXPECT_EQ(text("SELECT tarikh FROM ashkhas WHERE fchcode=?", {renewed}), "1403/01/02-08:00:00");
  EXPECT_EQ(text("SELECT st FROM ashkhas WHERE fchcode=?", {renewed}), "1403/02/10");
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE fchcode=?", {code}), 0);
  // The old code leaves a trace in WDeletedRecords, where the key is kept as text, hence the
  // conversion of the number.
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName='checkk' AND FKey=?", {QString::number(code)}), 1);
  // Two lines take back the 700, in the cash book and the persons' book, and two post the 250. All
  // four are marked as a change, so the two lines of the first posting are not counted.
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE amal=?", {words::opChange()}), 4);
  books::expectBooksBalanced(db());
}

TEST_P(PaidTransfersTest, FromABankNamesTheAccountAndItsChangeIsOneTransaction) {
  ScriptedMessages m;
  ASSERT_TRUE(savePaidTransfer(ctx(), transfer(900, true), "c"));
  const qint64 code = lastTransfer();
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), -900);
  EXPECT_DOUBLE_EQ(mondeh(QStringLiteral("رضا")), 900);
  // A payment from a bank leaves the cash box alone; the account's balance drops instead.
  EXPECT_DOUBLE_EQ(cash(), 0);
  EXPECT_EQ(text("SELECT bank FROM checkk WHERE code=?", {code}), "ملت");
  EXPECT_EQ(text("SELECT shhesab FROM checkk WHERE code=?", {code}), "400-1");
  EXPECT_EQ(text("SELECT sharh FROM ashkhas WHERE fchcode=? AND kind='l'", {code}), "پرداخت حواله ملت 1403/02/12-9001");
  // In the bank book's line the account is named in B_darsad_other, so the check finds the line by
  // that name and the signed amount together.
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE nov=? AND B_darsad_other=? AND Bestankar_bdehkar=-900",
                  {words::bookBank(), QStringLiteral("ملت")}),
            1);
  books::expectBooksBalanced(db());

  // The change: another account and amount.
  const qint64 sepah = bank(QStringLiteral("سپه"));
  std::optional<PaidTransferToOpen> open = readPaidTransfer(db(), book(), code);
  ASSERT_TRUE(open && open->transfer.fromBank());
  PaidTransfer change = open->transfer;
  change.bankCode = sepah;
  change.amount = 400;
  ASSERT_TRUE(savePaidTransfer(ctx(), change, "c"));
  // The old account returns to -900 + 900 = 0 and the new one takes the -400, while the person
  // goes from 900 to 400.
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), 0);
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("سپه")), -400);
  EXPECT_DOUBLE_EQ(mondeh(QStringLiteral("رضا")), 400);
  // The change replaces the register row, so one row remains and not two.
  EXPECT_EQ(count("SELECT count(*) FROM checkk"), 1);
  books::expectBooksBalanced(db());

  // A failing change writes nothing of either half: the new account is gone.
  const auto before = books::snapshot(db());
  open = readPaidTransfer(db(), book(), lastTransfer());
  change = open->transfer;
  // No account was created with this code, so the posting to the new account cannot succeed. Were
  // the reversal and the new posting committed apart, the snapshot could show one without the
  // other.
  change.bankCode = 9999;
  EXPECT_FALSE(savePaidTransfer(ctx(), change, "c"));
  EXPECT_EQ(books::snapshot(db()), before);
}

TEST_P(PaidTransfersTest, EachReversalBringsEveryBalanceBack) {
  // Both halves of the test compare with this one snapshot: once the cash payment is reversed the
  // books equal it again, so the bank payment starts from the same state.
  const auto start = books::snapshot(db());
  ScriptedMessages m;
  ASSERT_TRUE(savePaidTransfer(ctx(), transfer(700, false), "c"));
  {
    BooksTransaction tx(db());
    // The removal check is taken from the transaction that carries out the reversal, and nothing
    // is kept until the commit.
    reverseCashTransfer(ctx(), book(), lastTransfer(), tx.checkRemoval(ctx().nowDateTime()));
    tx.commit();
  }
  EXPECT_EQ(books::snapshot(db()), start);
  ASSERT_TRUE(savePaidTransfer(ctx(), transfer(900, true), "c"));
  {
    BooksTransaction tx(db());
    // The bank payment is removed by another function, which is told the ledger table, the book
    // word and the operation instead of taking a StatementBook.
    deleteTransfer(ctx(), tx.checkRemoval(ctx().nowDateTime()), lastTransfer(), words::ledgerPersons(),
                   words::bookPersons(), words::opDelete());
    tx.commit();
  }
  EXPECT_EQ(books::snapshot(db()), start);
  books::expectBooksBalanced(db());
}

TEST_P(PaidTransfersTest, ArchivedPaymentIsNotChanged) {
  ScriptedMessages m;
  for (bool fromBank : {false, true}) {
    ASSERT_TRUE(savePaidTransfer(ctx(), transfer(100, fromBank), "c"));
    const qint64 code = lastTransfer();
    // Read while the payment is still open, so the refusal has to come from the save itself
    // finding the ledger row archived.
    PaidTransfer change = readPaidTransfer(db(), book(), code)->transfer;
    change.amount = 50;
    // Copying and then deleting moves the person's ledger row to bashkhas while the register row
    // stays in checkk. The refusal therefore speaks of the person's account.
    db().exec(planted, "INSERT INTO bashkhas SELECT * FROM ashkhas WHERE fchcode=?", {code});
    db().exec(planted, "DELETE FROM ashkhas WHERE fchcode=?", {code});
    // Taken after the planted move, so the comparison sees only what the refused save did.
    const auto before = books::snapshot(db());
    EXPECT_FALSE(savePaidTransfer(ctx(), change, "c"));
    EXPECT_EQ(m.last(), banktext::transferArchivedOnPerson());
    EXPECT_EQ(books::snapshot(db()), before);
  }
  // A transfer row archived in the register: viewed from the archive, not changed.
  ASSERT_TRUE(savePaidTransfer(ctx(), transfer(100, false), "c"));
  const qint64 code = lastTransfer();
  // This time the register row moves, to bcheckk, and the ledger row stays. The payment can still
  // be read, flagged as archived, but saving it is refused with a different message from the one
  // above.
  db().exec(planted, "INSERT INTO bcheckk SELECT * FROM checkk WHERE code=?", {code});
  db().exec(planted, "DELETE FROM checkk WHERE code=?", {code});
  const std::optional<PaidTransferToOpen> open = readPaidTransfer(db(), book(), code);
  ASSERT_TRUE(open.has_value());
  EXPECT_TRUE(open->archived);
  EXPECT_FALSE(savePaidTransfer(ctx(), open->transfer, "c"));
  EXPECT_EQ(m.last(), banktext::transferArchived());
}

// Another user deleted the payment since it was read: its change is refused
// as changed or deleted by another user, not as archived, and nothing is
// written; its delete from a bank raises the same refusal.
TEST_P(PaidTransfersTest, APaymentAnotherUserDeletedIsRefusedAsChangedOrDeleted) {
  ScriptedMessages m;
  for (bool fromBank : {false, true}) {
    SCOPED_TRACE(fromBank ? "bank" : "cash box");
    ASSERT_TRUE(savePaidTransfer(ctx(), transfer(100, fromBank), "c"));
    const qint64 code = lastTransfer();
    // The copy is read before the other connection deletes the payment, so it is out of date by
    // the time it is saved.
    PaidTransfer change = readPaidTransfer(db(), book(), code)->transfer;
    change.amount = 50;
    onAnotherConnection([&](Database& other, BooksTransaction& tx) {
      // The context has to hold the other connection; with db() in it the deletion would run on
      // the test's own connection. The user and the date are the same on both sides.
      const PostingContext there{other, ctx().user, ctx().today()};
      if (fromBank)
        deleteTransfer(there, tx.checkRemoval(there.nowDateTime()), code, words::ledgerPersons(), words::bookPersons(),
                       words::opDelete());
      else
        reverseCashTransfer(there, book(), code, tx.checkRemoval(there.nowDateTime()));
    });
    // Taken after the other user's deletion, so the refused save must neither bring the payment
    // back nor reverse it a second time.
    const auto before = books::snapshot(db());
    EXPECT_FALSE(savePaidTransfer(ctx(), change, "c"));
    EXPECT_EQ(m.last(), banktext::transferChangedOrDeleted());
    EXPECT_EQ(books::snapshot(db()), before);
    // savePaidTransfer reports a refusal by its result and a message, whereas the two reversal
    // functions called directly throw. This transaction is never committed, as there is nothing to
    // keep.
    BooksTransaction tx(db());
    if (fromBank)
      EXPECT_THROW(deleteTransfer(ctx(), tx.checkRemoval(ctx().nowDateTime()), code, words::ledgerPersons(),
                                  words::bookPersons(), words::opDelete()),
                   ChangedByOthers);
    else
      EXPECT_THROW(reverseCashTransfer(ctx(), book(), code, tx.checkRemoval(ctx().nowDateTime())), ChangedByOthers);
  }
}

// Several computers delete the same payment from a bank at once: it goes
// once; the others are refused as changed or deleted, never with the
// database driver's words.
TEST_P(PaidTransfersTest, OnePaymentDeletedOnSeveralComputersAtOnceGoesOnce) {
  const auto start = books::snapshot(db());
  ScriptedMessages m;
  ASSERT_TRUE(savePaidTransfer(ctx(), transfer(900, true), "c"));
  const qint64 code = lastTransfer();
  // Read before the race, so the callbacks can build contexts on their own connections without
  // calling ctx().
  const QString user = ctx().user;
  // Four connections run the same deletion. A callback that gets to its end returns no refusal
  // text, so the refusals counted below arise in the deletion itself: one done and three refused
  // make up the four.
  const RacedChange race = raceOnConnections(fresh().info(), 4, [&](Database& conn, BooksTransaction& tx) -> std::optional<QString> {
    const PostingContext here{conn, user, QStringLiteral("1403/02/10")};
    deleteTransfer(here, tx.checkRemoval(here.nowDateTime()), code, words::ledgerPersons(), words::bookPersons(),
                   words::opDelete());
    return std::nullopt;
  });
  // Checked first, so that an unexpected error prints its own text and not just a wrong count.
  ASSERT_TRUE(race.errors.isEmpty()) << race.errors.join('\n').toStdString();
  EXPECT_EQ(race.done, 1);
  ASSERT_EQ(race.refusals.size(), 3);
  for (const QString& text : race.refusals)
    EXPECT_TRUE(text == banktext::transferChangedOrDeleted() || text == dbtext::alreadyDeleted().trimmed())
        << text.toStdString();
  // A payment deleted twice would give the account 900 too much; equality with the start rules
  // that out.
  EXPECT_EQ(books::snapshot(db()), start);
  books::expectBooksBalanced(db());
}

TEST_P(PaidTransfersTest, ConstructionEditionDatesTheBankLedgerRowByTheTransfer) {
  ScriptedMessages m;
  startupSettings().edition = Edition::Construction;
  // The result is kept and checked only after the edition is set back. An ASSERT placed here would
  // leave the test on failure with the global setting still on Construction, and later tests would
  // run under it.
  const bool saved = savePaidTransfer(ctx(), transfer(10, true), "c");
  startupSettings().edition = Edition::General;
  ASSERT_TRUE(saved);
  // The only 'l' row so far, so no code is needed to find it. It carries the transfer's date,
  // 02/12.
  EXPECT_EQ(text("SELECT st FROM ashkhas WHERE kind='l'"), "1403/02/12");
  ASSERT_TRUE(savePaidTransfer(ctx(), transfer(10, true), "c"));
  // There are now two 'l' rows, so this one is picked by its code. Under the General edition the
  // same transfer is dated by the posting day, 02/10.
  EXPECT_EQ(text("SELECT st FROM ashkhas WHERE kind='l' AND fchcode=?", {lastTransfer()}), "1403/02/10");
}

INSTANTIATE_ENGINES(PaidTransfersTest);

}  // namespace
