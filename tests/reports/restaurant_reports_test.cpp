// The restaurant's reports: kitchen transfers and waste by day or month, the
// daily sales of the restaurant program's database, and the profit lines.

#include <gtest/gtest.h>

#include "books/stored_words.h"
#include "report_books.h"
#include "reports/restaurant_reports.h"
#include "reports/restaurant_texts.h"
#include "restaurant_books.h"
#include "support/test_transactions.h"

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own, which TEST_P and
// INSTANTIATE_ENGINES must both use.
class RestaurantReportsTest : public RestaurantBooksTest {};

TEST_P(RestaurantReportsTest, TransfersByDayOrMonth) {
  // The second argument is joz, the number of first units in one second unit; the returned key
  // becomes the kid of the kitchen rows.
  const qint64 rice = article("rice", 3);
  const qint64 zero = article("no ratio", 0);
  kitchenRow("RTrans", rice, "1403/05/03", 1, 100);
  kitchenRow("RTrans", rice, "1403/05/25", 1, 100);
  kitchenRow("RTrans", zero, "1403/05/25", 2, 5);
  kitchenRow("RTrans", rice, "1403/06/01", 9, 100);  // out of the range
  const RestaurantRange may{"1403/05/01", "1403/05/31"};

  // Grouped by day and article: rice on the 3rd, rice on the 25th and the other article on the
  // 25th give three rows.
  const QList<KitchenSummaryRow> days = kitchenSummary(db(), KitchenBook::Transfers, may, false);
  ASSERT_EQ(days.size(), 3);
  EXPECT_EQ(days[0].tkh, "1403/05/03");
  EXPECT_EQ(days[0].kala, "rice");

  // By month the two rice rows merge, leaving one row per article; within the month "no ratio"
  // comes before "rice", which the indexes below rely on.
  const QList<KitchenSummaryRow> months = kitchenSummary(db(), KitchenBook::Transfers, may, true);
  ASSERT_EQ(months.size(), 2);
  const KitchenSummaryRow& r = months[1];
  EXPECT_EQ(r.kala, "rice");
  EXPECT_EQ(r.tkh, "1403/05");
  EXPECT_EQ(r.tkh.size(), 7);
  EXPECT_DOUBLE_EQ(r.st1, 2);
  // Each row 1/3 rounded to 0.333 before the sum.
  EXPECT_NEAR(r.st2, 0.666, 1e-9);
  // The value is the sum of quantity times price: 1 * 100 + 1 * 100.
  EXPECT_DOUBLE_EQ(r.sk, 200);
  // A ratio of 0 gives no second-unit quantity and fails nothing.
  EXPECT_EQ(months[0].kala, "no ratio");
  EXPECT_DOUBLE_EQ(months[0].st2, 0);
  // Rice gives 200 and the other article 2 * 5 = 10. An empty range sets no limit, so the next
  // check also takes in June's 9 * 100 and reaches 1110.
  EXPECT_DOUBLE_EQ(kitchenTotal(db(), KitchenBook::Transfers, may), 210);
  EXPECT_DOUBLE_EQ(kitchenTotal(db(), KitchenBook::Transfers, {}), 1110);
  EXPECT_EQ(kitchenSummary(db(), KitchenBook::Transfers, {}, true).size(), 3);
}

TEST_P(RestaurantReportsTest, AReturnLargerThanWhatWasSentIsNegative) {
  const qint64 rice = article("rice", 1);
  // Sent before the range, so it must not offset the later return: inside the range there is only
  // 2 - 5 = -3, worth -300.
  kitchenRow("RTrans", rice, "1403/04/30", 10, 100);
  kitchenRow("RTrans", rice, "1403/05/02", 2, 100);
  kitchenRow("RTrans", rice, "1403/05/03", -5, 100);
  const QList<KitchenSummaryRow> rows = kitchenSummary(db(), KitchenBook::Transfers, {"1403/05/01", "1403/05/31"}, true);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_DOUBLE_EQ(rows[0].st1, -3);
  EXPECT_DOUBLE_EQ(rows[0].sk, -300);
}

TEST_P(RestaurantReportsTest, WasteByMonth) {
  const qint64 flour = article("flour", 10);
  kitchenRow("RZaye", flour, "1403/05/03", 30, 50);
  kitchenRow("RZaye", flour, "1403/05/20", 10, 50);
  const QList<KitchenSummaryRow> rows = kitchenSummary(db(), KitchenBook::Waste, {"1403/05/01", "1403/05/31"}, true);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_DOUBLE_EQ(rows[0].st1, 40);
  // Second units are the quantity divided by joz: 30 / 10 + 10 / 10 = 4.
  EXPECT_DOUBLE_EQ(rows[0].st2, 4);
  EXPECT_DOUBLE_EQ(kitchenTotal(db(), KitchenBook::Waste, {"1403/05/01", "1403/05/31"}), 2000);
}

TEST_P(RestaurantReportsTest, DailySalesComeFromTheRestaurantDatabase) {
  sale(1, "kebab", 2, 400, "1403/05/03");
  sale(1, "kebab", 1, 200, "1403/05/03");
  sale(2, "tea", 3, 30, "1403/05/25");
  // A row with kid -1 is still listed and still counts in the daily sales total, unlike in the
  // profit line tested further down.
  sale(-1, "service", 1, 50, "1403/05/25");
  sale(1, "kebab", 1, 200, "1403/06/01");
  const RestaurantRange may{"1403/05/01", "1403/05/31"};
  const QList<DailySaleRow> days = dailySales(restaurantDatabase(), may, false);
  ASSERT_EQ(days.size(), 3);
  EXPECT_EQ(days[0].esm, "kebab");
  EXPECT_DOUBLE_EQ(days[0].sumtedad, 3);
  // The stored amounts are added as they stand, 400 + 200, and not multiplied by the quantity
  // again.
  EXPECT_DOUBLE_EQ(days[0].summablagh, 600);
  EXPECT_EQ(dailySales(restaurantDatabase(), may, true).size(), 3);
  EXPECT_EQ(dailySales(restaurantDatabase(), {}, true).size(), 4);
  // 600 + 30 + 50 within the range; without limits the kebab sale of 1403/06/01 adds 200.
  EXPECT_DOUBLE_EQ(dailySalesTotal(restaurantDatabase(), may), 680);
  EXPECT_DOUBLE_EQ(dailySalesTotal(restaurantDatabase(), {}), 880);
  // A period without sales gives an empty list and a total of 0, not an error.
  EXPECT_TRUE(dailySales(restaurantDatabase(), {"1402/01/01", "1402/01/31"}, false).isEmpty());
  EXPECT_DOUBLE_EQ(dailySalesTotal(restaurantDatabase(), {"1402/01/01", "1402/01/31"}), 0);
}

TEST_P(RestaurantReportsTest, ProfitLines) {
  // Read by the sales line only when no range is given: 2 * 1000 + 1 * 500 = 2500. With a range
  // the line sums VTransKala instead, leaving out kid -1, hence 700 and not 790.
  restaurant().exec(planted, "INSERT INTO rfakitM (tedad, ghymat) VALUES (2, 1000), (1, 500)");
  sale(1, "kebab", 1, 700, "1403/05/03");
  sale(-1, "not a sale", 1, 90, "1403/05/03");
  sale(1, "kebab", 1, 300, "1403/06/03");
  // The sign decides the side: the negative amount counts as an income of 500, the positive ones
  // as expenses of 120 and 80.
  restaurant().exec(planted, "INSERT INTO RHazinehDaramad (MABLAGH, tarikh) VALUES (-500, '1403/05/04'), (120, '1403/05/04'), "
                    "(80, '1403/06/04')");
  // Profit is quantity times price less cost: 2 * (150 - 100) = 100 here, 1 * (0 - 40) = -40 for
  // the next row and 1 * (300 - 100) = 200 for the last.
  reportbooks::addRow(db(), {words::invoiceSale(), "x", "g", 2, 100, 150, "1403/05/05-10:00:00"});
  reportbooks::addRow(db(), {words::invoicePurchase(), "y", "g", 1, 40, 0, "1403/05/06-10:00:00"});
  reportbooks::addRow(db(), {words::invoiceSale(), "x", "g", 1, 100, 300, "1403/06/05-10:00:00"});
  // Late on the range's last day and still inside it, although as plain text this stamp sorts
  // after "1403/05/31". The next row, at the first moment of the following month, must stay out.
  reportbooks::addExpense(db(), "rent", words::pardarExpense(), 1000, "1403/05/31-23:00:00");
  reportbooks::addExpense(db(), "rent", words::pardarExpense(), 7, "1403/06/01-00:00:00");
  reportbooks::addExpense(db(), "tip", words::pardarIncome(), 60, "1403/05/01-00:00:00");
  const qint64 rice = article("rice", 1);
  kitchenRow("RTrans", rice, "1403/05/02", 3, 100);
  // A return lowers the kitchen's cost: (3 - 1) * 100 = 200.
  kitchenRow("RTrans", rice, "1403/05/03", -1, 100);
  kitchenRow("RZaye", rice, "1403/05/04", 1, 100);
  kitchenRow("RZaye", rice, "1403/06/04", 1, 100);

  // The expected amount of one line, without a range and for the range may.
  struct Case {
    ProfitLine line;
    double all;
    double may;
  };
  // Every invoice row counts in the shop's profit, whatever its kind: the
  // purchase row gives -40.
  const std::vector<Case> cases = {
      {ProfitLine::DailySales, 2500, 700},
      {ProfitLine::ShopProfit, 100 - 40 + 200, 100 - 40},
      {ProfitLine::Expenses, 200 + 1007, 120 + 1000},
      {ProfitLine::Incomes, 500 + 60, 500 + 60},
      {ProfitLine::Kitchen, 200, 200},
      {ProfitLine::Waste, 200, 100},
  };
  const RestaurantRange may{"1403/05/01", "1403/05/31"};
  double incomes = 0;
  double costs = 0;
  // Besides checking each line, the loop sorts the expected amounts into incomes and costs by
  // isIncomeLine, so a line put on the wrong side changes the difference checked after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(profitLineLabel(c.line).toStdString());
    EXPECT_DOUBLE_EQ(profitLineAmount(db(), c.line, {}), c.all);
    EXPECT_DOUBLE_EQ(profitLineAmount(db(), c.line, may), c.may);
    (isIncomeLine(c.line) ? incomes : costs) += c.may;
  }
  EXPECT_DOUBLE_EQ(incomes - costs, 700 + 60 + 560 - 1120 - 200 - 100);
  // The title is compared exactly, including the two spaces before the end date.
  EXPECT_EQ(profitTitle(may), "گزارش سود رستوران از 1403/05/01 تا  1403/05/31");
  EXPECT_EQ(profitTitle({}), "گزارش سود رستوران");

  // Unreachable: the restaurant's lines raise the system's message; the shop's are read.
  reachable_ = false;
  // The fixture's provider now returns a null database. FAIL ends the test if the call returns
  // normally instead of throwing.
  try {
    profitLineAmount(db(), ProfitLine::DailySales, may);
    FAIL();
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), resttext::noRestaurantDatabase());
  }
  // Kitchen rows are in the main database, so this line keeps its amount while the restaurant's
  // database is out of reach.
  EXPECT_DOUBLE_EQ(profitLineAmount(db(), ProfitLine::Kitchen, may), 200);
}

INSTANTIATE_ENGINES(RestaurantReportsTest);

}  // namespace
