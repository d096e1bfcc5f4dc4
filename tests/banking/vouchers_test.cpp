// Vouchers on a person's account on both engines: the posting as a whole
// set of rows, the final amount's rounding, the percent rule, the removal and
// the change.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "banking/banking_fixture.h"
#include "banking/banking_texts.h"
#include "banking/vouchers.h"
#include "books/startup_settings.h"
#include "persons/statement_filter.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Builds vouchers, posts them into a fresh set of books and checks the rows and balances they
// leave. A voucher moves two amounts: the cash box moves by the face value, the person's balance
// by the final amount after the percent, with received lowering the balance and paid raising it.
// voucher() makes the value, post() writes and commits it, and row() reads the ledger row back by
// the returned code; removal and change take that row as their input, so it has to be read after
// the post.
class VouchersTest : public BankingTest {
 protected:
  void SetUp() override {
    BankingTest::SetUp();
    books::addPerson(db(), QStringLiteral("علی"));
    // The capital holder's balance lives in mashkhas2, which goes with the ledger table ashkhas2;
    // the default person uses mashkhas and ashkhas.
    books::addPerson(db(), QStringLiteral("سهامدار"), QStringLiteral("mashkhas2"));
  }
  // The ledger table decides the book word, so a book on ashkhas2 posts its journal row under the
  // capital word and not the persons one.
  StatementBook book(const QString& person = QStringLiteral("علی"), const QString& table = QStringLiteral("ashkhas")) {
    StatementBook b;
    b.person = person;
    b.ledgerTable = table;
    b.bookWord = bookWordOf(table);
    return b;
  }
  // The percent is given without a sign and subtract supplies it: 10 with subtract true is stored
  // as -10. The book is the default person's, so a test on another account replaces v.book
  // afterwards.
  Voucher voucher(bool received, double face, double percent, bool subtract, const QString& sharh = "x") {
    Voucher v;
    v.book = book();
    v.received = received;
    v.face = face;
    v.percent = percent;
    v.subtract = subtract;
    v.sharh = sharh;
    v.tarikh = ctx().today();
    return v;
  }
  // The statement row of the voucher `code`.
  StatementRow row(qint64 code, const QString& table = QStringLiteral("ashkhas")) {
    // readStatementRow expects the columns of ledgerSelectColumns, so the two stay paired. The
    // kind filter is needed because fchcode also holds cheque codes, which may equal a voucher's.
    QSqlQuery q = db().query(QStringLiteral("SELECT ") + ledgerSelectColumns() + QStringLiteral(" FROM ") + table +
                                 QStringLiteral(" WHERE fchcode=? AND kind='b'"),
                             {code});
    // An ASSERT cannot be used in a function that returns a value; a missing row is recorded as a
    // failure and the read goes on.
    EXPECT_TRUE(q.next());
    return readStatementRow(q);
  }
  // Calls postVoucher directly, without the checks and messages of saveVoucher. The code returned
  // is both the key of the bon row and the fchcode of the ledger row.
  qint64 post(const Voucher& v) {
    TestTransaction tx(db());
    const PostingMoment at = testMoment(ctx().nowDateTime());
    const qint64 code = postVoucher(ctx(), v, words::opAdd(), at, at, false);
    tx.commit();
    return code;
  }
};

TEST_P(VouchersTest, ReceivedVoucherAtTenPercentOffPostsTheWholeSet) {
  const qint64 code = post(voucher(true, 1000, 10, true, QStringLiteral("بابت فاکتور")));
  // 10 % of 1000 is 100, so the person is credited with 900, while the cash box takes the full
  // 1000.
  EXPECT_DOUBLE_EQ(mondeh(QStringLiteral("علی")), -900);
  EXPECT_DOUBLE_EQ(cash(), 1000);
  QSqlQuery bon = db().query("SELECT pardar, mablagh, darsad, mablaghNet, esm, fakcode FROM bon WHERE code=?", {code});
  ASSERT_TRUE(bon.next());
  EXPECT_EQ(bon.value(0).toString(), words::received());
  EXPECT_DOUBLE_EQ(bon.value(1).toDouble(), 1000);
  EXPECT_DOUBLE_EQ(bon.value(2).toDouble(), -10);
  EXPECT_DOUBLE_EQ(bon.value(3).toDouble(), 900);
  EXPECT_EQ(bon.value(4).toString(), "علی");
  const StatementRow ledger = row(code);
  EXPECT_DOUBLE_EQ(ledger.amount, -900);
  // The ledger description gets the voucher word as a suffix because the typed text does not hold
  // it yet.
  EXPECT_EQ(ledger.sharh, "بابت فاکتور-بن");
  // The journal text is built from the suffixed description, the face value with its thousands
  // separator and currency word, the percent with its sign as a word, and the person. The rows are
  // found by this exact text.
  const QString text = QStringLiteral("بابت فاکتور-بن-1,000") + startupSettings().currencyWord +
                       QStringLiteral(" بن منهای10%-علی");
  QSqlQuery journal = db().query(
      "SELECT nov, Bestankar_bdehkar, karkard, B_darsad_other FROM sandoogh WHERE sharh=? ORDER BY keylid", {text});
  // The two rows cancel out, 900 on the voucher book and -900 on the persons book, in the order
  // they were written; the last check proves that no third row carries the text.
  ASSERT_TRUE(journal.next());
  EXPECT_EQ(journal.value(0).toString(), words::bookVoucher());
  EXPECT_DOUBLE_EQ(journal.value(1).toDouble(), 900);
  EXPECT_EQ(journal.value(2).toString(), words::received());
  EXPECT_EQ(journal.value(3).toString(), "-10");
  ASSERT_TRUE(journal.next());
  EXPECT_EQ(journal.value(0).toString(), words::bookPersons());
  EXPECT_DOUBLE_EQ(journal.value(1).toDouble(), -900);
  EXPECT_FALSE(journal.next());
}

TEST_P(VouchersTest, PaidVoucherWithAPercentAddedOnTheCapitalBook) {
  Voucher v = voucher(false, 500, 20, false, QStringLiteral("بن هدیه"));
  v.book = book(QStringLiteral("سهامدار"), QStringLiteral("ashkhas2"));
  const qint64 code = post(v);
  // 500 plus 20 % is 600, positive because the voucher is paid; the cash box gives out just the
  // face value of 500.
  EXPECT_DOUBLE_EQ(mondeh(QStringLiteral("سهامدار"), "mashkhas2"), 600);
  EXPECT_DOUBLE_EQ(cash(), -500);
  EXPECT_EQ(row(code, "ashkhas2").sharh, "بن هدیه");  // it holds "بن" already
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE nov=? AND Bestankar_bdehkar=600", {words::bookCapital()}), 1);
}

TEST_P(VouchersTest, FinalAmountRoundsAndThePercentEditHasItsLimits) {
  // A half goes to the even number: 12.5 becomes 12 and 13.5 becomes 14. With the last argument
  // true decimals are kept, up to three: 0.333333 becomes 0.333.
  EXPECT_DOUBLE_EQ(voucherPortion(125, 10, false), 12);
  EXPECT_DOUBLE_EQ(voucherPortion(135, 10, false), 14);
  EXPECT_DOUBLE_EQ(voucherPortion(125, 10, true), 12.5);
  EXPECT_DOUBLE_EQ(voucherPortion(1, 33.3333, true), 0.333);
  // The portion is rounded before it is applied: 125 - 12 = 113 and 135 + 14 = 149. Rounding the
  // sum instead, half to even, would give 112 and 148.
  EXPECT_DOUBLE_EQ(voucher(true, 125, 10, true).finalAmount(false), 113);
  EXPECT_DOUBLE_EQ(voucher(true, 135, 10, false).finalAmount(false), 149);

  // The value has to stay strictly between -100 and 100. The number of decimals counts too: 0.125
  // passes, but -0.125 does not while -0.12 does. Persian digits are read like Latin ones.
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {{"99.99", true},  {"100", false},  {"-99", true},   {"-100", false}, {"0.125", true},
               {"12.125", true}, {"-0.125", false}, {"-0.12", true}, {"5.1234", false}, {"۵۰", true}};
  for (const auto& c : cases)
    EXPECT_EQ(voucherPercentAccepted(QString::fromUtf8(c.text)), c.accepted) << c.text;

  ScriptedMessages m;
  // A percent of zero is not an error but a question: No gives PercentDeclined, Yes lets the
  // voucher pass. The answer has to be queued before the call that asks.
  Voucher zero = voucher(true, 100, 0, true);
  m.expect(QStringLiteral("درصد وارد شده"), MR_NO);
  EXPECT_EQ(checkVoucher(ctx(), zero, "c"), VoucherCheck::PercentDeclined);
  m.expect(QStringLiteral("درصد وارد شده"), MR_YES);
  EXPECT_EQ(checkVoucher(ctx(), zero, "c"), VoucherCheck::Passed);
  // The parts are plain text without thousands separators, unlike the journal text, and the
  // percent carries its sign.
  EXPECT_EQ(voucherPart(voucher(true, 1000, 10, true), false), (bons{"1000", "-10", "900"}));
}

TEST_P(VouchersTest, RemovingAVoucherTakesBackEveryPosting) {
  const auto start = books::snapshot(db());
  // A received voucher of face 100 at -10 %.
  const qint64 code = post(voucher(true, 100, 10, true));
  const double cashBefore = cash();
  const double balanceBefore = mondeh(QStringLiteral("علی"));
  const QString dateTime = QStringLiteral("1403/02/10-11:00:00");
  {
    TestTransaction tx(db());
    // An empty result means the voucher was removed; a value would be the refusal.
    EXPECT_FALSE(deleteVoucher(ctx(), book(), row(code), words::opDelete(), testMoment(dateTime)).has_value());
    tx.commit();
  }
  EXPECT_DOUBLE_EQ(cash() - cashBefore, -100);
  EXPECT_DOUBLE_EQ(mondeh(QStringLiteral("علی")) - balanceBefore, 90);
  QSqlQuery journal = db().query(
      "SELECT nov, Bestankar_bdehkar, sharh, B_darsad_other FROM sandoogh WHERE amal=? ORDER BY keylid",
      {words::opDelete()});
  // Removal does not erase the journal: it adds the opposite pair, -90 then 90, with the same
  // percent text and value as the posting.
  ASSERT_TRUE(journal.next());
  EXPECT_DOUBLE_EQ(journal.value(1).toDouble(), -90);
  EXPECT_TRUE(journal.value(2).toString().contains(QStringLiteral(" منهای10%-علی")));
  EXPECT_EQ(journal.value(3).toString(), "-10");
  ASSERT_TRUE(journal.next());
  EXPECT_DOUBLE_EQ(journal.value(1).toDouble(), 90);
  EXPECT_EQ(count("SELECT count(*) FROM bon"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE kind='b'"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName='bon' AND FKey=?", {QString::number(code)}), 1);
  // The snapshot matches although the journal and WDeletedRecords have grown, so it cannot stand
  // in for the checks on them above.
  EXPECT_EQ(books::snapshot(db()), start);

  // Both directions and a percent added come back where they started.
  for (const Voucher& v : {voucher(false, 250, 4, false), voucher(true, 77, 50, false), voucher(false, 10, 0, true)}) {
    const qint64 c = post(v);
    TestTransaction tx(db());
    deleteVoucher(ctx(), book(), row(c), words::opDelete(), testMoment(dateTime));
    tx.commit();
  }
  EXPECT_EQ(books::snapshot(db()), start);
  books::expectBooksBalanced(db());
}

TEST_P(VouchersTest, ArchivedVoucherIsRefusedOrRaises) {
  const qint64 code = post(voucher(true, 100, 10, true));
  // Read before the row is moved, as row() looks in the live table; it stands for a statement
  // still showing a voucher that has since been archived.
  const StatementRow shown = row(code);
  // SELECT * copies by position, so bashkhas must keep the same column order as ashkhas.
  db().exec(planted, "INSERT INTO bashkhas SELECT * FROM ashkhas WHERE fchcode=?", {code});
  db().exec(planted, "DELETE FROM ashkhas WHERE fchcode=?", {code});
  // Taken after the planted move, so a difference later can come just from the calls under test.
  const auto before = books::snapshot(db());
  {
    TestTransaction tx(db());
    // The refusal comes back as a value that quotes the row's description, not as an exception.
    const std::optional<RowRefusal> refusal = deleteVoucher(ctx(), book(), shown, words::opDelete(), testMoment("d"));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, banktext::voucherArchivedNotDeleted(shown.sharh));
  }
  // A change finds it gone and rolls back whole.
  ScriptedMessages m;
  Voucher change = voucher(true, 300, 10, true);
  change.changing = shown;
  EXPECT_FALSE(saveVoucher(ctx(), change, "c"));
  EXPECT_TRUE(m.wasShown(banktext::saveFailed()));
  EXPECT_EQ(books::snapshot(db()), before);
  // The one row is the first voucher, whose bon row was never archived; the new one of 300 has
  // left nothing behind.
  EXPECT_EQ(count("SELECT count(*) FROM bon"), 1);
}

TEST_P(VouchersTest, ChangeReplacesTheVoucherUnderANewKeyAndKeepsItsDate) {
  Voucher first = voucher(true, 1000, 10, true);
  const qint64 code = post(first);
  // Both dates are put in the past, as otherwise a kept date could not be told from the moment of
  // the change.
  db().exec(planted, "UPDATE ashkhas SET tarikh='1403/01/05-09:00:00' WHERE fchcode=?", {code});
  db().exec(planted, "UPDATE bon SET tarikhvoorod='1403/01/05-09:00:00' WHERE code=?", {code});
  ScriptedMessages m;
  Voucher change = voucher(true, 2000, 5, false);
  // Read after the dates were planted, so the change carries the old date with it.
  change.changing = row(code);
  logInClerk(false);
  EXPECT_FALSE(saveVoucher(ctx(), change, "c"));
  EXPECT_EQ(m.last(), sessiontext::changeDeleteRefused());
  logInClerk(true);
  ASSERT_TRUE(saveVoucher(ctx(), change, "c"));
  EXPECT_EQ(count("SELECT count(*) FROM bon WHERE code=?", {code}), 0);
  // Without a WHERE this relies on the change leaving a single voucher.
  const qint64 renewed = db().scalar("SELECT code FROM bon").toLongLong();
  EXPECT_NE(renewed, code);
  EXPECT_EQ(text("SELECT tarikh FROM ashkhas WHERE fchcode=?", {renewed}), "1403/01/05-09:00:00");
  EXPECT_EQ(text("SELECT tarikhvoorod FROM bon"), "1403/01/05-09:00:00");
  // 2000 plus 5 % is 2100. Had the old posting not been taken back, the balance would be -3000 and
  // the cash 3000.
  EXPECT_DOUBLE_EQ(mondeh(QStringLiteral("علی")), -2100);
  EXPECT_DOUBLE_EQ(cash(), 2000);
  // One pair takes the old voucher back and one posts the new, both under the change word.
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE amal=?", {words::opChange()}), 4);
  EXPECT_DOUBLE_EQ(number("SELECT sum(mondehf) FROM ashkhas WHERE esmcode=?", {QStringLiteral("علی")}), -2100);
}

INSTANTIATE_ENGINES(VouchersTest);

}  // namespace
