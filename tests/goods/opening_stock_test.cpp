// Stock moves and opening stock of goods rows, through the books' writers.

#include <gtest/gtest.h>

#include "books/opening_balances.h"
#include "books/stock.h"
#include "books/writers_fixture.h"
#include "goods/sample_goods.h"

namespace {

TEST_P(WritersTest, StockMovesWithOrWithoutItsPrice) {
  books::addGoods(db(), QStringLiteral("پیچ"), 5, 1000);
  updateStock(db(), QStringLiteral("پیچ"), books::warehouse(), -2, 250000, QLatin1Char('f'));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT tedad FROM anbar")), 3);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatf FROM anbar")), 250000);
  updateStock(db(), QStringLiteral("پیچ"), books::warehouse(), 0.1234, 999, QLatin1Char('j'));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT tedad FROM anbar")), 3.123);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatf FROM anbar")), 250000);
  try {
    updateStock(db(), QStringLiteral("پیچ"), QStringLiteral("انبار دیگر"), 1);
    FAIL();
  } catch (const DbError& e) {
    EXPECT_TRUE(e.text().endsWith(QStringLiteral("ANBAR_UPDATE")));
  }
}

TEST_P(WritersTest, ChangedVatInclusiveOpeningStockLeavesNoResidue) {
  GoodInitialStock g;
  g.kala = QStringLiteral("روغن");
  g.kalacode = books::addGoods(db(), g.kala, 5, 110000);
  g.vahed = QStringLiteral("عدد");
  g.quantity = 5;
  g.price = 110000;
  g.anbarnum = books::warehouse();
  g.vatPercent = 9;
  g.vatIncluded = true;
  {
    Transaction tx(db());
    setGoodInitialStock(ctx(), g);
    tx.commit();
  }
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01 WHERE esmcode=?"), {words::personOpeningStock()}), 550000);
  EXPECT_DOUBLE_EQ(capital(), -550000);
  const QString rowId = db().scalar(QStringLiteral("SELECT mrowid FROM faktorl")).toString();

  // Another computer's view of the row is stale: refused.
  g.changedGood = true;
  g.oldTable = QStringLiteral("faktorl");
  g.oldRowId = QStringLiteral("-3");
  g.quantity = 3;
  EXPECT_THROW(setGoodInitialStock(ctx(), g), AppError);

  g.oldRowId = rowId;
  {
    Transaction tx(db());
    setGoodInitialStock(ctx(), g);
    tx.commit();
  }
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01 WHERE esmcode=?"), {words::personOpeningStock()}), 330000);
  EXPECT_DOUBLE_EQ(capital(), -330000);

  g.oldRowId = db().scalar(QStringLiteral("SELECT mrowid FROM faktorl")).toString();
  g.quantity = 0;
  {
    Transaction tx(db());
    setGoodInitialStock(ctx(), g);
    tx.commit();
  }
  EXPECT_EQ(count(QStringLiteral("faktorl")), 0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01")), 0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT naghd FROM faktor01")), 0);
  EXPECT_DOUBLE_EQ(capital(), 0);
  EXPECT_EQ(count(QStringLiteral("faktor01")), 1);
  books::expectBooksBalanced(db());
}

INSTANTIATE_ENGINES(WritersTest);

}  // namespace
