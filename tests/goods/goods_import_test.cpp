// The import of goods from a workbook: the cleaning of the cells, the rows
// passed over and refused, the rows written with their day-book rows, groups
// and initial stock, one transaction for all.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "goods/goods_import.h"
#include "goods/goods_import_texts.h"
#include "goods/goods_item.h"
#include "goods_fixture.h"
#include "printing/table_import.h"
#include "support/scripted_messages.h"
#include "support/workbook_files.h"
#include "support/test_transactions.h"

namespace {

// Sheets go through a real workbook file and back through readActiveSheet, so the plan is tested
// on cells as a file gives them and not on values made in memory.
class GoodsImportTest : public GoodsTest {
 protected:
  ImportedTable sheetOf(const QList<QList<QVariant>>& rows, bool xls = false) {
    // The name is fixed for each format, so a second sheet in one test is written to the same path
    // as the first.
    const QString path = dir.filePath(xls ? "goods.xls" : "goods.xlsx");
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a table.
    EXPECT_TRUE(xls ? writeTestXls(path, {{"goods", rows}}) : writeTestXlsx(path, {{"goods", rows}}));
    return readActiveSheet(path);
  }
  QString text(const QString& column, const QString& kala) {
    return db().scalar("SELECT " + column + " FROM anbar WHERE kala = ?", {kala}).toString();
  }
  double number(const QString& column, const QString& kala) {
    return db().scalar("SELECT " + column + " FROM anbar WHERE kala = ?", {kala}).toDouble();
  }
  QTemporaryDir dir;
};

TEST(GoodsImportCleaning, TextCells) {
  // The pairs cover spaces trimmed, square brackets turned round, the warehouse tag taken out of a
  // name, Arabic letters and Persian digits brought to one form, quotes kept, and a cell of blanks
  // that ends up empty.
  const QList<std::pair<QString, QString>> cases = {
      {"  [X] ", "(X)"},
      {"X-انبار1", "X1"},
      {"علي \"قلی\" 'x' ۱۲", "علی \"قلی\" 'x' 12"},
      {"   ", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(cleanImportedText(in, 70), out) << in.toStdString();
  // The limit cuts and does not refuse: 80 letters give the first 70.
  EXPECT_EQ(cleanImportedText(QString(80, 'a'), 70), QString(70, 'a'));
  // A cell of millions of characters is cleaned in its start alone, as it
  // would be whole.
  EXPECT_EQ(cleanImportedText(QString(1'000'000, ' ') + QStringLiteral("[۱]") + QString(1'000'000, 'a'), 70),
            QStringLiteral("(1)") + QString(67, 'a'));
  // The tag must go before the cut. Cutting to 70 first would keep X, the 6 characters of the tag
  // and 63 letters, which leaves 64 after the cleaning instead of 70.
  EXPECT_EQ(cleanImportedText(QStringLiteral("X-انبار") + QString(1'000'000, QChar(0x064A)), 70),
            QStringLiteral("X") + QString(69, QChar(0x06CC)));
}

// Row 2 without a name is the sheet's end.
TEST_P(GoodsImportTest, AnEmptyNameInRowTwoImportsNothing) {
  // Columns are numbered from 1, so name = 1 is the first cell of each row.
  GoodsImportColumns c;
  c.name = 1;
  for (bool xls : {false, true}) {
    // Row 2 has a value in its second cell and row 3 has a name, yet neither counts: the missing
    // name in row 2 alone ends the reading.
    const GoodsImportPlan plan =
        planGoodsImport(db(), sheetOf({{QString("name")}, {QVariant(), QString("x")}, {QString("later")}}, xls), c);
    EXPECT_TRUE(plan.goods.isEmpty());
    EXPECT_TRUE(plan.refused.isEmpty());
    // An empty plan is a valid input to importGoods and gives 0, not an error.
    EXPECT_EQ(importGoods(ctx(), plan), 0);
  }
  EXPECT_EQ(count("SELECT count(*) FROM anbar"), 0);
}

TEST_P(GoodsImportTest, RowsAreCheckedThenImportedTogether) {
  // This row takes the name in w1 only. Row 9 below clashes with it, while row 13 names no
  // warehouse, goes to "0" and is accepted.
  addGoods("existing", "w1", 0, 10);
  GoodsImportColumns c;
  c.name = 1;
  c.buyPrice = 2;
  c.salePrice = 3;
  c.initialStock = 4;
  c.group = 5;
  c.warehouse = 6;
  c.ratio = 7;  // without a second-unit column: not read
  c.unit1 = 8;
  c.salePrice2 = 9;
  const QString longName = QString(80, QChar(0x0628));
  // The numbers at the right are sheet rows with the header as row 1. Row 11 holds blanks, which
  // is a refusal for want of a name; the empty row after 13 ends the sheet, so the last name shows
  // up neither as goods nor as a refusal. Rows 6 and 10 spell one name with two forms of its last
  // letter, and they are equal only once cleaned.
  const QList<QList<QVariant>> rows = {
      {QString("name"), QString("buy"), QString("sale"), QString("stock"), QString("group"), QString("warehouse"),
       QString("ratio"), QString("unit"), QString("p2")},
      {QString("[X] \"q\""), QString("1,250"), 1500.0, 5.0, QString("gnew"), QString("a-b"), 12.0, QString("kg")},  // 2
      {words::articlePersonnelService(), 1.0},                                                             // 3 passed over
      {QString("X-انبار1"), 0.0, QVariant(), 5.0, QString("gnew")},                                        // 4 no price: no stock
      {longName, 10.0, QVariant(), 5.0, words::goodsServices()},                                           // 5 services: no stock
      {QString("علي"), 1000.0, 1200.0, 5.0},                                                               // 6 opening stock
      {QString("neg"), QString("-5")},                                                                     // 7 refused
      {QString("abc"), QVariant(), QString("abc")},                                                        // 8 refused
      {QString("existing"), QVariant(), QVariant(), QVariant(), QVariant(), QString("w1")},                // 9 refused
      {QString("علی")},                                                                                    // 10 refused: row 6
      {QString("  ")},                                                                                     // 11 refused
      {QString("p2bad"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QString("x")},
      {QString("existing")},                                                                               // 13 other warehouse
      {},                                                                                                  // the end
      {QString("after the end")}};
  // Planning does not take the names it accepts: the sheet is planned twice here and once more
  // before the import, and no plan finds its rows taken by the one before.
  for (bool xls : {false, true}) {
    SCOPED_TRACE(xls ? "xls" : "xlsx");
    const GoodsImportPlan plan = planGoodsImport(db(), sheetOf(rows, xls), c);
    QList<int> refused;
    for (const GoodsImportRefusal& r : plan.refused) refused << r.sheetRow;
    // Row 3 is missing here on purpose. The reserved article is passed over in silence and is
    // neither refused nor planned.
    EXPECT_EQ(refused, (QList<int>{7, 8, 9, 10, 11, 12}));
    ASSERT_EQ(plan.refused.size(), 6);
    EXPECT_EQ(plan.refused[0].reason, importtext::importBadPrice("خرید", "neg"));
    EXPECT_EQ(plan.refused[1].reason, importtext::importBadPrice("فروش", "abc"));
    EXPECT_EQ(plan.refused[2].reason, importtext::importNameInWarehouse("existing", "w1"));
    EXPECT_EQ(plan.refused[3].reason, importtext::importRepeatedInSheet(6));
    EXPECT_EQ(plan.refused[4].reason, importtext::importNoName());
    EXPECT_EQ(plan.refused[5].reason, importtext::importBadPrice("فروش 2", "p2bad"));
    // Rows 2, 4, 5, 6 and 13. With the 6 refused and row 3 passed over, that accounts for all 12
    // rows from 2 to 13.
    ASSERT_EQ(plan.goods.size(), 5);
  }

  // Only this plan is written; the ones in the loop were compared and dropped.
  const GoodsImportPlan plan = planGoodsImport(db(), sheetOf(rows), c);
  EXPECT_EQ(importGoods(ctx(), plan), 5);
  // The first row: cleaned name, quotes kept, "1,250" read, warehouse with "_".
  const QString x = "(X) \"q\"";
  EXPECT_DOUBLE_EQ(number("ghymat", x), 1250);
  EXPECT_DOUBLE_EQ(number("ghymatf", x), 1500);
  EXPECT_DOUBLE_EQ(number("tedad", x), 5);
  // The sheet says 12, but a ratio has no meaning without a second unit, so the column is ignored
  // and the ratio stays 1.
  EXPECT_DOUBLE_EQ(number("joz", x), 1);
  EXPECT_EQ(text("anbarnum", x), "a_b");
  EXPECT_EQ(text("vahed1", x), "kg");
  EXPECT_EQ(text("gooroh", x), "gnew");
  // A buy price of 0: stock 0 and no initial-stock line.
  EXPECT_DOUBLE_EQ(number("tedad", "X1"), 0);
  // Row 4 has no unit and no warehouse cell, so this line and the next check the defaults the
  // import fills in.
  EXPECT_EQ(text("vahed1", "X1"), "عدد");
  EXPECT_EQ(text("anbarnum", "X1"), "0");
  EXPECT_EQ(count("SELECT count(*) FROM faktorl WHERE kala = 'X1'"), 0);
  // A service keeps no stock; the name is cut to 70.
  EXPECT_DOUBLE_EQ(number("tedad", longName.left(70)), 0);
  EXPECT_EQ(text("gooroh", "existing"), words::groupAll());
  // The planted row in w1 and the imported one in "0".
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE kala = 'existing'"), 2);
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE kala = ?", {words::articlePersonnelService()}), 0);
  // Every article its day-book row; the new group once with its own.
  QStringList journal;
  // The condition leaves out the planted "existing" in w1, which never had a day-book row, and
  // keeps the imported one in "0".
  QSqlQuery q = db().query("SELECT kala, anbarnum, cod FROM anbar WHERE kala <> 'existing' OR anbarnum = '0'");
  while (q.next())
    journal << importtext::importJournal() + q.value(0).toString() + "-انبار" + q.value(1).toString() + "-كد" +
                   q.value(2).toString();
  // Ends the open result before the counts below run on the same connection.
  q.finish();
  const int articles = static_cast<int>(journal.size());
  for (const QString& sharh : journal)
    EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE sharh = ? AND nov = ? AND Bestankar_bdehkar = 0",
                    {sharh, words::bookGoods()}),
              1)
        << sharh.toStdString();
  EXPECT_EQ(articles, 5);
  // Rows 2 and 4 both name gnew, so a group must be created at its first use and found again at
  // the second.
  EXPECT_EQ(count("SELECT count(*) FROM gooroh WHERE kind = ? AND esm = 'gnew'", {words::groupGoods()}), 1);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE sharh = ? AND nov = ?",
                  {importtext::importGroupJournal() + "gnew", words::bookGroup()}),
            1);
  // The summary is built from the count and the refusals alone, so it must name both the refused
  // row, 10, and the earlier row it repeats, 6.
  const QString summary = goodsImportSummary(5, plan.refused);
  EXPECT_TRUE(summary.contains(importtext::importedCount(5)));
  EXPECT_TRUE(summary.contains(importtext::importRefusedRow(10, importtext::importRepeatedInSheet(6))));
}

// An initial stock of 5 at 1,000 posts what the goods dialog posts.
TEST_P(GoodsImportTest, InitialStockIsPostedAsTheGoodsDialogPostsIt) {
  ScriptedMessages m;
  // The dialog takes text, "1,000" and "5", where the sheet below gives the numbers 1000.0 and
  // 5.0; both must end in the same posting.
  GoodsItemForm f;
  f.name = "dialog";
  f.warehouse = "0";
  f.group = words::groupAll();
  f.buyPrice = "1,000";
  f.initialStock = "5";
  ASSERT_TRUE(saveNewGoodsItem(ctx(), f).saved);
  // The article's name and code are left out because they must differ between the two lines. The
  // order by mrowid keeps the dialog's line apart from the import's.
  auto postings = [&] {
    QStringList out;
    QSqlQuery q = db().query("SELECT tedad, ghymat, vahed, anbarnum, esm, kind FROM faktorl ORDER BY mrowid");
    while (q.next())
      out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString(), q.value(5).toString()}
                 .join('|');
    return out;
  };
  // Both figures are taken before the import runs. An import that posts the same value and the
  // same number of account rows then exactly doubles them.
  const double capitalAfterDialog = db().scalar("SELECT mondeh FROM mashkhas2 WHERE esm = ?", {words::personCapital()}).toDouble();
  const int capitalRows = count("SELECT count(*) FROM ashkhas2 WHERE esmcode = ?", {words::personCapital()});
  GoodsImportColumns c;
  c.name = 1;
  c.buyPrice = 2;
  c.initialStock = 3;
  EXPECT_EQ(importGoods(ctx(), planGoodsImport(db(), sheetOf({{QString("n")}, {QString("imported"), 1000.0, 5.0}}), c)), 1);
  EXPECT_DOUBLE_EQ(number("tedad", "imported"), 5);
  const QStringList rows = postings();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], rows[1]);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT mondeh FROM mashkhas2 WHERE esm = ?", {words::personCapital()}).toDouble(),
                   2 * capitalAfterDialog);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas2 WHERE esmcode = ?", {words::personCapital()}), 2 * capitalRows);
}

// Several articles: the opening-stock invoice, the capital account and the
// day book each carry the sum of their values.
TEST_P(GoodsImportTest, SeveralInitialStocksAddUpOnTheInvoiceAndTheCapital) {
  GoodsImportColumns c;
  c.name = 1;
  c.buyPrice = 2;
  c.initialStock = 3;
  // All three articles are imported, but "c" has no stock cell and adds no value: 5 × 1,000 + 2 ×
  // 300 = 5,600.
  EXPECT_EQ(importGoods(ctx(), planGoodsImport(db(), sheetOf({{QString("n")}, {QString("a"), 1000.0, 5.0},
                                                               {QString("b"), 300.0, 2.0}, {QString("c"), 50.0}}),
                                                 c)),
            3);
  auto value = [&](const QString& sql, const QVariantList& args) { return db().scalar(sql, args).toDouble(); };
  EXPECT_DOUBLE_EQ(value("SELECT ghymatkolyfkh FROM faktor01 WHERE esmcode = ?", {words::personOpeningStock()}), 5600);
  EXPECT_DOUBLE_EQ(value("SELECT naghd FROM faktor01 WHERE esmcode = ?", {words::personOpeningStock()}), 5600);
  // The capital account carries the opening stock with a minus sign. The balance, the account's
  // own rows and the day book are read apart, since a posting that reached only one of them would
  // leave the books in disagreement.
  EXPECT_DOUBLE_EQ(value("SELECT mondeh FROM mashkhas2 WHERE esm = ?", {words::personCapital()}), -5600);
  EXPECT_DOUBLE_EQ(value("SELECT sum(mondehf) FROM ashkhas2 WHERE esmcode = ?", {words::personCapital()}), -5600);
  EXPECT_DOUBLE_EQ(value("SELECT sum(Bestankar_bdehkar) FROM sandoogh WHERE nov = ?", {words::bookCapital()}), -5600);
  // One line for each article with a stock, so two for the three articles.
  EXPECT_EQ(count("SELECT count(*) FROM faktorl WHERE esm = ?", {words::personOpeningStock()}), 2);
}

// A ratio is read with a second unit; an empty or zero ratio is 1.
TEST_P(GoodsImportTest, UnitRatio) {
  GoodsImportColumns c;
  c.name = 1;
  // With a second-unit column given the ratio is read, unlike in
  // RowsAreCheckedThenImportedTogether, where the same 12 is ignored.
  c.unit2 = 2;
  c.ratio = 3;
  const GoodsImportPlan plan = planGoodsImport(
      db(), sheetOf({{QString("n")}, {QString("a"), QString("box"), 12.0}, {QString("b"), QString("box")},
                     {QString("c"), QString("box"), 0.0}}),
      c);
  ASSERT_EQ(plan.goods.size(), 3);
  // Row "a" keeps its 12, "b" has no ratio cell and "c" has 0; both of these fall back to 1, so a
  // planned article here never carries a ratio of 0.
  EXPECT_EQ(plan.goods[0].item.joz, 12);
  EXPECT_EQ(plan.goods[0].item.vahed2, "box");
  EXPECT_EQ(plan.goods[1].item.joz, 1);
  EXPECT_EQ(plan.goods[2].item.joz, 1);
}

// A number past what its column holds, a stock whose value the initial-stock
// invoice cannot hold, and a text the database would refuse (NUL) refuse
// their own row, with its number and reason; the other rows go in, on both
// engines, the largest values the columns hold included.
TEST_P(GoodsImportTest, ValuesPastTheirColumnsRefuseTheirRowOnly) {
  GoodsImportColumns c;
  c.name = 1;
  c.buyPrice = 2;
  c.salePrice = 3;
  c.initialStock = 4;
  c.reorder = 5;
  c.salePrice3 = 6;
  c.unit1 = 7;
  const QVariant none;
  // The pairs mark the edges. A stock of 10,000,000,000 is refused and 9,999,999,999.5 goes in; a
  // reorder point of 10,000,000 is refused and 9,999,999.5 goes in. Row 7 has a price and a stock
  // that each fit, but 1e9 × 1e7 = 1e16 is too much for the invoice. Row 12 is worth 9e14 and
  // comes after row 10, worth about 5e14, so the running total is what refuses it.
  const QList<QList<QVariant>> rows = {
      {QString("name"), QString("buy"), QString("sale"), QString("stock"), QString("reorder"), QString("p3")},
      {QString("ok"), 10.0, 20.0, 3.0},                                                // 2
      {QString("buy"), 1e308},                                                         // 3
      {QString("sale"), none, 1e16},                                                   // 4
      {QString("stock"), 1.0, none, 1e20},                                             // 5
      {QString("stock edge"), 1.0, none, 10000000000.0},                               // 6
      {QString("value"), 1e9, none, 1e7},                                              // 7
      {QString("reorder"), none, none, none, 1e7},                                     // 8
      {QString("p3"), none, none, none, none, 1e300},                                  // 9
      {QString("largest"), 999999999999999.0, 999999999999999.0, 0.5, 9999999.5, 999999999999999.0},  // 10
      {QString("largest stock"), 0.001, none, 9999999999.5, none},                     // 11
      {QString("total"), 1e8, none, 9000000.0},                                        // 12: with row 10 past the total
  };
  // Pairs let a whole list be compared at once, so a missing, extra or misplaced refusal fails the
  // test as well as a wrong reason.
  auto reasons = [](const GoodsImportPlan& plan) {
    QList<std::pair<int, QString>> out;
    for (const GoodsImportRefusal& r : plan.refused) out.append({r.sheetRow, r.reason});
    return out;
  };
  const QList<std::pair<int, QString>> expected = {
      {3, importtext::importPriceTooLarge("خرید", "buy")},
      {4, importtext::importPriceTooLarge("فروش", "sale")},
      {5, importtext::importNumberTooLarge("موجودی اولیه", "stock")},
      {6, importtext::importNumberTooLarge("موجودی اولیه", "stock edge")},
      {7, importtext::importNumberTooLarge("ارزش موجودی اولیه", "value")},
      {8, importtext::importNumberTooLarge("نقطه سفارش", "reorder")},
      {9, importtext::importPriceTooLarge("فروش 3", "p3")},
      {12, importtext::importNumberTooLarge("ارزش موجودی اولیه", "total")},
  };
  for (bool xls : {false, true}) {
    SCOPED_TRACE(xls ? "xls" : "xlsx");
    EXPECT_EQ(reasons(planGoodsImport(db(), sheetOf(rows, xls), c)), expected);
  }
  // A NUL character in a name or another text cell.
  ImportedTable sheet = sheetOf(rows);
  const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
  sheet.rows.append({nul, QString("1")});                                                 // 13
  // The bad cell is the unit, in column 7. The refusal names the article, "unit", and not the
  // cell's own text.
  sheet.rows.append({QString("unit"), QString("1"), {}, {}, {}, {}, nul});                // 14
  sheet.rows.append({QString("after"), QString("2")});                                    // 15
  const GoodsImportPlan plan = planGoodsImport(db(), sheet, c);
  // Refusals come in sheet order, so the two new ones stand after those already expected.
  QList<std::pair<int, QString>> all = expected;
  all.append({13, importtext::importBadCharacter("نام کالا", nul)});
  all.append({14, importtext::importBadCharacter("واحد شمارش", "unit")});
  EXPECT_EQ(reasons(plan), all);
  // The bad name is quoted in its own refusal, so the text must be built without the NUL that
  // caused it.
  EXPECT_FALSE(importtext::importBadCharacter("نام کالا", nul).contains(QChar(0)));

  // Rows 2, 10, 11 and 15: "ok", "largest", "largest stock" and "after". Row 15 shows that a
  // refusal does not stop the reading.
  ASSERT_EQ(importGoods(ctx(), plan), 4);
  EXPECT_EQ(count("SELECT count(*) FROM anbar"), 4);
  EXPECT_DOUBLE_EQ(number("ghymat", "largest"), 999999999999999.0);
  EXPECT_DOUBLE_EQ(number("saghf", "largest"), 9999999.5);
  EXPECT_NEAR(number("tedad", "largest stock"), 9999999999.5, 1e-3);
  EXPECT_DOUBLE_EQ(number("ghymat", "after"), 2);
  // 10 × 3 = 30, then half of 999,999,999,999,999, then 0.001 × 9,999,999,999.5; "after" has no
  // stock and adds nothing. Doubles of this size lie 0.0625 apart, so the sum is compared within 1
  // and not exactly.
  EXPECT_NEAR(db().scalar("SELECT ghymatkolyfkh FROM faktor01 WHERE esmcode = ?", {words::personOpeningStock()})
                  .toDouble(),
              30 + 499999999999999.5 + 9999999.9995, 1);
}

// A database error rolls every row back; the import can then run again.
TEST_P(GoodsImportTest, ADatabaseErrorRollsTheWholeImportBack) {
  GoodsImportColumns c;
  c.name = 1;
  c.buyPrice = 2;
  c.initialStock = 3;
  c.group = 4;
  // "fresh" brings a new group and a stock, so its rows in several tables are there to be undone
  // when "late" fails.
  const ImportedTable sheet =
      sheetOf({{QString("n")}, {QString("fresh"), 100.0, 2.0, QString("gx")}, {QString("late"), 100.0, 1.0}});
  const GoodsImportPlan plan = planGoodsImport(db(), sheet, c);
  // Planted after the plan was made, so the plan knows nothing of the clash and it is met only
  // while importing.
  addGoods("late", "0", 0, 0);  // taken meanwhile
  // Counted after the planting and just before the import, so any day-book row that outlives the
  // rollback shows.
  const int journalRows = count("SELECT count(*) FROM sandoogh");
  EXPECT_ANY_THROW(importGoods(ctx(), plan));
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE kala = 'fresh'"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM gooroh WHERE esm = 'gx'"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM faktorl"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), journalRows);
  // The name must be free again, or the new plan would refuse "late" and only one article would go
  // in.
  db().exec(planted, "DELETE FROM anbar WHERE kala = 'late'");
  EXPECT_EQ(importGoods(ctx(), planGoodsImport(db(), sheet, c)), 2);
}

// The TEST_P cases above run once for each engine through this line; the cleaning test is a plain
// TEST and needs no database.
INSTANTIATE_ENGINES(GoodsImportTest);

}  // namespace
