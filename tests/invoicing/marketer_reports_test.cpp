// The marketer reports on both engines, over invoices saved as the invoice
// window saves them: a sale and its return net in the commission sums, the
// goods rows signed by their invoice's commission, the temporary invoices,
// whole days of a date range, the amount totals by kind and the right "b7".

#include <gtest/gtest.h>

#include <QColor>

#include "books/invoice_writers.h"
#include "foundation/db/query_routines.h"
#include "foundation/text/values.h"
#include "invoicing/invoice_store.h"
#include "invoicing/marketer.h"
#include "invoicing/marketer_percents.h"
#include "invoicing/marketer_reports.h"
#include "invoicing/marketer_texts.h"
#include "save_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace save;

const QString kSellerName = QStringLiteral("بازاریاب فروش");
constexpr qint64 kSellerCode = 41;
const QString kOtherName = QStringLiteral("بازاریاب دیگر");
constexpr qint64 kOtherCode = 42;

class MarketerReportsTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    books().addPerson(kAliCode, kAli);
    books().addPerson(kSellerCode, kSellerName, -2500);
    books().addPerson(kOtherCode, kOtherName);
    hammer_ = books().addArticle(ArticleSpec{QStringLiteral("چکش")});
    saw_ = books().addArticle(ArticleSpec{QStringLiteral("اره")});
    storeMarketerPercent(db(), -1, -1, 10);
  }
  MarketerChoice seller() { return MarketerChoice{kSellerCode, kSellerName, 2, 0}; }
  // Saves an invoice of `kind` with a row of each (quantity, price), settled
  // in cash, for the seller; gives its key.
  qint64 saveFor(InvoiceKind kind, const QList<std::pair<double, double>>& lines, const QString& date) {
    InvoiceRows rows;
    for (int i = 0; i < lines.size(); ++i) rows.append(row(books(), i == 0 ? hammer_ : saw_, lines[i].first, lines[i].second));
    MarketerChoice m = seller();
    m.wageAmount = computeInvoiceWages(db(), m, rows);
    SettlementRequest r = request(kind, kAli, QString::number(kAliCode), rows.lines());
    r.date = date;
    r.marketer = m;
    Settlement s(directionOf(kind));
    s.setAmountLine(QLatin1Char('n'), formatAmount(r.total));
    ScriptedMessages msgs;
    const auto saved = saveWith(books(), r, s);
    EXPECT_TRUE(saved.has_value()) << msgs.last().toStdString();
    return saved ? saved->fakcode : 0;
  }
  // An invoice written straight into the tables: header, one row with its
  // wage, and the marketer's row with the stored commission.
  void writeInvoice(qint64 fakcode, const QString& kind, const QString& dateTime, double total, double rowWage,
                    double storedWage, qint64 marketer = kSellerCode) {
    TestTransaction tx(db());
    InvoiceHeader h;
    h.fakcode = fakcode;
    h.kind = kind;
    h.faknum = fakcode;
    h.esmcode = kAli;
    h.total = total;
    insertInvoiceHeader(db(), QStringLiteral("faktor01"), testMoment(dateTime), h);
    InvoiceRow r;
    r.fakcode = fakcode;
    r.faknum = fakcode;
    r.kind = kind;
    r.kala = QStringLiteral("چکش");
    r.kalacode = hammer_;
    r.tedad = 1;
    r.ghymat = total / 2;
    r.ghymat_2 = total;
    r.vahed = QStringLiteral("عدد");
    r.anbarnum = QStringLiteral("1");
    r.esm = kAli;
    r.rowWage = rowWage;
    insertInvoiceRow(db(), QStringLiteral("faktorl"), testMoment(dateTime), r, false);
    saveInvoiceMarketer(db(), fakcode, marketer, 2, storedWage, 10);
    tx.commit();
  }
  QList<qint64> invoicesOf(const MarketerInvoiceModel& m) {
    QList<qint64> keys;
    for (int i = 0; i < m.rowCount(); ++i) keys << m.line(i).fakcode;
    return keys;
  }
  qint64 hammer_ = 0;
  qint64 saw_ = 0;
};

// A sale of 60,000 + 40,000 earns 10,000; its return of 30,000 gives back
// 3,000: both reports sum the commissions net of the return.
TEST_P(MarketerReportsTest, ASaleAndItsReturnGiveTheCommissionNetOfTheReturn) {
  const qint64 sale = saveFor(InvoiceKind::Sale, {{2, 30000}, {1, 40000}}, QStringLiteral("1402/05/02"));
  const qint64 back = saveFor(InvoiceKind::SalesReturn, {{1, 30000}}, QStringLiteral("1402/05/03"));
  ASSERT_GT(sale, 0);
  ASSERT_GT(back, 0);
  MarketerReportChoices c;
  c.marketerId = kSellerCode;
  c.marketerName = kSellerName;
  MarketerInvoiceModel invoices;
  invoices.fill(db(), c);
  ASSERT_EQ(invoicesOf(invoices), (QList<qint64>{sale, back}));
  EXPECT_DOUBLE_EQ(invoices.line(0).wage, 10000);
  EXPECT_DOUBLE_EQ(invoices.line(1).wage, -3000);
  EXPECT_DOUBLE_EQ(invoices.wageSum(), 7000);
  EXPECT_DOUBLE_EQ(invoices.amountSum(), 70000);
  EXPECT_EQ(invoices.line(0).marketerName, kSellerName);
  EXPECT_DOUBLE_EQ(invoices.line(0).balance, -2500 - 10000 + 3000);
  EXPECT_EQ(invoices.data(invoices.index(1, kMiWage)).toString(), ltrNumberText(QStringLiteral("-3,000")));
  EXPECT_EQ(invoices.data(invoices.index(0, kMiWagePercent)).toString(), QStringLiteral("10%"));
  // The balance is painted by its sign.
  EXPECT_EQ(invoices.data(invoices.index(0, kMiBalance), Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 128));

  MarketerGoodsModel goods;
  goods.fill(db(), c);
  ASSERT_EQ(goods.rowCount(), 3);
  EXPECT_DOUBLE_EQ(goods.line(0).wage, 6000);
  EXPECT_DOUBLE_EQ(goods.line(2).signedWage(), -3000);
  EXPECT_DOUBLE_EQ(goods.wageSum(), 7000);
  EXPECT_DOUBLE_EQ(goods.invoiceWageSum(), 7000);
  EXPECT_DOUBLE_EQ(goods.amountSum(), 70000);
  // The sale's rows at their sale price, the return's at its own.
  EXPECT_DOUBLE_EQ(goods.line(0).total(), 60000);
  const QList<int> saleRows{0, 1};
  EXPECT_DOUBLE_EQ(goods.wageSum(&saleRows), 10000);
  EXPECT_DOUBLE_EQ(goods.invoiceWageSum(&saleRows), 10000);

  // Another marketer's report is empty; every marketer's has both.
  c.marketerId = kOtherCode;
  invoices.fill(db(), c);
  EXPECT_EQ(invoices.rowCount(), 0);
  c.marketerId = -1;
  invoices.fill(db(), c);
  EXPECT_EQ(invoices.rowCount(), 2);
}

// In the goods report a row counts by the sign of its invoice's stored
// commission: a return's row subtracts, and a row of an invoice whose stored
// commission is 0 adds nothing although the row has a wage.
TEST_P(MarketerReportsTest, GoodsRowsAreSignedByTheirInvoicesCommission) {
  using namespace words;
  struct Case {
    qint64 fakcode;
    QString kind;
    double rowWage;
    double stored;
    double signedWage;
  };
  const Case cases[] = {{1, invoiceSale(), 500, 450, 500},
                        {2, invoiceSalesReturn(), 200, -180, -200},
                        {3, invoiceSale(), 300, 0, 0},
                        {4, invoicePurchase(), 100, -100, -100}};
  for (const Case& c : cases)
    writeInvoice(c.fakcode, c.kind, QStringLiteral("1402/05/0%1-10:00:00").arg(c.fakcode), 1000, c.rowWage, c.stored);
  MarketerGoodsModel goods;
  goods.fill(db(), MarketerReportChoices{});
  ASSERT_EQ(goods.rowCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(goods.line(i).fakcode, cases[i].fakcode);
    EXPECT_DOUBLE_EQ(goods.line(i).signedWage(), cases[i].signedWage);
  }
  EXPECT_DOUBLE_EQ(goods.wageSum(), 500 - 200 + 0 - 100);
  EXPECT_DOUBLE_EQ(goods.invoiceWageSum(), 450 - 180 + 0 - 100);
  // Amounts: the sales add, the return subtracts, the purchase adds nothing
  // (a purchase row is priced at its buy price).
  EXPECT_DOUBLE_EQ(goods.line(3).price, 500);
  EXPECT_DOUBLE_EQ(goods.amountSum(), 1000 - 500 + 1000);
  MarketerInvoiceModel invoices;
  invoices.fill(db(), MarketerReportChoices{});
  EXPECT_DOUBLE_EQ(invoices.amountSum(), 1000 - 1000 + 1000);
  EXPECT_DOUBLE_EQ(invoices.wageSum(), 450 - 180 + 0 - 100);
}

// The temporary option shows or hides "موقت" invoices; listed, a temporary
// invoice adds to the amounts as a sale does, at its sale prices.
TEST_P(MarketerReportsTest, TheTemporaryOptionShowsOrHidesTemporaryInvoices) {
  const qint64 sale = saveFor(InvoiceKind::Sale, {{1, 20000}}, QStringLiteral("1402/05/02"));
  InvoiceRows rows;
  rows.append(row(books(), saw_, 2, 5000));
  MarketerChoice m = seller();
  m.wageAmount = computeInvoiceWages(db(), m, rows);
  ScriptedMessages msgs;
  const qint64 temporary =
      temporarySave(db(), TemporaryInvoice{InvoiceKind::Sale, QStringLiteral("7"), kAli, QString(), false, m}, rows);
  ASSERT_GT(temporary, 0);
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide);
    MarketerReportChoices c;
    c.hideTemporary = hide;
    MarketerInvoiceModel invoices;
    invoices.fill(db(), c);
    MarketerGoodsModel goods;
    goods.fill(db(), c);
    EXPECT_EQ(invoicesOf(invoices), hide ? QList<qint64>{sale} : (QList<qint64>{sale, temporary}));
    EXPECT_EQ(goods.rowCount(), hide ? 1 : 2);
    EXPECT_DOUBLE_EQ(invoices.amountSum(), hide ? 20000 : 30000);
    EXPECT_DOUBLE_EQ(goods.amountSum(), hide ? 20000 : 30000);
    EXPECT_DOUBLE_EQ(invoices.wageSum(), hide ? 2000 : 3000);
  }
}

// The date range covers whole days: the first second of its first day and
// the last of its last day are in, the next day is out.
TEST_P(MarketerReportsTest, TheDateRangeCoversWholeDays) {
  using namespace words;
  writeInvoice(1, invoiceSale(), QStringLiteral("1402/04/31-23:59:59"), 100, 10, 10);
  writeInvoice(2, invoiceSale(), QStringLiteral("1402/05/01-00:00:00"), 200, 20, 20);
  writeInvoice(3, invoiceSale(), QStringLiteral("1402/05/10-23:59:59"), 300, 30, 30);
  writeInvoice(4, invoiceSale(), QStringLiteral("1402/05/11-00:00:00"), 400, 40, 40);
  writeInvoice(5, invoiceSale(), QStringLiteral("1402/05/05-12:00:00"), 500, 50, 50, kOtherCode);
  MarketerReportChoices c;
  c.fromDate = QStringLiteral("1402/05/01");
  c.toDate = QStringLiteral("1402/05/10");
  MarketerInvoiceModel invoices;
  invoices.fill(db(), c);
  EXPECT_EQ(invoicesOf(invoices), (QList<qint64>{2, 5, 3}));
  MarketerGoodsModel goods;
  goods.fill(db(), c);
  EXPECT_EQ(goods.rowCount(), 3);
  EXPECT_DOUBLE_EQ(goods.wageSum(), 100);
  c.marketerId = kSellerCode;
  c.marketerName = kSellerName;
  invoices.fill(db(), c);
  EXPECT_EQ(invoicesOf(invoices), (QList<qint64>{2, 3}));
  EXPECT_EQ(marketerReportTitle(mktext::invoiceTitleLead(), c),
            QStringLiteral("گزارش فاکتورها - بازاریاب: بازاریاب فروش از 1402/05/01 تا 1402/05/10"));
  EXPECT_EQ(marketerPrintTitle(mktext::goodsPrintTitle(), c),
            QStringLiteral("گزارش کالاهای بازاریاب\r\nنام بازاریاب: بازاریاب فروش\r\nاز 1402/05/01 تا 1402/05/10"));
  EXPECT_EQ(marketerReportTitle(mktext::goodsTitleLead(), MarketerReportChoices{}), QStringLiteral("گزارش کالاها"));
}

// Reading the reports needs the right "b7".
TEST_P(MarketerReportsTest, TheReportsCheckTheRight) {
  writeInvoice(1, words::invoiceSale(), QStringLiteral("1402/05/01-10:00:00"), 100, 10, 10);
  Rights rights = fullRights();
  rights[QStringLiteral("b7")] = false;
  Session::instance().logIn(QStringLiteral("clerk"), rights);
  MarketerInvoiceModel invoices;
  MarketerGoodsModel goods;
  for (const std::function<void()>& read : std::initializer_list<std::function<void()>>{
           [&] { invoices.fill(db(), MarketerReportChoices{}); }, [&] { goods.fill(db(), MarketerReportChoices{}); }}) {
    try {
      read();
      ADD_FAILURE() << "not refused";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), mktext::reportsRefused());
    }
  }
  EXPECT_EQ(invoices.rowCount() + goods.rowCount(), 0);
}

INSTANTIATE_ENGINES(MarketerReportsTest);

}  // namespace
