// A save writes only values its columns hold, so that every backup of the
// books restores. On both engines: a sale whose total, a purchase that would
// take a stock, or an opening stock whose value its column cannot hold is
// refused in Persian before anything is written, and the books' own backup
// then restores; a total or a stock as large as the columns hold saves, and
// restores. The same for a construction deal whose number its counter cannot
// hold, a photo receipt's price per first unit beyond its column (a unit
// ratio below 1) and a building unit's description beyond its memo; a photo
// purchase onto a stock below zero averages its price as the invoice does.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <optional>

#include "books/column_values.h"
#include "books/column_values_texts.h"
#include "books/document_numbers.h"
#include "books/fiscal_year.h"
#include "books/key_counter_texts.h"
#include "books/rights.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "construction/building_units.h"
#include "construction/deal_settlement.h"
#include "construction/materials_deals.h"
#include "construction/project_expenses.h"
#include "construction/unit_invoices.h"
#include "fiscal/books_round_trip.h"
#include "fiscal/database_backup.h"
#include "foundation/db/database.h"
#include "goods/goods_item.h"
#include "invoicing/invoice_save.h"
#include "invoicing/save_fixture.h"
#include "invoicing/settlement.h"
#include "photo/photo_texts.h"
#include "photo/service_receipt_save.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

class ColumnBoundsTest : public SavedBooksTest {
 protected:
  // An article of warehouse "1" through the goods save, with the buy price
  // and opening stock typed as the dialog's boxes hold them; its code, or
  // nothing when the save refused it.
  std::optional<qint64> article(const QString& name, const QString& buyPrice, const QString& openingStock) {
    GoodsItemForm form;
    form.name = name;
    form.warehouse = QStringLiteral("1");
    form.group = QStringLiteral("خوراکی");
    form.buyPrice = buyPrice;
    form.salePrice = buyPrice;
    form.vatType = 0;
    form.initialStock = openingStock;
    const GoodsSaveResult r = saveNewGoodsItem(ctx(), form);
    if (!r.saved) return std::nullopt;
    return r.code;
  }

  // An invoice of one row of `code`, settled in cash, through the
  // settlement's whole save.
  bool settledInCash(InvoiceKind kind, qint64 code, double quantity, double price) {
    InvoiceToSave invoice;
    invoice.request =
        save::request(kind, words::personDefault(), QStringLiteral("0"), {save::row(db(), code, quantity, price)});
    invoice.request.date = kBoundsDay;
    Settlement settlement(moneyIsPaid(kind) ? SettlementDirection::Paid : SettlementDirection::Received);
    settlement.setAmountLine(QLatin1Char('n'), QString::number(invoice.request.total, 'f', 0));
    return saveInvoice(ctx(), invoice, settlement, kindInfo(kind).word).has_value();
  }


  double stockOf(qint64 code) {
    return db().scalar(QStringLiteral("SELECT tedad FROM anbar WHERE cod = ?"), {code}).toDouble();
  }
};

std::string shownText(const ScriptedMessages& m) { return m.shown().join(QLatin1Char('\n')).toStdString(); }

// What a refused save showed: one warning, the Persian refusal alone.
void expectPersianOnly(const QString& text) {
  static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  EXPECT_FALSE(text.contains(latin)) << text.toStdString();
}

void expectRefusalAlone(const ScriptedMessages& m, const QString& refusal) {
  EXPECT_EQ(m.shown(), QStringList{refusal});
  expectPersianOnly(m.last());
}

TEST_P(ColumnBoundsTest, ASaleWhoseTotalItsColumnCannotHoldIsRefusedAndTheBooksRestore) {
  const std::optional<qint64> tea = article(QStringLiteral("چای"), QStringLiteral("1,000"), QStringLiteral("10"));
  ASSERT_TRUE(tea);
  const QStringList before = rows();
  ScriptedMessages m;
  // The price box takes 15 digits and the quantity box 9: 2 x 500,000,000,000,000
  // is a total of 10^15, one more than faktor01.ghymatkolyfkh DECIMAL(18,3) holds.
  EXPECT_FALSE(settledInCash(InvoiceKind::Sale, *tea, 2, 500000000000000.0));
  expectRefusalAlone(m, beyondColumnText(QStringLiteral("faktor01"), QStringLiteral("ghymatkolyfkh"), 1e15));
  EXPECT_TRUE(m.last().contains(QStringLiteral("جمع کل فاکتور"))) << m.last().toStdString();
  EXPECT_EQ(rows(), before);
  m.clear();
  EXPECT_EQ(backupAndRestore(), QString());
  EXPECT_EQ(rows(), before);
}

TEST_P(ColumnBoundsTest, APurchaseThatWouldTakeAStockPastItsColumnIsRefusedAndTheBooksRestore) {
  ScriptedMessages m;
  // The opening stock box's largest, 9,999,999,999, is the largest count
  // anbar.tedad DECIMAL(13,3) holds in whole units.
  const std::optional<qint64> bolt =
      article(QStringLiteral("پیچ"), QStringLiteral("1"), QStringLiteral("9,999,999,999"));
  ASSERT_TRUE(bolt) << shownText(m);
  ASSERT_EQ(stockOf(*bolt), 9999999999.0);
  const QStringList before = rows();
  m.clear();
  EXPECT_FALSE(settledInCash(InvoiceKind::Purchase, *bolt, 1, 1));
  expectRefusalAlone(m, beyondColumnText(QStringLiteral("anbar"), QStringLiteral("tedad"), 1e10,
                                         QStringLiteral("پیچ - 1")));
  EXPECT_EQ(rows(), before);
  m.clear();
  EXPECT_EQ(backupAndRestore(), QString());
  EXPECT_EQ(rows(), before);
}

TEST_P(ColumnBoundsTest, AnOpeningStockWhoseValueTheBooksCannotHoldIsRefusedAndTheBooksRestore) {
  const QStringList before = rows();
  ScriptedMessages m;
  // The boxes' largest: 9,999,999,999 at 999,999,999,999,999 is worth about
  // 10^25, beyond every amount column of the day book and the capital.
  EXPECT_FALSE(article(QStringLiteral("طلا"), QStringLiteral("999,999,999,999,999"), QStringLiteral("9,999,999,999")));
  // The first of its day-book rows, named by its description: the value as
  // the double holds it, no digit beyond its own, and the bound exact.
  ASSERT_EQ(m.shown().size(), 1);
  EXPECT_TRUE(m.last().startsWith(QStringLiteral("مبلغ ردیف دفتر روزنامه «"))) << m.last().toStdString();
  EXPECT_TRUE(m.last().contains(QStringLiteral("9,999,999,998,999,990,000,000,000"))) << m.last().toStdString();
  EXPECT_TRUE(m.last().contains(QStringLiteral("100,000,000,000,000,000"))) << m.last().toStdString();
  expectPersianOnly(m.last());
  EXPECT_EQ(rows(), before);
  m.clear();
  EXPECT_EQ(backupAndRestore(), QString());
  EXPECT_EQ(rows(), before);
}

TEST_P(ColumnBoundsTest, ValuesAsLargeAsTheColumnsHoldSaveAndRestore) {
  ScriptedMessages m;
  const std::optional<qint64> tea = article(QStringLiteral("چای"), QStringLiteral("1,000"), QStringLiteral("10"));
  const std::optional<qint64> bolt =
      article(QStringLiteral("پیچ"), QStringLiteral("1"), QStringLiteral("9,999,999,998"));
  ASSERT_TRUE(tea && bolt) << shownText(m);
  // A total of fifteen nines, and a stock brought to ten nines.
  EXPECT_TRUE(settledInCash(InvoiceKind::Sale, *tea, 1, 999999999999999.0)) << shownText(m);
  EXPECT_TRUE(settledInCash(InvoiceKind::Purchase, *bolt, 1, 1)) << shownText(m);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01 WHERE kind = ?"), {words::invoiceSale()})
                .toDouble(),
            999999999999999.0);
  EXPECT_EQ(stockOf(*bolt), 9999999999.0);
  EXPECT_EQ(stockOf(*tea), 9);
  const QStringList saved = rows();
  EXPECT_EQ(backupAndRestore(), QString());
  EXPECT_EQ(rows(), saved);
}

INSTANTIATE_ENGINES(ColumnBoundsTest);

// ---- the construction and photo studio saves

class EditionBoundsTest : public ColumnBoundsTest {
 protected:
  // A project planted as the project dialog leaves it, with room for units.
  qint64 project() {
    return db().insertReturningKey(planted,
                                   QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh, tozihat, vaheds) "
                                                  "VALUES ('A1', 'برج', ?, '', 5)"),
                                   {kBoundsDay}, QStringLiteral("ProID"));
  }

  // A service receipt of one line of `count` second units of `code` at
  // `price` each, paid in cash, through the receipt save.
  bool photoReceipt(const QString& kind, qint64 code, const QString& name, double ratio, double count, double price,
                    StockPriceRule rule) {
    PhotoReceiptToSave r;
    PhotoReceiptHeader& h = r.receipt.header;
    h.fnum = r.shownNumber = QStringLiteral("1");
    h.tarikhv = kBoundsDay;
    h.shakhs = QStringLiteral("مشتری");
    h.khf = kind;
    h.tarikht = h.tanjam = QStringLiteral("____/__/__");
    h.saatt = h.sanjam = QStringLiteral("  :  ");
    PhotoReceiptLine l;
    l.kalaid = code;
    l.kala = name;
    l.tedad = count;
    l.vahed = QStringLiteral("بسته");
    l.joz = ratio;
    l.ghymat = price;
    l.bw = QStringLiteral("مات");
    l.andazeh = QStringLiteral("3*4");
    r.receipt.lines << l;
    h.ghymatkol = h.naghd = r.receipt.linesTotal();
    r.priceRule = rule;
    return saveServiceReceipt(ctx(), r, QStringLiteral("قبض")).has_value();
  }
};

// The deal windows' number boxes take 15 digits; the counters of the last
// number of each kind of deal (`unos`) are INTEGERs: a number past what they
// hold is refused naming the kind of deal and the highest number it takes.
TEST_P(EditionBoundsTest, ADealNumberItsCounterCannotHoldIsRefusedAndTheBooksRestore) {
  const qint64 pid = project();
  const QString projectName = QStringLiteral("برج");
  const qint64 unit = db().insertReturningKey(planted,
                                              QStringLiteral("INSERT INTO uvaheds (FID, KID, PID, Vname, Vmo, Vsize, "
                                                             "V_Vahed, VTozihat, Price, kprice) "
                                                             "VALUES (0, 0, ?, 'الف', '', 100, 'متر', '', 0, 0)"),
                                              {pid}, QStringLiteral("VID"));
  constexpr double kNumber = 3'000'000'000;
  DealPayment cash;
  cash.naghd = 1'000;
  struct Case {
    const char* counter;
    std::function<DealSaveResult()> save;
  };
  const Case cases[] = {
      {"czamin",
       [&] {
         LandDeal d;
         d.pid = pid;
         d.kind = words::invoicePurchase();
         d.faknum = static_cast<qint64>(kNumber);
         d.esmcode = QStringLiteral("فروشنده");
         d.tarikh = kBoundsDay;
         d.price = 1'000;
         d.vahed = QStringLiteral("متر");
         d.sizew = 1;
         return settleLandDeal(ctx(), LandDealSave{d, cash, projectName, false}, QStringLiteral("زمین"));
       }},
      {"cmasaleh",
       [&] {
         MaterialsDeal d;
         d.pid = pid;
         d.kind = words::invoicePurchase();
         d.faknum = kNumber;
         d.esm = QStringLiteral("فروشنده");
         d.tarikh = kBoundsDay;
         d.lines = {MaterialsLine{QStringLiteral("سیمان"), 1, 1'000, QStringLiteral("کیسه")}};
         return settleMaterialsDeal(ctx(), MaterialsDealSave{d, cash, projectName, false}, QStringLiteral("مصالح"));
       }},
      {"chazineh",
       [&] {
         ProjectExpense e;
         e.pid = pid;
         e.name = QStringLiteral("دستمزد");
         e.pardar = words::paid();
         e.esm = QStringLiteral("بنا");
         e.tarikh = kBoundsDay;
         e.num = kNumber;
         e.price = 1'000;
         return settleProjectExpense(ctx(), ProjectExpenseSave{e, cash, projectName, false}, QStringLiteral("هزینه"));
       }},
      {"cvahed",
       [&] {
         UnitInvoice i;
         i.pid = pid;
         i.kind = words::invoiceSale();
         i.esm = QStringLiteral("خریدار");
         i.fnum = kNumber;
         i.tarikh = kBoundsDay;
         UnitInvoiceDraft units(true);
         EXPECT_FALSE(units.pick(*readUnit(db(), unit), 10, 0));
         return settleUnitInvoice(ctx(), UnitInvoiceSave{i, units, cash, projectName, false}, QStringLiteral("واحد"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    const QStringList before = rows();
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    EXPECT_EQ(c.save().outcome, DealSaveOutcome::Failed);
    EXPECT_EQ(m.last(), keytext::typedNumberPastLimit(
                            documentCounter(QStringLiteral("unos"), QString::fromLatin1(c.counter)).kindName,
                            QStringLiteral("3,000,000,000"), QStringLiteral("2,147,483,646")));
    expectPersianOnly(m.last());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(backupAndRestore(), QString());
    EXPECT_EQ(rows(), before);
  }
}

// A ratio below 1 raises the price per first unit above the price typed for
// a second unit: the service price list and the goods price a photo
// purchase sets both refuse what their columns cannot hold.
TEST_P(EditionBoundsTest, APricePerFirstUnitBeyondItsColumnIsRefusedOnBothPhotoRoadsAndTheBooksRestore) {
  struct Case {
    const char* name;
    bool service;
    double ratio;
    double price;
    double perFirstUnit;
  };
  const Case cases[] = {
      {"a service at half a unit", true, 0.5, 999'999'999'999'999.0, 1'999'999'999'999'998.0},
      {"a service at a thousandth", true, 0.001, 1e12, 1e15},
      {"goods at half a unit", false, 0.5, 999'999'999'999'999.0, 1'999'999'999'999'998.0},
      {"goods at a thousandth", false, 0.001, 1e12, 1e15},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QStringLiteral("کالای %1").arg(++n);
    const qint64 code = ratioArticle(name, c.service ? words::goodsServices() : QStringLiteral("لوازم"), c.ratio);
    const QStringList before = rows();
    ScriptedMessages m;
    // A service's sale sets its price list; a purchase of goods their buy price.
    EXPECT_FALSE(photoReceipt(c.service ? photowords::photoSale() : photowords::photoPurchase(), code, name, c.ratio,
                              1, c.price, StockPriceRule::Today));
    if (c.service)
      EXPECT_EQ(m.shown(), QStringList{beyondColumnText(QStringLiteral("ANovAn"), QStringLiteral("ghymat"),
                                                        c.perFirstUnit, name)});
    else
      EXPECT_EQ(m.shown(), QStringList{beyondColumnText(QStringLiteral("anbar"), QStringLiteral("ghymat"),
                                                        c.perFirstUnit, name)});
    expectPersianOnly(m.last());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(backupAndRestore(), QString());
    EXPECT_EQ(rows(), before);
  }
}

TEST_P(EditionBoundsTest, APhotoPurchaseOntoAStockBelowZeroAveragesAsTheInvoiceDoesAndTheBooksRestore) {
  const QString name = QStringLiteral("کاغذ");
  const qint64 paper = ratioArticle(name, QStringLiteral("لوازم"), 1, -0.999, 10);
  ScriptedMessages m;
  // Weighed with the stock below zero, the average of one at 10^13 would be
  // (10^13 - 0.999 x 10) / 0.001, about 10^16; a stock below zero weighs
  // nothing, as in the invoice's average.
  EXPECT_TRUE(photoReceipt(photowords::photoPurchase(), paper, name, 1, 1, 1e13, StockPriceRule::Average))
      << shownText(m);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT ghymat FROM anbar WHERE cod = ?"), {paper}).toDouble(), 1e13);
  EXPECT_DOUBLE_EQ(stockOf(paper), 0.001);
  const QStringList saved = rows();
  EXPECT_EQ(backupAndRestore(), QString());
  EXPECT_EQ(rows(), saved);
}

TEST_P(EditionBoundsTest, ABuildingUnitsDescriptionBeyondItsMemoIsRefusedAndTheBooksRestore) {
  BuildingUnit unit;
  unit.pid = project();
  unit.vname = QStringLiteral("واحد ۱");
  unit.vsize = 100;
  unit.vtozihat = QString(kLongestMemo + 1, QChar(0x628));
  const QStringList before = rows();
  ScriptedMessages m;
  EXPECT_FALSE(saveUnit(ctx(), unit, QStringLiteral("واحد")).vid);
  EXPECT_EQ(m.shown(), QStringList{valuetext::textTooLong(
                           columnFieldText(QStringLiteral("uvaheds"), QStringLiteral("VTozihat"), unit.vname),
                           kLongestMemo + 1, kLongestMemo)});
  EXPECT_TRUE(m.last().contains(QStringLiteral("توضیحات واحد ساختمانی"))) << m.last().left(200).toStdString();
  expectPersianOnly(m.last());
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(backupAndRestore(), QString());
  EXPECT_EQ(rows(), before);
  // As long as the column holds, it saves and restores.
  unit.vtozihat.chop(1);
  m.clear();
  EXPECT_TRUE(saveUnit(ctx(), unit, QStringLiteral("واحد")).vid) << shownText(m);
  const QStringList saved = rows();
  EXPECT_EQ(backupAndRestore(), QString());
  EXPECT_EQ(rows(), saved);
}

INSTANTIATE_ENGINES(EditionBoundsTest);

}  // namespace
