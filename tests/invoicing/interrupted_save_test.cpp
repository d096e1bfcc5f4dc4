// A process killed in the middle of a document's transaction leaves no part of
// that document. The test program runs itself as the child that saves
// documents in a loop (posted through the shared writers, or invoices saved
// through the settlement's save), kills it with SIGKILL, reopens the database
// and checks that every document is whole and the books balance.

#include <gtest/gtest.h>

#include <QThread>
#include <functional>

#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement_texts.h"
#include "sample_books.h"
#include "save_fixture.h"
#include "support/child_test.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Runs only as the child: saves sale documents until it is killed (or its
// parent has gone).
TEST(InterruptedSaveChild, DISABLED_SaveLoop) {
  auto db = childDatabase();
  ASSERT_TRUE(db);
  PostingContext ctx{*db, QStringLiteral("child"), QStringLiteral("1403/02/10")};
  const qint64 personCode = db->scalar(QStringLiteral("SELECT code FROM mashkhas WHERE esm=?"), {QStringLiteral("مشتری")}).toLongLong();
  const qint64 bankCode = db->scalar(QStringLiteral("SELECT code FROM bank")).toLongLong();
  QList<QPair<QString, qint64>> goods;
  QSqlQuery q = db->query(QStringLiteral("SELECT kala,cod FROM anbar ORDER BY cod"));
  while (q.next()) goods << qMakePair(q.value(0).toString(), q.value(1).toLongLong());
  q.finish();
  for (int i = 0; parentRuns() && i < 100000; ++i) {
    books::Sale s = books::makeSale(QStringLiteral("مشتری"), personCode, goods, bankCode, i);
    TestTransaction tx(*db);
    books::postSale(ctx, s);
    // Hold the written document open a moment, so that most kills land while
    // a transaction holds uncommitted rows.
    QThread::msleep(3);
    tx.commit();
  }
}

// Runs only as the child: saves sales through the settlement's save (its
// checks, its transaction), each settled in cash, by a cheque, by a voucher
// and on account, until it is killed (or its parent has gone).
TEST(InterruptedSaveChild, DISABLED_InvoiceSaveLoop) {
  auto db = childDatabase();
  ASSERT_TRUE(db);
  FiscalYearGuard::setClock([] { return QStringLiteral("1402/05/10"); }, [] { return QStringLiteral("10:20:30"); });
  PostingContext ctx{*db, QStringLiteral("child"), QString()};
  std::vector<InvoiceLine> rows;
  QSqlQuery q = db->query(QStringLiteral("SELECT kala, anbarnum, gooroh, cod FROM anbar ORDER BY cod"));
  while (q.next()) {
    InvoiceLine l;
    l.name = q.value(0).toString();
    l.warehouse = q.value(1).toString();
    l.group = q.value(2).toString();
    l.code = q.value(3).toLongLong();
    l.number = static_cast<int>(rows.size()) + 1;
    l.quantity = rows.empty() ? 3 : 4;
    l.price = rows.empty() ? 200000 : 100000;
    l.ratio = 1;
    l.unit = QStringLiteral("عدد");
    l.amount = l.quantity * l.price;
    rows.push_back(l);
  }
  q.finish();
  ASSERT_EQ(rows.size(), 2u);
  InvoiceToSave invoice;
  invoice.request = save::request(InvoiceKind::Sale, save::kAli, QString::number(save::kAliCode), rows);
  for (int i = 0; parentRuns() && i < 100000; ++i) {
    Settlement s(SettlementDirection::Received);
    s.setAmountLine(QLatin1Char('n'), QStringLiteral("200,000"));
    const formcheckh c = save::cheque(QStringLiteral("300,000"), QString::number(1000 + i));
    s.addCheque(c, chequeLineText(c));
    s.addVoucher(QStringLiteral("100,000"), QStringLiteral("10"), QStringLiteral("90,000"), QStringLiteral("ریال"));
    s.addToSideLine(410000);
    ASSERT_TRUE(saveInvoice(ctx, invoice, s, QStringLiteral("child")).has_value());
  }
}

// Books in their first year, which the sales' row discounts ask.
class InterruptedSaveTest : public BooksTest {};

TEST_P(InterruptedSaveTest, KilledMidDocumentLeavesNoPartOfIt) {
  {
    TestTransaction tx(db());
    books::addPerson(db(), QStringLiteral("مشتری"));
    for (int i = 0; i < 4; ++i) books::addGoods(db(), QStringLiteral("کالا %1").arg(i), 1000000, 1000 * (i + 1));
    books::addBank(db());
    tx.commit();
  }
  const QString target = fresh().info().toString();
  int lastCount = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    killChildMidLoop(QStringLiteral("InterruptedSaveChild.DISABLED_SaveLoop"), target,
                     [&] { return db().scalar(QStringLiteral("SELECT count(*) FROM faktor01")).toInt(); }, lastCount);
    if (HasFatalFailure()) return;

    auto reopened = Database::open(fresh().info());
    Database& d = *reopened;
    const int headers = d.scalar(QStringLiteral("SELECT count(*) FROM faktor01")).toInt();
    EXPECT_GT(headers, lastCount);
    lastCount = headers;
    // Every part of a document is there exactly when its header is.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM faktorl")).toInt(), headers * 10);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM ashkhas")).toInt(), headers * 3);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM checkk")).toInt(), headers);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM tghest")).toInt(), headers);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM TaxTable")).toInt(), headers);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM sandoogh")).toInt(), headers * 5);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM faktorl WHERE fakcode NOT IN (SELECT fakcode FROM faktor01)")).toInt(), 0);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT foorosh FROM WFakNums")).toInt(),
              d.scalar(QStringLiteral("SELECT max(faknum) FROM faktor01")).toInt());
    const double sold = d.scalar(QStringLiteral("SELECT sum(tedad) FROM faktorl")).toDouble();
    const double left = d.scalar(QStringLiteral("SELECT sum(tedad) FROM anbar")).toDouble();
    EXPECT_NEAR(left + sold, 4000000, 1e-6);
    books::expectBooksBalanced(d);
  }
}

INSTANTIATE_ENGINES(InterruptedSaveTest);

class InterruptedInvoiceSaveTest : public InvoicingTest {};

TEST_P(InterruptedInvoiceSaveTest, KilledMidSaveLeavesOnlyWholeInvoices) {
  books().addPerson(save::kAliCode, save::kAli);
  ArticleSpec a{QStringLiteral("A")};
  a.stock = 1000000;
  ArticleSpec b{QStringLiteral("B")};
  b.stock = 1000000;
  books().addArticle(a);
  books().addArticle(b);
  const QString target = books().fresh().info().toString();
  int lastCount = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    killChildMidLoop(QStringLiteral("InterruptedSaveChild.DISABLED_InvoiceSaveLoop"), target,
                     [&] { return books().count(QStringLiteral("SELECT count(*) FROM faktor01")); }, lastCount);
    if (HasFatalFailure()) return;

    auto reopened = Database::open(books().fresh().info());
    Database& d = *reopened;
    auto count = [&](const QString& sql) { return d.scalar(sql).toInt(); };
    const int headers = count(QStringLiteral("SELECT count(*) FROM faktor01"));
    EXPECT_GT(headers, lastCount);
    lastCount = headers;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE kind='فروش'")), headers);
    // Every part of an invoice is there exactly when its header is.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktorl")), headers * 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), headers);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk")), headers);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bon")), headers);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TaxTable")), headers);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), headers * 5);
    for (const char* t : {"faktorl", "checkk", "bon"})
      EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE fakcode NOT IN (SELECT fakcode FROM faktor01)")
                          .arg(QLatin1String(t))),
                0)
          << t;
    // One number for each sale header, none lost to a killed save.
    EXPECT_EQ(count(QStringLiteral("SELECT foorosh FROM WFakNums")), headers);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT faknum) FROM faktor01")), headers);
    EXPECT_EQ(count(QStringLiteral("SELECT max(faknum) FROM faktor01")), headers);
    const double sold = d.scalar(QStringLiteral("SELECT sum(tedad) FROM faktorl")).toDouble();
    const double left = d.scalar(QStringLiteral("SELECT sum(tedad) FROM anbar")).toDouble();
    EXPECT_NEAR(left + sold, 2000000, 1e-6);
    EXPECT_NEAR(d.scalar(QStringLiteral("SELECT sum(Bestankar_bdehkar) FROM sandoogh")).toDouble(), 0, 1e-6);
    EXPECT_NEAR(d.scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {save::kAli}).toDouble(),
                410000.0 * headers, 1e-6);
    EXPECT_NEAR(readCashBalance(d), 300000.0 * headers, 1e-6);  // the cash and the vouchers' face
  }
}

INSTANTIATE_ENGINES(InterruptedInvoiceSaveTest);

}  // namespace
