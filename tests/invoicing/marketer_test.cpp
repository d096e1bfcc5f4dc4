// The marketer's commission: the wage of a row by each calculation kind and
// its fallbacks, the commission after the settlement's discount as stored and
// posted, a sales return's commission and its delete, and the temporary
// invoice's marketer row.

#include <gtest/gtest.h>

#include "books/books_fixture.h"
#include "books/keys.h"
#include "foundation/settings/settings_pref_mng.h"
#include "invoicing/invoice_delete.h"
#include "invoicing/invoice_store.h"
#include "invoicing/marketer.h"
#include "invoicing/settlement_texts.h"
#include "save_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace save;

const QString kMarketer = QStringLiteral("بازاریاب یک");
constexpr qint64 kMarketerCode = 20;

// Fixture seeded with a customer, a marketer and one article but no percent rows, so a test fails
// with a missing percent until it inserts the percents it needs.
class MarketerTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    books().addPerson(kAliCode, kAli);
    books().addPerson(kMarketerCode, kMarketer);
    goods_ = books().addArticle(ArticleSpec{QStringLiteral("A")});
  }
  // Writes the row straight into the table, past the questions and the right check of
  // setMarketerPercent. A null article or marketer leaves that part of the key open: both null is
  // the default (kind 2), a marketer alone is kind 3, an article alone is kind 4 and both together
  // are kind 5. It is a plain INSERT, so the same key given twice in one test throws.
  void percent(const QVariant& article, const QVariant& marketer, double p) {
    db().exec(planted, QStringLiteral("INSERT INTO M_Marketer_Percent (articleId, marketerId, percent) VALUES (?,?,?)"),
              {article, marketer, p});
  }
  // The commission starts at 0. A test that saves an invoice must first put the result of
  // computeInvoiceWages into wageAmount.
  MarketerChoice marketer(int kind) { return MarketerChoice{kMarketerCode, kMarketer, kind, 0}; }
  // Reads the running balance by the person's name, not by code. It goes negative when the
  // marketer has earned a commission.
  double balance(const QString& name) {
    return amountOf(db(), QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {name});
  }
  qint64 goods_ = 0;
};

TEST_P(MarketerTest, RowWageByKindWithItsFallbacks) {
  const QVariant none;
  // 1,000,000 with 90,000 VAT at 5 % earns 45,500; 10,010 at 5 % earns 500.
  percent(none, none, 5);
  // The VAT comes off before the percent is taken: (1,000,000 - 90,000) x 5 % = 45,500.
  EXPECT_DOUBLE_EQ(rowWage(db(), marketer(2), goods_, 1000000, 90000).amount, 45500);
  // The exact result is 500.5, and the half is dropped.
  EXPECT_DOUBLE_EQ(rowWage(db(), marketer(2), goods_, 10010, 0).amount, 500);
  EXPECT_DOUBLE_EQ(rowWage(db(), marketer(2), goods_, 10010, 0).percent, 5);
  // Kind 1 takes a typed commission, so its rows earn nothing even though a default percent
  // exists; the same holds when no marketer is chosen.
  EXPECT_DOUBLE_EQ(rowWage(db(), marketer(1), goods_, 10010, 0).amount, 0);
  EXPECT_DOUBLE_EQ(rowWage(db(), MarketerChoice{}, goods_, 10010, 0).amount, 0);

  // Gives the text of the refusal, or an empty string when a percent was found, so an unexpected
  // success fails the comparison.
  auto missing = [&](int kind) {
    try {
      rowWage(db(), marketer(kind), goods_, 1000, 0);
    } catch (const AppError& e) {
      return e.text();
    }
    return QString();
  };
  // Kind 3 falls back to the default only with CUseMarketerDefVal.
  EXPECT_EQ(missing(3), settletext::marketerPercentMissing());
  // The switch stays on for the rest of the test, so the refusals of kinds 4 and 5 below show that
  // they do not take the default of 5 even then.
  PrefMngStore(db()).writeBoolean(QStringLiteral("CUseMarketerDefVal"), true);
  EXPECT_DOUBLE_EQ(rowWage(db(), marketer(3), goods_, 1000, 0).percent, 5);
  percent(none, kMarketerCode, 7);
  EXPECT_DOUBLE_EQ(rowWage(db(), marketer(3), goods_, 1000, 0).percent, 7);
  // Kind 4 has no fallback; kind 5 falls back to the goods' percent.
  EXPECT_EQ(missing(4), settletext::marketerPercentMissing());
  // The default 5 and the marketer's own 7 both exist by now, and kind 5 uses neither.
  EXPECT_EQ(missing(5), settletext::marketerPercentMissing());
  percent(goods_, none, 3);
  EXPECT_DOUBLE_EQ(rowWage(db(), marketer(4), goods_, 1000, 0).amount, 30);
  EXPECT_DOUBLE_EQ(rowWage(db(), marketer(5), goods_, 1000, 0).percent, 3);
  // The row for this very pair wins over the goods' 3.
  percent(goods_, kMarketerCode, 4);
  EXPECT_DOUBLE_EQ(rowWage(db(), marketer(5), goods_, 1000, 0).percent, 4);
  EXPECT_EQ(missing(6), settletext::marketerKindMissing());
}

TEST_P(MarketerTest, RowsKeepTheirWagesWhenAPercentIsMissing) {
  InvoiceRows rows;
  rows.append(row(books(), goods_, 1, 1000));
  const qint64 other = books().addArticle(ArticleSpec{QStringLiteral("B")});
  rows.append(row(books(), other, 2, 500));
  percent(goods_, QVariant(), 10);
  // A wage of 7 marks the row. The first row has a percent and would earn 100, so finding 7 after
  // the throw proves that no wage is written until every row's percent is found.
  rows.setWage(0, 7, 1);
  EXPECT_THROW(computeInvoiceWages(db(), marketer(4), rows), AppError);
  EXPECT_DOUBLE_EQ(rows.line(0).wageAmount, 7);
  percent(other, QVariant(), 20);
  // 1,000 x 10 % + (2 x 500) x 20 % = 100 + 200.
  EXPECT_DOUBLE_EQ(computeInvoiceWages(db(), marketer(4), rows), 300);
  EXPECT_DOUBLE_EQ(rows.line(1).wagePercent, 20);
  // A changed row takes its kept percent again.
  InvoiceLine l = rows.line(1);
  l.amount = 2000;
  rows.replace(1, l);
  // Works from the percents kept in the rows and takes no database: 1,000 x 10 % + 2,000 x 20 % =
  // 500.
  EXPECT_DOUBLE_EQ(recomputeWagesFromPercent(rows), 500);
  MarketerChoice m = marketer(4);
  EXPECT_DOUBLE_EQ(totalInvoiceWage(m, rows), 500);
  double p = 20;
  // The percent is passed by reference and comes back as 0: the rows of kind 4 may differ, here 10
  // and 20, so no single percent fits the invoice.
  EXPECT_DOUBLE_EQ(wageForCalcKind(m, p, 500), 500);
  EXPECT_DOUBLE_EQ(p, 0);
  m.calcKind = 1;
  m.wageAmount = 1234;
  // The typed amount is returned as it is, and the wages of 100 and 400 left in the rows by kind 4
  // are cleared.
  EXPECT_DOUBLE_EQ(computeInvoiceWages(db(), m, rows), 1234);
  EXPECT_DOUBLE_EQ(rows.line(0).wageAmount + rows.line(1).wageAmount, 0);
}

// Plain arithmetic without a database. The share is discount x commission / invoice total, here
// 5,000 x 10,000 / 100,000 = 500, and netCommission takes it off the commission.
TEST(MarketerCommission, DiscountShareAndLine) {
  EXPECT_DOUBLE_EQ(discountShare(2, 5000, 10000, 100000), 500);
  EXPECT_DOUBLE_EQ(discountShare(2, 3333, 10000, 100000), 333);  // truncated
  EXPECT_DOUBLE_EQ(discountShare(1, 5000, 10000, 100000), 0);
  // An invoice total of 0 gives no share instead of a division by zero.
  EXPECT_DOUBLE_EQ(discountShare(3, 5000, 10000, 0), 0);
  EXPECT_DOUBLE_EQ(netCommission(2, 10000, 5000, 100000), 9500);
  EXPECT_DOUBLE_EQ(netCommission(1, 100.5, 5000, 100000), 100);  // rounded once, ties to even
  const MarketerChoice m{20, QStringLiteral("m"), 2, 0};
  EXPECT_EQ(marketerLineText(m, 10000, 0, 100000), QStringLiteral("m\r\n10,000"));
  EXPECT_EQ(marketerLineText(m, 10000, 5000, 100000), QStringLiteral("m\r\n9,500"));
  // A share of 1,666.65 is posted as 1,666 off (truncated): the line reads
  // what the save posts, not 1,667 off.
  EXPECT_DOUBLE_EQ(netCommission(2, 125000, 33333, 2500000), 123334);
  EXPECT_EQ(marketerLineText(m, 125000, 33333, 2500000), QStringLiteral("m\r\n123,334"));
  // A typed commission is posted whole.
  const MarketerChoice typed{20, QStringLiteral("m"), 1, 100.5};
  EXPECT_EQ(marketerLineText(typed, 100.5, 0, 1000), QStringLiteral("m\r\n100"));
}

TEST_P(MarketerTest, CommissionAfterTheDiscountIsStoredAndPostedAndReversed) {
  percent(QVariant(), QVariant(), 10);
  struct Case {
    InvoiceKind kind;
    double stored;  // wageAmount
    double balance;  // the marketer's after the save
    QString pardar;  // of the expense row
  };
  // The return mirrors the sale: the stored commission and the balance change sign, and the
  // expense row turns from paid to received.
  for (const Case& c : {Case{InvoiceKind::Sale, 9500, -9500, words::paid()},
                        Case{InvoiceKind::SalesReturn, -9500, 9500, words::received()}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    InvoiceRows rows;
    rows.append(row(books(), goods_, 1, 100000));
    MarketerChoice m = marketer(2);
    // The commission must be in the choice before the request copies it below.
    m.wageAmount = computeInvoiceWages(db(), m, rows);
    ASSERT_DOUBLE_EQ(m.wageAmount, 10000);
    SettlementRequest r = request(c.kind, kAli, QString::number(kAliCode), rows.lines());
    r.marketer = m;
    Settlement s(directionOf(c.kind));
    // A discount of 5,000 and 95,000 in cash together settle the 100,000. The discount takes 5 %
    // off the commission of 10,000, leaving 9,500.
    s.setAmountLine(QLatin1Char('t'), QStringLiteral("5,000"));
    s.setAmountLine(QLatin1Char('n'), QStringLiteral("95,000"));
    ScriptedMessages msgs;
    const auto saved = saveWith(books(), r, s);
    ASSERT_TRUE(saved.has_value()) << msgs.last().toStdString();
    // The save reports the commission without a sign for both kinds; only the stored one is
    // negative for a return.
    EXPECT_DOUBLE_EQ(saved->commission, 9500);
    EXPECT_DOUBLE_EQ(amountOf(db(), QStringLiteral("SELECT wageAmount FROM M_Invoice_Marketer WHERE invoiceId=?"),
                              {saved->fakcode}),
                     c.stored);
    // The percent is stored as it was before the discount, so it does not give the stored amount
    // when applied to the total.
    EXPECT_DOUBLE_EQ(amountOf(db(), QStringLiteral("SELECT wagePercent FROM M_Invoice_Marketer WHERE invoiceId=?"),
                              {saved->fakcode}),
                     10);
    EXPECT_DOUBLE_EQ(balance(kMarketer), c.balance);
    EXPECT_DOUBLE_EQ(amountOf(db(), QStringLiteral("SELECT mondehf FROM ashkhas WHERE fchcode=? AND kind='d'"),
                              {saved->fakcode}),
                     c.balance);
    EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM hazineh WHERE fakcode=? AND kind=? AND mablagh=9500 "
                                           "AND pardar=?"),
                            {saved->fakcode, words::expenseMarketer(), c.pardar}),
              1);
    books::expectBooksBalanced(db());
    // The delete must undo every posting. The second case also depends on it, because these counts
    // cover whole tables.
    ASSERT_EQ(deleteInvoice(context(books()), saved->fakcode), DeleteOutcome::Deleted) << msgs.last().toStdString();
    EXPECT_DOUBLE_EQ(balance(kMarketer), 0);
    EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM hazineh")), 0);
    EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM M_Invoice_Marketer")), 0);
    EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM ashkhas")), 0);
    expectBooksSumToZero(db());
    books::expectBooksBalanced(db());
  }
}

TEST_P(MarketerTest, TemporaryInvoiceKeepsItsMarketerRow) {
  percent(QVariant(), QVariant(), 10);
  InvoiceRows rows;
  rows.append(row(books(), goods_, 1, 100000));
  MarketerChoice m = marketer(2);
  m.wageAmount = computeInvoiceWages(db(), m, rows);
  ScriptedMessages msgs;
  TemporaryInvoice t{InvoiceKind::SalesReturn, QStringLiteral("3"), kAli, QString(), false, m};
  const qint64 key = temporarySave(db(), t, rows);
  ASSERT_GT(key, 0);
  // The choice holds +10,000; the temporary save itself turns it negative for a return. With no
  // settlement there is no discount to share.
  EXPECT_DOUBLE_EQ(amountOf(db(), QStringLiteral("SELECT wageAmount FROM M_Invoice_Marketer WHERE invoiceId=?"), {key}),
                   -10000);
  EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM ashkhas")), 0);
  // Its delete removes the header, rows and marketer row, posting nothing.
  ASSERT_EQ(deleteInvoice(context(books()), key), DeleteOutcome::Deleted) << msgs.last().toStdString();
  for (const char* t : {"faktor01", "faktorl", "M_Invoice_Marketer", "sandoogh"})
    EXPECT_EQ(books().count(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)), 0) << t;
}

// Runs the TEST_P cases on each engine; MarketerCommission is a plain TEST and stays outside it.
INSTANTIATE_ENGINES(MarketerTest);

}  // namespace
