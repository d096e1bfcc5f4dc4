// The studio performance report: its eight lines over a range or every date,
// the totals and the profit, over receipts saved as their windows save them.

#include <gtest/gtest.h>

#include "photo/personnel_receipt_save.h"
#include "photo/photo_report_texts.h"
#include "photo/service_receipt_save.h"
#include "photo/studio_report.h"
#include "receipt_lines_fixture.h"
#include "support/scripted_messages.h"

namespace {

class StudioReportTest : public PhotoReportTest {
 protected:
  static QStringList titles(const QList<StudioReportLine>& lines) {
    QStringList out;
    for (const StudioReportLine& l : lines) out << l.title;
    return out;
  }
  static QList<std::optional<double>> amounts(const QList<StudioReportLine>& lines) {
    QList<std::optional<double>> out;
    for (const StudioReportLine& l : lines) out << l.amount;
    return out;
  }
  // A receipt of the kind saved as its window saves it (in cash), entered on
  // `date`.
  void saveReportReceipt(PhotoFamily family, const QString& kind, const QString& date,
                         const QList<PhotoReceiptLine>& lines) {
    PhotoReceiptToSave r = newReceipt(kind);
    r.receipt.header.tarikhv = date;
    r.receipt.lines = lines;
    total(r);
    r.receipt.header.naghd = r.receipt.header.ghymatkol;
    ScriptedMessages msgs;
    const bool saved = family == PhotoFamily::Personnel ? savePersonnelReceipt(ctx(), r, QStringLiteral("قبض")).has_value()
                                                        : saveServiceReceipt(ctx(), r, QStringLiteral("قبض")).has_value();
    EXPECT_TRUE(saved) << msgs.last().toStdString();
  }
  const StudioReportRange may{QStringLiteral("1403/02/01"), QStringLiteral("1403/02/31")};
};

}  // namespace

TEST_P(StudioReportTest, EightLinesTotalsAndProfitOverARange) {
  using namespace words;
  using namespace photowords;
  const qint64 personnel = kPersonnelServiceCode;
  ASSERT_EQ(text(QStringLiteral("SELECT gooroh FROM anbar WHERE cod = 1")), words::goodsServices());
  // A personnel purchase at buy 500, count 2, costs 1,000.
  saveReportReceipt(PhotoFamily::Service, photoPurchase(), QStringLiteral("1403/02/05"), {line(personnel, 2, 500, 0)});
  // A service bought for 50,000 and returned costs nothing.
  saveReportReceipt(PhotoFamily::Service, photoPurchase(), QStringLiteral("1403/02/06"), {line(service, 1, 50000, 0)});
  saveReportReceipt(PhotoFamily::Service, photoPurchaseReturn(), QStringLiteral("1403/02/06"),
                    {line(service, 1, 50000, 0)});
  // Sales: personnel prints (their own receipt), a service, two frames of
  // 120,000 that cost 90,000; one frame comes back on the last day.
  saveReportReceipt(PhotoFamily::Personnel, photoSale(), QStringLiteral("1403/02/07"), {line(personnel, 3, 1000, 0)});
  saveReportReceipt(PhotoFamily::Service, photoSale(), QStringLiteral("1403/02/07"),
                    {line(service, 1, 400, 100), line(goods, 2, 120000, 90000, 9)});
  saveReportReceipt(PhotoFamily::Service, photoSaleReturn(), QStringLiteral("1403/02/31"),
                    {line(goods, 1, 120000, 90000, 9)});
  // Outside the range.
  saveReportReceipt(PhotoFamily::Personnel, photoSale(), QStringLiteral("1403/03/01"), {line(personnel, 9, 1000, 0)});
  addConsumable(QStringLiteral("1403/02/10"), gift, 2, 20);
  addConsumable(QStringLiteral("1403/02/11"), gift, -1, 20);
  addConsumable(QStringLiteral("1403/01/31"), gift, 5, 20);
  // Expenses: one on the last day's last second counts, the next day's not.
  addExpenseOrIncome(pardarExpense(), QStringLiteral("1403/02/31-23:59:59"), 700);
  addExpenseOrIncome(pardarExpense(), QStringLiteral("1403/03/01-00:00:00"), 5000);
  addExpenseOrIncome(pardarExpense(), QStringLiteral("1403/02/01-00:00:00"), 50);
  addExpenseOrIncome(pardarIncome(), QStringLiteral("1403/02/15-10:00:00"), 250);

  const StudioReport r = readStudioReport(db(), may);
  using namespace photoreporttext;
  EXPECT_EQ(r.title, QStringLiteral("عملکرد استودیو از 1403/02/01 تا 1403/02/31"));
  EXPECT_EQ(titles(r.costs), (QStringList{personnelPurchase(), otherServicesPurchase(), consumablesAndGifts(), expenses()}));
  EXPECT_EQ(titles(r.sales), (QStringList{personnelSale(), otherServicesSale(), goodsSaleProfit(), otherIncome()}));
  // Returns count against their kind: the returned service takes back its
  // whole cost, the returned frame its margin of 30,000 from the sale's 60,000.
  EXPECT_EQ(amounts(r.costs), (QList<std::optional<double>>{1000, 0, 40 - 20, 750}));
  EXPECT_EQ(amounts(r.sales), (QList<std::optional<double>>{3000, 300, 60000 - 30000, 250}));
  EXPECT_EQ(r.costsTotal(), 1000 + 0 + 20 + 750);
  EXPECT_EQ(r.salesTotal(), 3000 + 300 + 30000 + 250);
  EXPECT_EQ(r.profit(), 33550 - 1770);
  EXPECT_EQ(studioTotalText(r.costsTotal()), QStringLiteral("   1,770"));

  // No range: every date, from "0000/00/00" to "9999/99/99".
  const StudioReportRange ends = studioReportEnds(std::nullopt);
  EXPECT_EQ(ends.from, QStringLiteral("0000/00/00"));
  EXPECT_EQ(ends.to, QStringLiteral("9999/99/99"));
  const StudioReport everything = readStudioReport(db(), std::nullopt);
  EXPECT_EQ(everything.title, studioAllTitle());
  EXPECT_EQ(everything.sales.at(0).amount, 3000 + 9000);
  EXPECT_EQ(everything.costs.at(2).amount, 40 - 20 + 100);
  EXPECT_EQ(everything.costs.at(3).amount, 750 + 5000);
}

// The two cases of a shop's month on their own: a sale of two frames at
// 120,000 (cost 90,000) with one returned, and a service bought for 50,000
// and returned. The goods' profit is one frame's margin, the service costs
// nothing, and the profit is what is left of the sale.
TEST_P(StudioReportTest, AReturnTakesBackWhatItsSaleOrPurchaseCounted) {
  using namespace photowords;
  saveReportReceipt(PhotoFamily::Service, photoSale(), QStringLiteral("1403/02/07"), {line(goods, 2, 120000, 90000, 9)});
  saveReportReceipt(PhotoFamily::Service, photoSaleReturn(), QStringLiteral("1403/02/08"),
                    {line(goods, 1, 120000, 90000, 9)});
  StudioReport r = readStudioReport(db(), may);
  EXPECT_EQ(r.sales.at(2).amount, 30000);
  EXPECT_EQ(r.profit(), 30000);
  saveReportReceipt(PhotoFamily::Service, photoPurchase(), QStringLiteral("1403/02/09"), {line(service, 1, 50000, 0)});
  saveReportReceipt(PhotoFamily::Service, photoPurchaseReturn(), QStringLiteral("1403/02/10"),
                    {line(service, 1, 50000, 0)});
  r = readStudioReport(db(), may);
  EXPECT_EQ(r.costs.at(1).amount, 0);
  EXPECT_EQ(r.sales.at(2).amount, 30000);
  EXPECT_EQ(r.costsTotal(), 0);
  EXPECT_EQ(r.profit(), 30000);
}

TEST_P(StudioReportTest, AnEmptyRangeShowsTheEightLinesWithoutAmounts) {
  addReportReceipt(photowords::photoSale(), QStringLiteral("1403/02/07"), {{service, 1, 100, 400}});
  const StudioReport r = readStudioReport(db(), StudioReportRange{QStringLiteral("1402/01/01"), QStringLiteral("1402/01/31")});
  ASSERT_EQ(r.costs.size(), 4);
  ASSERT_EQ(r.sales.size(), 4);
  for (const StudioReportLine& l : r.costs + r.sales) {
    EXPECT_FALSE(l.amount.has_value()) << l.title.toStdString();
    EXPECT_EQ(l.amountText(), QString());
  }
  EXPECT_EQ(r.costsTotal(), 0);
  EXPECT_EQ(r.salesTotal(), 0);
  EXPECT_EQ(r.profit(), 0);
  EXPECT_EQ(studioTotalText(r.profit()), QStringLiteral("   0"));
}

INSTANTIATE_ENGINES(StudioReportTest);
