// The invoice writers where their rules go beyond a plain insert: the VAT
// split of a row and the listed rows, row discounts and installments.

#include <gtest/gtest.h>

#include "books/books_fixture.h"
#include "books/invoice_writers.h"
#include "books/vat_rates.h"
#include "books/writers_fixture.h"
#include "invoicing/installments.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/row_discounts.h"
#include "support/test_transactions.h"

namespace {

TEST_P(WritersTest, VatInclusiveRowIsStoredNetAndListedGross) {
  InvoiceRow r;
  r.fakcode = 77;
  r.faknum = 5;
  r.kind = words::invoiceSale();
  r.kala = QStringLiteral("کالا");
  r.tedad = 2;
  r.ghymat = 80000;
  r.ghymat_2 = 110000;
  r.vahed = QStringLiteral("عدد");
  r.kalacode = 1;
  r.vatPercent = 10;
  r.vatIncluded = 1;
  const PostingMoment at = testMoment(books::dateTime());
  {
    TestTransaction tx(db());
    insertInvoiceRow(db(), QStringLiteral("faktorl"), at, r, true);
    r.fakcode = 78;
    insertInvoiceRow(db(), QStringLiteral("bfaktorl"), at, r, false);
    tx.commit();
  }

  QSqlQuery q = db().query(QStringLiteral("SELECT ghymat_2,ghymat,VATVal FROM faktorl WHERE fakcode=77"));
  ASSERT_TRUE(q.next());
  EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 100000);
  EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 72727);
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 20000);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymat_2 FROM bfaktorl WHERE fakcode=78")), 110000);

  bool archived = true;
  const auto rows = invoiceListRows(db(), QStringLiteral("faktorl"), 77, 1, &archived);
  EXPECT_FALSE(archived);
  ASSERT_EQ(rows.size(), 1);
  ASSERT_EQ(rows[0].size(), 18);
  EXPECT_EQ(rows[0][0], QStringLiteral("220,000"));  // 2 x 100000 + VAT 20000
  EXPECT_EQ(rows[0][1], QStringLiteral("110,000"));
  EXPECT_EQ(rows[0][9], QStringLiteral("80000"));  // the kept cost price, VAT added back
  EXPECT_EQ(rows[0][17], QStringLiteral("0"));
  invoiceListRows(db(), QStringLiteral("bfaktorl"), 78, 1, &archived);
  EXPECT_TRUE(archived);
}

TEST_P(WritersTest, RowDiscountsAddUpInTheMonthOfTheInvoice) {
  PostingContext c = ctx();
  auto post = [&](const QString& invoiceDate, const QString& when, double total, int factor, const QString& kind) {
    BooksTransaction tx(db());
    // The day-book rows carry the moment the posting (or the delete) checked.
    RowDiscountPosting p(factor > 0 ? tx.check(when) : tx.checkRemoval(when), testMoment(invoiceDate));
    p.pardar = words::paid();
    p.factor = factor;
    p.total = total;
    p.amal = factor > 0 ? words::opAdd() : words::opDelete();
    p.invoiceKind = kind;
    p.invoiceNumber = QStringLiteral("9");
    p.person = QStringLiteral("رضا");
    p.personCode = QStringLiteral("4");
    postRowDiscounts(c, tx, p);
    tx.commit();
  };
  const QString sale = words::invoiceSale();
  post(QStringLiteral("1403/02/10-10:00:00"), QStringLiteral("1403/02/10-10:00:00"), 100, 1, sale);
  post(QStringLiteral("1403/02/28-10:00:00"), QStringLiteral("1403/02/28-10:00:00"), 50, 1, sale);
  // The first invoice deleted three months later: its own month is corrected.
  post(QStringLiteral("1403/02/10-10:00:00"), QStringLiteral("1403/05/02-09:00:00"), 100, -1, sale);
  EXPECT_EQ(count(QStringLiteral("hazineh")), 1);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT mablagh FROM hazineh WHERE tarikh=? AND kind=?"),
                         {QStringLiteral("1403/02/01-00:00:00"), words::expenseRowDiscount()}),
                   50);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), 6);

  post(QStringLiteral("1403/02/10-10:00:00"), QStringLiteral("1403/02/10-10:00:00"), 80, 1, words::invoicePurchase());
  EXPECT_EQ(count(QStringLiteral("sandoogh")), 6);
  c.buyRowDiscountAsIncome = true;
  post(QStringLiteral("1403/02/10-10:00:00"), QStringLiteral("1403/02/10-10:00:00"), 80, 1, words::invoicePurchase());
  EXPECT_EQ(count(QStringLiteral("sandoogh")), 8);
}

// A year begun at the day's time in the middle of a month: the month's part
// in the closed year keeps its row, the active year's part has its own, dated
// at the year's start, which its reversal finds, and a later month's row
// stands at that month's first moment. An invoice moment of the closed year,
// earlier that day too, is refused and changes nothing.
TEST_P(WritersTest, RowDiscountsOfAYearBegunInTheMonthHaveTheYearsOwnRow) {
  PostingContext c = ctx();
  auto post = [&](const QString& invoiceDate, double total, int factor) {
    BooksTransaction tx(db());
    // The day-book rows at a moment of the active year; the month's total
    // asks the invoice's own.
    const QString dayBookAt = QStringLiteral("1403/06/01-08:00:00");
    RowDiscountPosting p(factor > 0 ? tx.check(dayBookAt) : tx.checkRemoval(dayBookAt), testMoment(invoiceDate));
    p.pardar = words::paid();
    p.factor = factor;
    p.total = total;
    p.amal = factor > 0 ? words::opAdd() : words::opDelete();
    p.invoiceKind = words::invoiceSale();
    p.invoiceNumber = QStringLiteral("9");
    p.person = QStringLiteral("رضا");
    p.personCode = QStringLiteral("4");
    postRowDiscounts(c, tx, p);
    tx.commit();
  };
  auto rows = [&] {
    QStringList r;
    QSqlQuery q = db().query(QStringLiteral("SELECT tarikh, mablagh FROM hazineh WHERE kind=? ORDER BY tarikh"),
                             {words::expenseRowDiscount()});
    while (q.next()) r << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble());
    return r;
  };
  post(QStringLiteral("1403/02/10-10:00:00"), 50, 1);
  db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = 0"));
  FiscalYearGuard::createYear(db(), QStringLiteral("1403-2"), QStringLiteral("1403/02/15-10:20:30"), QStringLiteral("1"));

  post(QStringLiteral("1403/02/15-11:00:00"), 100, 1);
  post(QStringLiteral("1403/03/05-09:00:00"), 30, 1);
  EXPECT_EQ(rows(), QStringList({QStringLiteral("1403/02/01-00:00:00=50"), QStringLiteral("1403/02/15-10:20:30=100"),
                                 QStringLiteral("1403/03/01-00:00:00=30")}));
  post(QStringLiteral("1403/02/15-11:00:00"), 100, -1);
  const QStringList reversed{QStringLiteral("1403/02/01-00:00:00=50"), QStringLiteral("1403/02/15-10:20:30=0"),
                             QStringLiteral("1403/03/01-00:00:00=30")};
  EXPECT_EQ(rows(), reversed);

  const int dayBook = count(QStringLiteral("sandoogh"));
  EXPECT_THROW(post(QStringLiteral("1403/02/10-10:00:00"), 50, -1), ClosedYearRefusal);
  EXPECT_THROW(post(QStringLiteral("1403/02/15-10:00:00"), 20, 1), ClosedYearRefusal);
  EXPECT_EQ(rows(), reversed);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), dayBook);
}

// Several computers post the first row discount of a month at once: the month
// keeps one row, holding the sum of every posting.
TEST_P(WritersTest, RowDiscountsOfOneMonthPostedAtOnceKeepOneRow) {
  constexpr int kComputers = 6;
  constexpr int kEach = 3;
  const QStringList errors = runOnConnections(fresh().info(), kComputers, [&](Database& conn, int c) {
    const PostingContext here{conn, kUser, QStringLiteral("1403/02/10")};
    for (int i = 0; i < kEach; ++i) {
      BooksTransaction tx(conn);
      const PostingMoment at = tx.check(QStringLiteral("1403/02/10-10:00:00"));
      RowDiscountPosting p(at, at);
      p.pardar = words::paid();
      p.total = 10 + c;
      p.amal = words::opAdd();
      p.invoiceKind = words::invoiceSale();
      p.invoiceNumber = QString::number(c * 10 + i);
      p.person = QStringLiteral("رضا");
      p.personCode = QStringLiteral("4");
      postRowDiscounts(here, tx, p);
      tx.commit();
    }
  });
  ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(count(QStringLiteral("hazineh"), QStringLiteral("kind=?"), {words::expenseRowDiscount()}), 1);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT mablagh FROM hazineh WHERE kind=?"), {words::expenseRowDiscount()}),
                   kEach * (10.0 * kComputers + 15));
}

TEST_P(WritersTest, RememberedRowDiscountAndInstallmentState) {
  EXPECT_TRUE(saveRowDiscount(db(), 12, 5, {}, {}, 0, 0, 0));
  EXPECT_TRUE(saveRowDiscount(db(), 12, 5, {}, {}, 0, 0, 0));
  EXPECT_TRUE(saveRowDiscount(db(), 12, 0, {}, {}, 3000, 0, 0));
  EXPECT_EQ(count(QStringLiteral("NRowDiscount")), 1);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT res3float FROM NRowDiscount WHERE Kalacode=12")), 3000);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT rpercent FROM NRowDiscount WHERE Kalacode=12")), 0);

  {
    TestTransaction tx(db());
    const QString receive = words::installmentReceive();
    insertInstallment(db(), 1, 2, QStringLiteral("1403/03/01"), 100, QStringLiteral("FALSE"), receive);
    insertInstallment(db(), 1, 2, QStringLiteral("1403/04/01"), 100, QStringLiteral("True"), receive);
    tx.commit();
  }
  EXPECT_EQ(count(QStringLiteral("tghest"), QStringLiteral("state=0")), 1);
  EXPECT_EQ(count(QStringLiteral("tghest"), QStringLiteral("state=1")), 1);

  EXPECT_DOUBLE_EQ(vatAmount(false, 9, 1000), 90);
  EXPECT_DOUBLE_EQ(vatAmount(true, 9, 1000), 0);
  EXPECT_DOUBLE_EQ(vatAmount(false, 0, 1000), 0);
}

INSTANTIATE_ENGINES(WritersTest);

}  // namespace
