// The studio performance report: its eight lines over a range or every date,
// the totals and the profit.

#include <gtest/gtest.h>

#include "photo/photo_report_texts.h"
#include "photo/studio_report.h"
#include "receipt_lines_fixture.h"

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
  const StudioReportRange may{QStringLiteral("1403/02/01"), QStringLiteral("1403/02/31")};
};

}  // namespace

TEST_P(StudioReportTest, EightLinesTotalsAndProfitOverARange) {
  using namespace words;
  const qint64 personnel = 1;
  ASSERT_EQ(text(QStringLiteral("SELECT gooroh FROM anbar WHERE cod = 1")), words::goodsServices());
  // A personnel purchase at buy 500, sell 0, count 2 costs 1,000.
  addReportReceipt(photoPurchase(), QStringLiteral("1403/02/05"), {{personnel, 2, 500, 0}});
  // A purchase return of another service takes its cost back.
  addReportReceipt(photoPurchaseReturn(), QStringLiteral("1403/02/06"), {{service, 1, 300, 100}});
  // Sales: personnel prints, a service, goods; a sales return of goods.
  addReportReceipt(photoSale(), QStringLiteral("1403/02/07"),
                   {{personnel, 3, 0, 1000}, {service, 1, 100, 400}, {goods, 2, 90, 120}});
  addReportReceipt(photoSaleReturn(), QStringLiteral("1403/02/31"), {{goods, 1, 90, 120}});
  // Outside the range.
  addReportReceipt(photoSale(), QStringLiteral("1403/03/01"), {{personnel, 9, 0, 1000}});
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
  // Returns count against their kind: the returned goods take back their
  // margin of 30 from the sale's 60, the returned service its cost of 200.
  EXPECT_EQ(amounts(r.costs), (QList<std::optional<double>>{1000, -200, 40 - 20, 750}));
  EXPECT_EQ(amounts(r.sales), (QList<std::optional<double>>{3000, 300, 60 - 30, 250}));
  EXPECT_EQ(r.costsTotal(), 1000 - 200 + 20 + 750);
  EXPECT_EQ(r.salesTotal(), 3000 + 300 + 30 + 250);
  EXPECT_EQ(r.profit(), r.salesTotal() - r.costsTotal());
  EXPECT_EQ(studioTotalText(r.costsTotal()), QStringLiteral("   1,570"));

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

TEST_P(StudioReportTest, AnEmptyRangeShowsTheEightLinesWithoutAmounts) {
  addReportReceipt(words::photoSale(), QStringLiteral("1403/02/07"), {{service, 1, 100, 400}});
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
