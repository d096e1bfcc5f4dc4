// The receipt lines report: its search over the receipt lines, its counts,
// profit and VAT sums, the tint of a line at a loss and the print's footer.

#include <gtest/gtest.h>

#include <QMap>

#include "foundation/text/values.h"
#include "photo/photo_report_texts.h"
#include "photo/receipt_lines.h"
#include "receipt_lines_fixture.h"

namespace {

// Plants six receipts with seven lines before each test and keeps the line keys under short names,
// so that expectations can say "sale1" instead of a generated number. Changing a planted amount or
// date shifts the expected sums and selections of several tests.
class ReceiptLinesTest : public PhotoReportTest {
 protected:
  // The base SetUp has to run first, because the receipts below are inserted through what it
  // prepares.
  void SetUp() override {
    PhotoReportTest::SetUp();
    using namespace photowords;
    // Later than the other entry dates, so sale3 comes last in entry order although its receipt is
    // planted third.
    const QString june = QStringLiteral("1403/03/01");
    // Three sales and a sales return of the frame, one each; the first sale
    // also has two prints of a service.
    auto k = addReportReceipt(photoSale(), QStringLiteral("1403/02/10"),
                              {{goods, 1, 100, 150, QStringLiteral("مات"), QStringLiteral("13*18"), 10},
                               {service, 2, 0, 500, QStringLiteral("براق"), QStringLiteral("9*12"), 0}},
                              QStringLiteral("1403/02/15"), QStringLiteral("1403/02/20"));
    // The keys come back in the order of the lines given, so k[0] is the frame and k[1] the two
    // prints of the same receipt.
    key["sale1"] = k[0];
    key["print"] = k[1];
    key["sale2"] = addReportReceipt(photoSale(), QStringLiteral("1403/02/11"), {{goods, 1, 100, 150, {}, {}, 20}},
                                    QStringLiteral("1403/02/16"))[0];
    key["sale3"] = addReportReceipt(photoSale(), june, {{goods, 1, 100, 150, {}, {}, 30}})[0];
    // The empty action date keeps this receipt out of the action date case, while its delivery
    // date puts it after sale1 in the delivery case.
    key["return"] = addReportReceipt(photoSaleReturn(), QStringLiteral("1403/02/12"),
                                     {{goods, 1, 100, 150, {}, {}, 5}}, {}, QStringLiteral("1403/02/21"))[0];
    // A purchase of 3 packs of 2 at a sell price of 0: a loss of 300.
    key["buy"] = addReportReceipt(photoPurchase(), QStringLiteral("1403/02/13"), {{gift, 3, 100, 0, {}, {}, 7, 2}})[0];
    key["buyReturn"] = addReportReceipt(photoPurchaseReturn(), QStringLiteral("1403/02/14"),
                                        {{gift, 1, 100, 120, {}, {}, 3}})[0];
  }

  // Reads the keys in row order, so comparing the result checks the sorting as well as the
  // selection.
  QList<qint64> keysOf(const ReceiptLineModel& m) {
    QList<qint64> keys;
    for (int i = 0; i < m.rowCount(); ++i) keys << m.lineKey(i);
    return keys;
  }
  // A misspelt name yields key 0 from QMap::value, which shows up as a failed comparison and not
  // as an error of its own.
  QList<qint64> keys(const std::vector<const char*>& names) {
    QList<qint64> out;
    for (const char* n : names) out << key.value(QLatin1String(n));
    return out;
  }
  static ReceiptLineChoices all() { return ReceiptLineChoices{}; }

  QMap<QString, qint64> key;
};

}  // namespace

TEST_P(ReceiptLinesTest, SearchFiltersByDatesArticleTypeSizeGroupAndKinds) {
  // The range runs from 93 days before the given day to 62 days after it: 1403/02/10 is day 41 of
  // its year, so the start falls on day 313 of the 365-day year 1402, which is 11/07, and the end
  // on day 103, which is 04/10.
  EXPECT_EQ(defaultReceiptLineChoices(QStringLiteral("1403/02/10")).enter,
            (ReceiptLineDates{true, QStringLiteral("1402/11/07"), QStringLiteral("1403/04/10")}));

  const QString frame = QStringLiteral("قاب عکس");
  struct Case {
    const char* what;
    std::function<void(ReceiptLineChoices&)> choose;
    // Held by value: an initializer list member would point into an array
    // that is gone once the table is built.
    std::vector<const char*> lines;
  };
  const std::vector<Case> cases = {
      {"everything, by entry date", [](ReceiptLineChoices&) {},
       {"sale1", "print", "sale2", "return", "buy", "buyReturn", "sale3"}},
      {"entry dates, both ends included",
       [](ReceiptLineChoices& c) { c.enter = {true, QStringLiteral("1403/02/11"), QStringLiteral("1403/02/13")}; },
       {"sale2", "return", "buy"}},
      {"action dates, in action order",
       [](ReceiptLineChoices& c) {
         // Both ends are hit: sale1 and its prints were acted on on the 15th, sale2 on the 16th. A
         // receipt's dates apply to each of its lines, so "print" comes along with "sale1".
         c.action = {true, QStringLiteral("1403/02/15"), QStringLiteral("1403/02/16")};
         c.sortIndex = 1;
       },
       {"sale1", "print", "sale2"}},
      {"delivery dates, in delivery order",
       [](ReceiptLineChoices& c) {
         c.deliver = {true, QStringLiteral("1403/02/01"), QStringLiteral("1403/02/30")};
         c.sortIndex = 2;
       },
       {"sale1", "print", "return"}},
      {"article", [&](ReceiptLineChoices& c) { c.articleOn = true; c.article = frame; },
       {"sale1", "sale2", "return", "sale3"}},
      {"type", [](ReceiptLineChoices& c) { c.typeOn = true; c.type = QStringLiteral("براق"); }, {"print"}},
      {"size", [](ReceiptLineChoices& c) { c.sizeOn = true; c.size = QStringLiteral("13*18"); }, {"sale1"}},
      {"group", [](ReceiptLineChoices& c) { c.groupOn = true; c.group = words::goodsServices(); }, {"print"}},
      {"sales and their returns",
       [](ReceiptLineChoices& c) { c.buy = c.buyReturn = false; },
       {"sale1", "print", "sale2", "return", "sale3"}},
      {"purchase returns only", [](ReceiptLineChoices& c) { c.buy = c.sell = c.sellReturn = false; }, {"buyReturn"}},
      {"sales with a type and an entry range",
       [](ReceiptLineChoices& c) {
         // This assignment replaces the whole set of choices, so it has to come before the kinds
         // are cleared and the type is set.
         c = defaultReceiptLineChoices(QStringLiteral("1403/02/10"));
         c.buy = c.buyReturn = c.sellReturn = false;
         c.typeOn = true;
         c.type = QStringLiteral("مات");
       },
       {"sale1"}},
      {"nothing in the range",
       [](ReceiptLineChoices& c) { c.enter = {true, QStringLiteral("1402/01/01"), QStringLiteral("1402/12/29")}; }, {}},
  };
  // One model serves all the cases, so each fill must replace the rows of the one before; rows
  // left over would fail the next comparison.
  ReceiptLineModel model;
  for (const Case& t : cases) {
    ReceiptLineChoices c = all();
    t.choose(c);
    fillReceiptLines(db(), model, c);
    EXPECT_EQ(keysOf(model), keys(t.lines)) << t.what;
  }
  // The kinds add no condition when all four are ticked, and every value is bound.
  const ReceiptLineQuery q = buildReceiptLineQuery(all());
  // The whole SQL text is searched, so spelling the column KHF anywhere in it, even in the select
  // list, fails this check.
  EXPECT_FALSE(q.sql.contains(QStringLiteral("KHF"))) << q.sql.toStdString();
  ReceiptLineChoices two = all();
  two.buy = two.buyReturn = false;
  two.articleOn = true;
  // Pasted into the statement, this text would close the string and make the condition true for
  // every line. Bound as a value it is just an article name that matches nothing, hence the 0 rows
  // below.
  two.article = QStringLiteral("x' OR 1=1 --");
  const ReceiptLineQuery bound = buildReceiptLineQuery(two);
  EXPECT_FALSE(bound.sql.contains(QStringLiteral("OR 1=1")));
  // The order of the values matters as much as their content, since each one belongs to the
  // placeholder at its position: the article first, then the sale and the sales return.
  EXPECT_EQ(bound.values, (QVariantList{two.article, photowords::photoSale(), photowords::photoSaleReturn()}));
  fillReceiptLines(db(), model, two);
  EXPECT_EQ(model.rowCount(), 0);
}

TEST_P(ReceiptLinesTest, RefusalsOfTheSearch) {
  struct Case {
    std::function<void(ReceiptLineChoices&)> choose;
    QString refusal;
  };
  using namespace photoreporttext;
  // An empty refusal means that the search may run. A ticked filter without text is refused, and a
  // single blank counts as no text; a ticked group passes with the value it starts with.
  const std::vector<Case> cases = {
      {[](ReceiptLineChoices&) {}, QString()},
      {[](ReceiptLineChoices& c) { c.articleOn = true; c.article = QStringLiteral(" "); }, noArticle()},
      {[](ReceiptLineChoices& c) { c.typeOn = true; }, noType()},
      {[](ReceiptLineChoices& c) { c.sizeOn = true; }, noSize()},
      {[](ReceiptLineChoices& c) { c.buy = c.sell = c.buyReturn = c.sellReturn = false; }, noKind()},
      {[](ReceiptLineChoices& c) { c.groupOn = true; }, QString()},
  };
  for (const Case& t : cases) {
    ReceiptLineChoices c;
    t.choose(c);
    EXPECT_EQ(receiptLineRefusal(c), t.refusal);
  }
}

TEST_P(ReceiptLinesTest, CountsProfitLossTintAndVatSums) {
  ReceiptLineModel model;
  // Three sales and a sales return of one article.
  ReceiptLineChoices frame;
  frame.articleOn = true;
  frame.article = QStringLiteral("قاب عکس");
  frame.buy = frame.buyReturn = false;
  fillReceiptLines(db(), model, frame);
  EXPECT_EQ(model.totals().out, 3);
  EXPECT_EQ(model.totals().in, 1);
  // The net is in minus out, so more sold than returned gives a negative number: 1 - 3 = -2.
  EXPECT_EQ(model.totals().net(), -2);
  // The return adds its 150 - 100 = 50 like a sale does and is not subtracted, which makes four
  // times 50.
  EXPECT_EQ(model.totals().profit, 4 * 50);
  EXPECT_EQ(receiptLinePrintFooter(model.totals()),
            QStringLiteral("خروجی: 3 ورودی: 1 تعداد کل: -2\r\nمجموع سود: 200"));

  // Every line: counts are items x units per item, the profit the plain sum
  // of every line's; the purchase at sell price 0 is at a loss and tinted.
  fillReceiptLines(db(), model, ReceiptLineChoices{});
  EXPECT_EQ(model.totals().out, 3 + 2 + 1);  // sales and the purchase return
  EXPECT_EQ(model.totals().in, 1 + 3 * 2);  // the sales return and the purchase
  // The prints give 2 x (500 - 0) = 1000 and the purchase return 120 - 100 = 20. The purchase
  // gives 3 x (0 - 100) = -300: profit goes by items and leaves out the 2 units per item, which
  // the counts above do multiply in. Together that is 920.
  EXPECT_EQ(model.totals().profit, 4 * 50 + 1000 - 300 + 20);
  const int buy = model.rowOfKey(key["buy"]);
  // Stops the test here if the purchase is not found, since the row is used as an index below.
  ASSERT_GE(buy, 0);
  EXPECT_EQ(model.line(buy).sood, -300);
  // The tint belongs to the profit cell alone; the buy price in the same row keeps no background,
  // and neither does the profit cell of a line that earns.
  EXPECT_EQ(model.data(model.index(buy, kRlColProfit), Qt::BackgroundRole).value<QColor>(), lossColour());
  EXPECT_FALSE(model.data(model.index(buy, kRlColBuy), Qt::BackgroundRole).isValid());
  const int sale = model.rowOfKey(key["sale1"]);
  EXPECT_FALSE(model.data(model.index(sale, kRlColProfit), Qt::BackgroundRole).isValid());
  EXPECT_EQ(model.data(model.index(sale, kRlColArticle)).toString(), QStringLiteral("قاب عکس"));
  EXPECT_EQ(model.data(model.index(sale, kRlColRow)).toString(), QString::number(sale + 1));

  // VAT by kind over every line, and over the selected ones.
  QList<int> every;
  for (int i = 0; i < model.rowCount(); ++i) every << i;
  // Each sum adds the planted VAT amounts of one kind. The prints carry 0, so the sales come to 10
  // + 20 + 30 = 60.
  const ReceiptLineVatSums sums = model.vatSumsOf(every);
  EXPECT_EQ(sums.sale, 10 + 20 + 30);
  EXPECT_EQ(sums.saleReturn, 5);
  EXPECT_EQ(sums.purchase, 7);
  EXPECT_EQ(sums.purchaseReturn, 3);
  // Takes row numbers, not keys. Kinds without a picked row stay 0 and are still printed in the
  // text below.
  const ReceiptLineVatSums picked = model.vatSumsOf({sale, buy});
  EXPECT_EQ(picked.sale, 10);
  EXPECT_EQ(picked.purchase, 7);
  EXPECT_EQ(picked.saleReturn + picked.purchaseReturn, 0);
  EXPECT_EQ(receiptLineVatText(picked),
            QStringLiteral("ارزش افزوده فروش: 10\r\nارزش افزوده برگشت فروش: 0\r\n--------------------\r\n"
                           "ارزش افزوده خرید: 7\r\nارزش افزوده برگشت خرید: 0"));
  EXPECT_EQ(model.profitOf({sale, buy}), 50 - 300);

  // An empty result: every count and the profit 0.
  ReceiptLineChoices none;
  // The range lies before all the planted receipts. The model still holds the seven lines of the
  // last full fill, so this also checks that the totals start again from 0.
  none.enter = {true, QStringLiteral("1400/01/01"), QStringLiteral("1400/01/02")};
  fillReceiptLines(db(), model, none);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(receiptLinePrintFooter(model.totals()),
            QStringLiteral("خروجی: 0 ورودی: 0 تعداد کل: 0\r\nمجموع سود: 0"));
}

INSTANTIATE_ENGINES(ReceiptLinesTest);
