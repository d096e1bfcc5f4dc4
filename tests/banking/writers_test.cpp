// The banking writers one by one: rows copied with their keys, cheques that
// moved on, fund transfers, the removal of a transfer paid to a person, and
// the opening balances of the cash box and the banks.

#include <gtest/gtest.h>

#include "banking/banking_texts.h"
#include "banking/cheque_texts.h"
#include "banking/cheque_writers.h"
#include "banking/fund_transfers.h"
#include "banking/sample_banks.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/opening_balances.h"
#include "books/writers_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Calls the writers beneath the windows with hand-made rows and reads the tables back. Row writers
// run inside a transaction the test opens and commits, while the fund transfer and the opening
// cash are called without one. Postings come in opposite amounts, so a transfer nets to nothing
// and the capital mirrors the opening balances; expectBooksBalanced confirms this after several of
// the steps. Refusals arrive as AppError, a failed transfer as DbError, and the tests then check
// that nothing has stayed.
TEST_P(WritersTest, RowsCopiedWithTheirKeysNeverHandTheirKeysOutAgain) {
  const PostingMoment at = testMoment(books::dateTime());
  const CashRow row{words::opAdd(), QStringLiteral("بایگانی"), 10, words::bookCash(), words::received(), kUser, {}};
  TestTransaction tx(db());
  // A journal row and a cheque come back from the archive with their keys.
  insertCashRowWithKey(db(), QStringLiteral("bsandoogh"), 40, 0, at, row);
  insertCashRowWithKey(db(), QStringLiteral("sandoogh"), 41, 0, at, row);
  // A negative key must not pull the numbering back: the next generated key still has to be above
  // 41, the highest one copied in.
  insertCashRowWithKey(db(), QStringLiteral("sandoogh"), -3, 0, at, row);  // a carry-forward row
  EXPECT_GT(insertCashRowGetId(db(), at, row), 41);
  ChequeRow cheque;
  cheque.status = words::chequeNotPassed();
  cheque.tarikh = QStringLiteral("1403/03/01");
  // The same rule for cheques: after a copy with code 55 a new record gets a higher one, or it
  // could collide with the copied row.
  insertChequeRowWithCode(db(), QStringLiteral("checkk"), 55, at, cheque);
  EXPECT_GT(insertChequeRecord(db(), at, cheque).toLongLong(), 55);

  // The final amount is handed in ready: 1000 less 5 % is 950.
  VoucherRow v;
  v.fakcode = 9;
  v.person = QStringLiteral("رضا");
  v.direction = words::received();
  v.amount = 1000;
  v.percent = -5;
  v.finalAmount = 950;
  const QString code = insertVoucher(db(), QStringLiteral("bon"), at, v);
  // The values are read by position, so a column inserted before the final amount in bon would
  // break these checks.
  QSqlQuery q = db().query(QStringLiteral("SELECT * FROM bon WHERE code=?"), {code.toLongLong()});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("رضا"));
  EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 950);
  // Ends the open result before the commit, since an unfinished SELECT can get in the way of it on
  // some engines.
  q.finish();
  tx.commit();
}

TEST_P(WritersTest, ChequesThatMovedOnAreNotDeleted) {
  // deleted tells whether a cheque of this status may go: one not passed yet or a transfer may,
  // one deposited or spent may not.
  struct Case {
    QString status;
    bool deleted;
  };
  for (const Case& c : {Case{words::chequeDeposited(), false}, Case{words::chequeNotPassed(), true},
                        Case{words::chequeTransfer(), true}, Case{words::chequeSpent(), false}}) {
    SCOPED_TRACE(c.status.toStdString());
    ChequeRow row;
    // Bank and date are filled because the refusal quotes them after the status.
    row.bank = QStringLiteral("ملی");
    row.tarikh = QStringLiteral("1403/03/01");
    row.status = c.status;
    TestTransaction tx(db());
    const QString code = insertChequeRecord(db(), testMoment(books::dateTime()), row);
    if (c.deleted) {
      // With the last argument true a delete that matches no row throws, which is why the second,
      // identical call fails.
      EXPECT_EQ(deleteCheques(db(), QStringLiteral("checkk"), {eq(QStringLiteral("code"), code.toLongLong())}, true), 1);
      EXPECT_THROW(deleteCheques(db(), QStringLiteral("checkk"), {eq(QStringLiteral("code"), code.toLongLong())}, true),
                   AppError);
    } else {
      try {
        deleteCheques(db(), QStringLiteral("checkk"), {eq(QStringLiteral("code"), code.toLongLong())}, true);
        // Reached just when nothing was thrown; FAIL records the failure and leaves the test.
        FAIL();
      } catch (const AppError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("چک زیر قبلا ") + c.status + QStringLiteral(" شده است\rملی1403/03/01"));
      }
      // The refused cheque is still there, and the transaction can go on to its commit after the
      // caught error.
      EXPECT_EQ(count(QStringLiteral("checkk"), QStringLiteral("code=?"), {code.toLongLong()}), 1);
    }
    tx.commit();
  }
}

// A new cheque's description is cut to its column; its number, bank and
// account number identify it and are refused, on both engines alike.
TEST_P(WritersTest, ChequeTextsFitTheirColumns) {
  ChequeRow row;
  row.bank = QStringLiteral("ملی");
  row.tarikh = QStringLiteral("1403/03/01");
  row.status = words::chequeNotPassed();
  // A Persian letter takes two bytes in UTF-8, so 60 letters surviving out of 70 shows that the
  // width counts characters, not bytes.
  row.sharh = QString(70, QChar(0x0634));
  const PostingMoment at = testMoment(books::dateTime());
  TestTransaction tx(db());
  const QString code = insertChequeRecord(db(), at, row);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sharh FROM checkk WHERE code=?"), {code.toLongLong()}).toString(),
            QString(60, QChar(0x0634)));
  // The pointer to member lets one loop fill a different field of the row in each case.
  struct Case {
    QString ChequeRow::*field;
    int size;
    QString refusal;
  };
  for (const Case& c : {Case{&ChequeRow::shoomarehch, 30, chqtext::numberTooLong(30)},
                        Case{&ChequeRow::bank, 60, banktext::bankNameTooLong(60)},
                        Case{&ChequeRow::shhesab, 30, banktext::accountNumberTooLong(30)}}) {
    SCOPED_TRACE(c.refusal.toStdString());
    // A fresh copy, so the field made too long in one case does not spoil the next.
    ChequeRow r = row;
    // One character over the width is refused, and the exact width further down is accepted: 31
    // against 30 for the number, 61 against 60 for the bank.
    r.*c.field = QString(c.size + 1, QLatin1Char('7'));
    try {
      insertChequeRecord(db(), at, r);
      FAIL();
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), c.refusal);
    }
    r.*c.field = QString(c.size, QLatin1Char('7'));
    EXPECT_NO_THROW(insertChequeRecord(db(), at, r));
  }
  tx.commit();
  // The first cheque and the three of exact width; the refused ones left no row.
  EXPECT_EQ(count(QStringLiteral("checkk")), 4);
}

TEST_P(WritersTest, FundTransfersMoveMoneyByAccountCode) {
  const qint64 bank3 = books::addBank(db(), QStringLiteral("تجارت"));
  const qint64 bank4 = books::addBank(db(), QStringLiteral("سپه"));
  FundTransfer t;
  // The direction is seen from bankCode: BankIn raises that account, and the other side, here the
  // cash box, pays.
  t.direction = BankIn;
  t.otherIsCashBox = true;
  t.bankCode = bank3;
  t.amount = 500;
  t.dateTime = books::dateTime();
  t.docNum = QStringLiteral("ح-۱۲");
  t.amal = words::opAdd();
  // Called with no transaction open, as the transfer runs its own.
  postFundTransfer(ctx(), t);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), -500);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {bank3}), 500);
  // The transfer leaves two journal rows of opposite amount: 500 received on the bank book and
  // -500 paid on the cash book.
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("nov=? AND karkard=? AND Bestankar_bdehkar=500"),
                  {words::bookBank(), words::received()}),
            1);
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("nov=? AND karkard=? AND Bestankar_bdehkar=-500"),
                  {words::bookCash(), words::paid()}),
            1);
  // In the link rows -1 stands for the cash box as the other side. Both links name the bank as
  // origin and carry the document number.
  EXPECT_EQ(count(QStringLiteral("BankBalanceChg"), QStringLiteral("originId=? AND otherId=-1 AND ince_dec=1 AND docNum=?"),
                  {bank3, t.docNum}),
            2);
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("sharh=?"),
                  {QStringLiteral("به صورت نقدی-سند ح-۱۲-تجارت انتقالی از صندوق")}),
            1);
  // A long document number is kept to the link's width.
  const QString longDoc(300, QLatin1Char('7'));
  {
    TestTransaction tx(db());
    // The link needs the key of a journal row, so the latest is taken. Of the 300 digits the first
    // 250 are kept.
    insertBankBalanceChange(db(), db().scalar(QStringLiteral("SELECT max(keylid) FROM sandoogh")).toLongLong(), bank3,
                            -1, BankIn, longDoc);
    tx.commit();
  }
  EXPECT_EQ(count(QStringLiteral("BankBalanceChg"), QStringLiteral("docNum=?"), {longDoc.left(250)}), 1);

  // Out of bank 3 into bank 4.
  t.direction = BankOut;
  // The same transfer is reused, so bankCode is still bank 3, which now pays.
  t.otherIsCashBox = false;
  t.otherId = bank4;
  t.amount = 200;
  t.docNum = QStringLiteral("12");
  postFundTransfer(ctx(), t);
  // 500 - 200 leaves 300 in bank 3, and bank 4 goes from nothing to 200; the cash box takes no
  // part.
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {bank3}), 300);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {bank4}), 200);

  // An account deleted meanwhile: nothing of the transfer stays.
  const int journal = count(QStringLiteral("sandoogh"));
  // A code that belongs to neither account made here, as if the other bank had gone between
  // choosing and posting.
  t.otherId = bank4 + 100;
  EXPECT_THROW(postFundTransfer(ctx(), t), DbError);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), journal);
  // Still 300: had the paying side stayed posted, it would be 100.
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {bank3}), 300);
  // The failed transfer has also closed its own transaction, so the next one can begin.
  EXPECT_FALSE(db().inTransaction());
  books::expectBooksBalanced(db());
}

TEST_P(WritersTest, TransferPaidToAPersonIsRemovedWithItsPostings) {
  const PostingContext c = ctx();
  books::addPerson(db(), QStringLiteral("حسن"));
  const qint64 bank = books::addBank(db(), QStringLiteral("ملی"));
  // Lays down a paid transfer by hand: cheque record, ledger row, person's balance, bank balance
  // and journal row. The cheque comes first because its code links the ledger row to it. The
  // amount is positive for the person and negative for the bank.
  auto payTransfer = [&](double amount) {
    TestTransaction tx(db());
    ChequeRow r;
    r.esmcode = QStringLiteral("حسن");
    r.kind = words::paid();
    r.bank = QStringLiteral("ملی");
    r.tarikh = QStringLiteral("1403/02/11");
    r.shoomarehch = QStringLiteral("88");
    r.mablaghch = amount;
    r.status = words::chequeTransfer();
    const PostingMoment at = testMoment(books::dateTime());
    const qint64 code = insertChequeRecord(db(), at, r).toLongLong();
    insertLedgerRow(db(), words::ledgerPersons(), at,
                    {code, words::entryTransferFromBank(), QStringLiteral("حسن"), {}, amount, -1, words::sourceDocument(), {}});
    updateBalance(db(), QStringLiteral("mashkhas"), QStringLiteral("حسن"), amount, at);
    moveBankBalance(db(), eq(QStringLiteral("code"), bank), -amount);
    insertCashRow(db(), testMoment(books::dateTime()), {words::opAdd(), {}, -amount, words::bookBank(), words::paid(), kUser, QStringLiteral("ملی")});
    tx.commit();
    return code;
  };
  // The two together bring the person to 1000 and the bank to -1000; the second stays behind to
  // show that the removal touches one transfer alone.
  const qint64 first = payTransfer(700);
  const qint64 second = payTransfer(300);
  books::expectBooksBalanced(db());
  {
    TestTransaction tx(db());
    deleteTransfer(c, testMoment(c.nowDateTime()), first, words::ledgerPersons(), words::bookPersons(), words::opDelete());
    tx.commit();
  }
  // 1000 - 700 leaves 300, and the bank comes back from -1000 to -300.
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {QStringLiteral("حسن")}), 300);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank")), -300);
  EXPECT_EQ(count(QStringLiteral("checkk")), 1);
  // The removed cheque is noted under its table name and its old key, stored as text.
  EXPECT_EQ(count(QStringLiteral("WDeletedRecords"), QStringLiteral("tblName='checkk' AND FKey=?"), {QString::number(first)}), 1);
  // payTransfer leaves the description empty, so these two rows are the removal's own; their text
  // joins bank, date, number and person.
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("sharh=?"),
                  {QStringLiteral("پرداخت حواله ملی 1403/02/11-88-حسن")}),
            2);
  books::expectBooksBalanced(db());

  // Its person side archived: refused, nothing changes.
  db().exec(planted, QStringLiteral("DELETE FROM ashkhas WHERE fchcode=?"), {second});
  // Taken after the ledger row was removed, so the comparison covers the refused deletion and not
  // the planting.
  const auto before = books::snapshot(db());
  try {
    // Declared inside the try, so the transaction has already ended when the books are compared
    // below.
    TestTransaction tx(db());
    deleteTransfer(c, testMoment(c.nowDateTime()), second, words::ledgerPersons(), words::bookPersons(),
                   words::opDelete());
    FAIL();
  } catch (const AppError& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("حواله مورد نظر یا در لیست اشخاص بایگانی شده")));
  }
  EXPECT_EQ(books::snapshot(db()), before);
}

TEST_P(WritersTest, OpeningCashAndBankBalances) {
  ScriptedMessages messages;
  // The answer is typed in Persian digits and has to be read as 500.
  messages.expectInput(QStringLiteral("موجودی اولیه جدید را وارد نمایید"), QStringLiteral("۵۰۰"));
  setInitialCash(ctx());
  EXPECT_DOUBLE_EQ(readCashBalance(db()), 500);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), 3);  // capital created, cash, capital
  // The opening balance is set, not added: 300 replaces 500, and the capital follows to -300.
  EXPECT_TRUE(postInitialCash(ctx(), 300));
  EXPECT_DOUBLE_EQ(readCashBalance(db()), 300);
  EXPECT_DOUBLE_EQ(capital(), -300);
  // An unchanged amount posts nothing and returns false; so does a negative one, which is also
  // told to the user.
  EXPECT_FALSE(postInitialCash(ctx(), 300));
  EXPECT_FALSE(postInitialCash(ctx(), -1));
  EXPECT_TRUE(messages.wasShown(QStringLiteral("موجودی اولیه صندوق نمی تواند منفی باشد")));

  books::addBank(db());
  {
    TestTransaction tx(db());
    setBankInitialBalance(ctx(), books::bankName(), 1000);
    // Replaces the 1000 just set, so the account ends at 1500 and not 2500.
    setBankInitialBalance(ctx(), books::bankName(), 1500);
    const int journal = count(QStringLiteral("sandoogh"));
    // Setting the same amount again must not add to the journal.
    setBankInitialBalance(ctx(), books::bankName(), 1500);
    EXPECT_EQ(count(QStringLiteral("sandoogh")), journal);
    tx.commit();
  }
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank")), 1500);
  // The capital mirrors both openings: 300 in the cash box and 1500 in the bank.
  EXPECT_DOUBLE_EQ(capital(), -1800);
  books::expectBooksBalanced(db());
  {
    BooksTransaction tx(db());
    // Goes before the account row is removed, as it works by the account's name. It gives the 1500
    // back to the capital, from -1800 to -300; removing just the account would leave that amount
    // on the capital.
    deleteBankInitialBalance(ctx(), tx, books::bankName());
    tx.writer().remove(QStringLiteral("bank"), {eq(QStringLiteral("Esmbank"), books::bankName())}, true);
    tx.commit();
  }
  EXPECT_DOUBLE_EQ(capital(), -300);
  books::expectBooksBalanced(db());
}

// A parameterized suite has no tests to run until it is instantiated.
INSTANTIATE_ENGINES(WritersTest);

}  // namespace
