// The goods list: the select of the filter choices, the stored choices, the
// model's values, totals and colours, and the search box; the search picker's
// in-memory filter.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/digits.h"
#include "goods/goods_list.h"
#include "goods/goods_search.h"
#include "goods/goods_texts.h"
#include "goods_fixture.h"
#include "support/test_transactions.h"

namespace {

// Plants goods in the test database, runs them through the list and the search picker, and
// compares rows, texts, totals and colours with values worked out by hand. For the list, the
// filter choices go into a query, the query fills a model, and the model is told whether there are
// several warehouses, since that changes its values. The picker works differently: its set is
// loaded once by open, and setSearchText then narrows the rows it holds. Goods have to be planted
// or changed before the fill or the open that should see them.
class GoodsListTest : public GoodsTest {
 protected:
  // Returns the names in the model's own order, so a comparison with the result checks the sorting
  // as well as the selection.
  QStringList names(const GoodsFilterChoices& c) {
    GoodsListModel m;
    m.fill(db(), buildGoodsQuery(db(), c), hasSeveralWarehouses(db()));
    QStringList out;
    for (const GoodsRow& r : m.rows()) out << r.kala;
    return out;
  }
};

// One filter case. The function changes a default set of choices, and the expected names stand in
// display order.
struct FilterCase {
  const char* name;
  std::function<void(GoodsFilterChoices&)> set;
  QStringList expected;
};

TEST_P(GoodsListTest, FilterChoicesSelectAndSortTheRows) {
  // The stocks and reorder points are chosen to split the rows: 5 against 10 and 0 against 0 are
  // due for reorder, 20 against 3 is not. The last name holds a quote and both LIKE wildcards.
  addGoods("fridge big", "2", 5, 1000, 1500, "g", 10);
  addGoods("fridge small", "1", -1, 500, 700, "h", 0);
  addGoods("oven", "1", 20, 2000, 2500, "g", 3);
  addGoods("a'%_b", "3", 0, 100, 120, "g", 0);
  const std::vector<FilterCase> cases = {
      {"nothing chosen: by warehouse", [](GoodsFilterChoices&) {}, {"fridge small", "oven", "fridge big", "a'%_b"}},
      {"by reorder point, descending", [](GoodsFilterChoices& c) { c.sortField = 2; c.sortDirection = 1; },
       {"fridge big", "oven", "a'%_b", "fridge small"}},  // ties by code, the same way
      {"reorder and group", [](GoodsFilterChoices& c) { c.reorder = true; c.groupOn = true; c.group = "g"; c.sortField = 5; },
       {"a'%_b", "fridge big"}},
      {"available", [](GoodsFilterChoices& c) { c.available = true; c.sortField = 5; }, {"fridge big", "oven"}},
      {"zero or less", [](GoodsFilterChoices& c) { c.zero = true; c.sortField = 3; }, {"fridge small", "a'%_b"}},
      {"warehouse", [](GoodsFilterChoices& c) { c.warehouseOn = true; c.warehouse = "1"; c.sortField = 5; },
       {"fridge small", "oven"}},
      {"name not like", [](GoodsFilterChoices& c) { c.advancedOpen = true; c.textField = 1; c.likeIndex = 1;
         // The like index 1 turns the match round: both fridges match the pattern and drop out.
         c.pattern = "%fridge%"; c.sortField = 5; }, {"a'%_b", "oven"}},
      {"sale price at least, typed with separators", [](GoodsFilterChoices& c) { c.advancedOpen = true;
         // The separator has to be dropped before the comparison. 1,500 becomes 1500, which keeps
         // the big fridge priced at exactly 1500 and the oven at 2500.
         c.numberField = 5; c.operatorIndex = 5; c.compareValue = "1,500"; c.sortField = 5; }, {"fridge big", "oven"}},
      {"warehouse number compared as text", [](GoodsFilterChoices& c) { c.advancedOpen = true;
         // The Persian digit has to become a Latin 3 to equal the stored warehouse text.
         c.numberField = 3; c.operatorIndex = 3; c.compareValue = "۳"; }, {"a'%_b"}},
      {"closed advanced part adds nothing", [](GoodsFilterChoices& c) { c.pattern = "zzz"; c.compareValue = "1";
         // With the advanced part closed, the pattern zzz, which no name holds, must not empty the
         // list. All four rows come back in the order they were added.
         c.sortField = 3; }, {"fridge big", "fridge small", "oven", "a'%_b"}},
      {"quote in the group is only a value", [](GoodsFilterChoices& c) { c.groupOn = true; c.group = "g' OR 1=1 --"; },
       {}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    GoodsFilterChoices choices;
    // Each case starts from fresh default choices, so nothing set by one case reaches the next.
    c.set(choices);
    EXPECT_EQ(names(choices), c.expected);
  }
  GoodsFilterChoices bad;
  bad.advancedOpen = true;
  // A comparison value that is no number is refused while the query is still being built. The
  // quoted group above is different: it is legal text that simply matches no row.
  bad.compareValue = "1;drop";
  EXPECT_THROW(buildGoodsQuery(db(), bad), AppError);
}

TEST_P(GoodsListTest, ValuesTotalsAndColoursFollowTheWarehouses) {
  const qint64 neg = addGoods("neg", "0", -3, 50, 100);
  addGoods("box", "0", 25, 10, 20, "g", 0);
  addGoods("low", "0", 4, 1, 1, "g", 4);
  addGoods("svc", "0", -2, 1, 1, words::goodsServices(), 0);
  // A carton holds 12, so a stock of 25 shows 2 whole cartons and the odd piece is left out.
  db().exec(planted, "UPDATE anbar SET vahed2 = 'کارتن', joz = 12 WHERE kala = 'box'");
  db().exec(planted, "UPDATE anbar SET vahed2 = 'x', joz = 0 WHERE kala = 'low'");

  GoodsFilterChoices c;
  c.sortField = 5;  // by name: box, low, neg, svc
  GoodsListModel one;
  one.fill(db(), buildGoodsQuery(db(), c), hasSeveralWarehouses(db()));
  ASSERT_FALSE(one.severalWarehouses());
  // The checks below address rows by position, so a wrong count stops the test here.
  ASSERT_EQ(one.rowCount(), 4);
  EXPECT_EQ(one.cellText(2, kColSaleValue), "0");  // -3 x 100 shows 0 with one warehouse
  // Only the positive stocks count: 25 x 20 for box and 4 x 1 for low make 504. The negative neg
  // and svc add nothing while there is one warehouse.
  EXPECT_DOUBLE_EQ(one.saleTotal(), 25 * 20 + 4);
  EXPECT_EQ(one.cellText(0, kColUnit2), "کارتن 2");
  EXPECT_EQ(one.cellText(1, kColUnit2), "x");  // a ratio of 0 gives no count
  // The number column counts from 1, so row index 2 shows 3.
  EXPECT_EQ(one.cellText(2, kColNumber), "3");
  EXPECT_EQ(one.colourKind(0), 0);
  EXPECT_EQ(one.colourKind(1), 2);  // stock equal to its reorder point
  EXPECT_EQ(one.colourKind(2), 3);
  EXPECT_EQ(one.colourKind(3), 1);  // a service, even with negative stock

  // Moving one article to warehouse 9 is enough to make the warehouses several, and that alone
  // switches how negative stock is valued.
  db().exec(planted, "UPDATE anbar SET anbarnum = '9' WHERE cod = ?", {neg});
  GoodsListModel two;
  two.fill(db(), buildGoodsQuery(db(), c), hasSeveralWarehouses(db()));
  ASSERT_TRUE(two.severalWarehouses());
  EXPECT_EQ(two.cellText(2, kColSaleValue), "-300");
  // Now the negative values count too: 504 - 300 - 2 = 202.
  EXPECT_DOUBLE_EQ(two.saleTotal(), 25 * 20 + 4 - 300 - 2);
}

TEST_P(GoodsListTest, SearchBoxFindsByNameCodeOrNameAndWarehouse) {
  addGoods("tea", "", 1, 1);
  addGoods("tea", "Main", 1, 1);
  const qint64 cup = addGoods("cup", "Main", 1, 1);
  GoodsListModel m;
  GoodsFilterChoices c;
  // This order follows the codes, which gives the fixed positions used below: tea without a
  // warehouse 0, tea in Main 1, cup 2.
  c.sortField = 3;
  m.fill(db(), buildGoodsQuery(db(), c), hasSeveralWarehouses(db()));
  ASSERT_TRUE(m.severalWarehouses());
  // The warehouse is matched without regard to letter case: main finds Main.
  EXPECT_EQ(findGoodsRow(m, "tea" + gtext::warehouseTag() + "main"), 1);
  EXPECT_EQ(findGoodsRow(m, "tea"), 0);  // only the one without a warehouse
  EXPECT_EQ(findGoodsRow(m, QString::number(cup)), 2);
  // A bare name does not find an article that has a warehouse, although the cup is the only one of
  // its name. Its code, above, does find it.
  EXPECT_EQ(findGoodsRow(m, "cup"), -1);
  EXPECT_EQ(findGoodsRow(m, "tea" + gtext::warehouseTag() + " main"), 1);
  // The name and the warehouse kept apart by a blank.
  EXPECT_EQ(goodsSearchEntry(m.row(2), true), "cup" + gtext::warehouseTag() + " Main");
}

TEST_P(GoodsListTest, StoredChoicesComeBackAsTheyWereSaved) {
  QTemporaryDir dir;
  auto prefDb = openSettingsDatabase(dir.filePath("pref.db"));
  // A new preference database holds no choices yet, and loading from it gives the defaults.
  EXPECT_EQ(loadGoodsFilter(*prefDb), GoodsFilterChoices{});
  GoodsFilterChoices c;
  c.sortField = 4;
  c.sortDirection = 1;
  c.groupOn = true;
  c.group = "g 1";
  c.autoShow = true;
  c.advancedOpen = true;
  c.textField = 2;
  c.likeIndex = 1;
  c.pattern = "%x_";
  c.operatorIndex = 5;
  c.compareValue = "12";
  c.warehouseOn = true;
  c.warehouse = "w";
  c.numberField = 6;
  c.available = true;
  c.reorder = true;
  saveGoodsFilter(*prefDb, c);
  EXPECT_EQ(loadGoodsFilter(*prefDb), c);
  // A round trip would not notice a change in the stored form, so one value is also read raw.
  EXPECT_EQ(readPref(*prefDb, "anbar", 4), "-1");
}

// ---- the search picker's set

class GoodsSearchTest : public GoodsTest {
 protected:
  // Sorts the codes so that the comparison depends on which rows were found and not on their
  // display order.
  QList<qint64> found(GoodsSearchSet& s, const QString& text) {
    s.setSearchText(text);
    QList<qint64> codes;
    for (int i = 0; i < s.visibleCount(); ++i) codes << s.visibleRow(i).cod;
    std::sort(codes.begin(), codes.end());
    return codes;
  }
};

TEST_P(GoodsSearchTest, FindsByWordsTextColumnsAndShortNumbers) {
  const qint64 red = addGoods("Red Pen", "w", 12, 1, 123456789);
  const qint64 blue = addGoods("blue pen", "w", 0, 1, 1234567890);
  const qint64 quote = addGoods("o'neil cup", "w", 3, 1, 7);
  // The barcode is planted before the set is opened, because the set filters the rows it loaded.
  db().exec(planted, "UPDATE anbar SET barcode = 'PEN-77' WHERE cod = ?", {quote});
  GoodsSearchSet s;
  s.open(db());
  EXPECT_EQ(s.visibleCount(), 3);
  // The words may stand in any order: the name is Red Pen.
  EXPECT_EQ(found(s, "pen  red"), QList<qint64>{red});  // two blanks act as one; letter case ignored
  EXPECT_EQ(found(s, "pen"), (QList<qint64>{red, blue, quote}));  // the third by its barcode
  EXPECT_EQ(found(s, "o'n"), QList<qint64>{quote});
  EXPECT_EQ(found(s, "۱۲"), QList<qint64>{red});  // stock 12, in Persian digits
  EXPECT_EQ(found(s, "123456789"), QList<qint64>{red});  // nine digits compare the numbers
  // The blue pen's sale price is exactly this number, so the empty result comes from the length of
  // the text.
  EXPECT_TRUE(found(s, "1234567890").isEmpty());  // ten digits do not
  EXPECT_EQ(found(s, ""), (QList<qint64>{red, blue, quote}));

  // Typing on narrows what was found; the result equals a fresh search.
  for (const QString& typed : {QStringLiteral("p"), QStringLiteral("pe"), QStringLiteral("pen"), QStringLiteral("pen r")}) {
    // The long-lived set goes from one text to the next, while the fresh one searches all its rows
    // once. A row wrongly dropped or kept while narrowing would show as a difference.
    const QList<qint64> narrowed = found(s, typed);
    GoodsSearchSet fresh;
    fresh.open(db());
    EXPECT_EQ(narrowed, found(fresh, typed)) << typed.toStdString();
  }
  s.setSearchText("pen");
  // Sorting works on the filtered rows, and the indexes below are positions after it. The blue pen
  // has the highest sale price and comes first; its stock of 0 gives colour 2.
  s.sort(kSrchSale, Qt::DescendingOrder);
  EXPECT_EQ(s.visibleRow(0).cod, blue);
  EXPECT_EQ(s.stockColour(0), 2);
}

}  // namespace

INSTANTIATE_ENGINES(GoodsListTest);
INSTANTIATE_ENGINES(GoodsSearchTest);
