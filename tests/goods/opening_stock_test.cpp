// Stock moves and opening stock of goods rows, through the books' writers.

#include <gtest/gtest.h>

#include "books/opening_balances.h"
#include "books/stock.h"
#include "books/writers_fixture.h"
#include "foundation/db/db_texts.h"
#include "goods/sample_goods.h"
#include "support/test_transactions.h"

namespace {

// Drives the books' writers directly and reads the results back from the goods table, the
// opening-stock invoice and the capital account. A stock move changes one article row, found by
// name and warehouse. An opening stock also writes an invoice row, whose total appears in the
// invoice header and, with the opposite sign, in the capital account. Writes run inside a
// transaction, and opening stocks last only once it is committed. Invoice rows can get a new id
// when changed, so the id is read afresh before the next change.
TEST_P(WritersTest, StockMovesWithOrWithoutItsPrice) {
  books::addGoods(db(), QStringLiteral("پیچ"), 5, 1000);
  TestTransaction tx(db());
  // Takes 2 from the stock of 5. The letter f makes the move store its price in ghymatf as well.
  updateStock(db(), QStringLiteral("پیچ"), books::warehouse(), -2, 250000, QLatin1Char('f'));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT tedad FROM anbar")), 3);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatf FROM anbar")), 250000);
  // With j the price 999 leaves ghymatf alone. The stock is kept to three decimals: 3 + 0.1234
  // becomes 3.123.
  updateStock(db(), QStringLiteral("پیچ"), books::warehouse(), 0.1234, 999, QLatin1Char('j'));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT tedad FROM anbar")), 3.123);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatf FROM anbar")), 250000);
  try {
    // The article exists, but not in this warehouse, so no row matches and the move is refused
    // instead of passing silently.
    updateStock(db(), QStringLiteral("پیچ"), QStringLiteral("انبار دیگر"), 1);
    FAIL();
  } catch (const DbError& e) {
    // The refusal the user reads, alone; the writer's tag goes with the statement.
    EXPECT_EQ(e.kind(), DbError::Kind::RowChanged);
    EXPECT_EQ(e.text(), dbtext::rowChangedOrDeleted());
    EXPECT_TRUE(e.sql().startsWith(QStringLiteral("ANBAR_UPDATE: "))) << e.sql().toStdString();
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
  // The price already holds the 9 percent tax. The net price, 110000 / 1.09, is about 100917.43
  // and has no exact decimal form, so any rounding left behind by a change would show in the
  // totals.
  g.vatIncluded = true;
  {
    BooksTransaction tx(db());
    setGoodInitialStock(ctx(), tx.check(ctx().nowDateTime()), g);
    tx.commit();
  }
  // 5 x 110000 = 550000, the price as typed, with no tax added on top.
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01 WHERE esmcode=?"), {words::personOpeningStock()}), 550000);
  EXPECT_DOUBLE_EQ(capital(), -550000);
  const QString rowId = db().scalar(QStringLiteral("SELECT mrowid FROM faktorl")).toString();

  // Another computer's view of the row is stale: refused.
  g.changedGood = true;
  g.oldTable = QStringLiteral("faktorl");
  // An id that no longer fits the stored row stands for a change made elsewhere.
  g.oldRowId = QStringLiteral("-3");
  g.quantity = 3;
  {
    BooksTransaction tx(db());
    // The transaction ends without a commit, so the refused quantity of 3 leaves nothing behind.
    EXPECT_THROW(setGoodInitialStock(ctx(), tx.check(ctx().nowDateTime()), g), AppError);
  }

  g.oldRowId = rowId;
  {
    BooksTransaction tx(db());
    setGoodInitialStock(ctx(), tx.check(ctx().nowDateTime()), g);
    tx.commit();
  }
  // The total is replaced and not added to: 3 x 110000 = 330000.
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01 WHERE esmcode=?"), {words::personOpeningStock()}), 330000);
  EXPECT_DOUBLE_EQ(capital(), -330000);

  g.oldRowId = db().scalar(QStringLiteral("SELECT mrowid FROM faktorl")).toString();
  // A quantity of 0 removes the invoice row. The header stays, with its total and cash at exactly
  // 0.
  g.quantity = 0;
  {
    BooksTransaction tx(db());
    setGoodInitialStock(ctx(), tx.check(ctx().nowDateTime()), g);
    tx.commit();
  }
  EXPECT_EQ(count(QStringLiteral("faktorl")), 0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01")), 0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT naghd FROM faktor01")), 0);
  EXPECT_DOUBLE_EQ(capital(), 0);
  EXPECT_EQ(count(QStringLiteral("faktor01")), 1);
  books::expectBooksBalanced(db());
}

// One instantiation serves the whole suite, including the test that follows it: GoogleTest joins
// the two when the program starts.
INSTANTIATE_ENGINES(WritersTest);

}  // namespace

namespace {

// Several computers save their first goods with an opening stock at the same
// moment: one opening-stock invoice takes every row, and its totals and the
// capital account add up.
TEST_P(WritersTest, FirstOpeningStocksSavedAtOnceShareOneInvoice) {
  constexpr int kComputers = 6;
  constexpr int kEach = 2;
  const QStringList errors = runOnConnections(fresh().info(), kComputers, [&](Database& conn, int c) {
    const PostingContext here{conn, kUser, QStringLiteral("1403/02/10")};
    for (int i = 0; i < kEach; ++i) {
      // One transaction for each article, so that the computers' saves can interleave, also while
      // no invoice exists yet.
      BooksTransaction tx(conn);
      GoodInitialStock g;
      g.kala = QStringLiteral("کالای %1-%2").arg(c).arg(i);
      g.kalacode = books::addGoods(conn, g.kala, 0, 100);
      g.vahed = QStringLiteral("عدد");
      g.quantity = 2;
      // The price differs by computer, so a lost or doubled row changes the sum.
      g.price = 100 + c;
      g.anbarnum = books::warehouse();
      setGoodInitialStock(here, tx.check(here.nowDateTime()), g);
      tx.commit();
    }
  });
  ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(count(QStringLiteral("faktor01"), QStringLiteral("esmcode=?"), {words::personOpeningStock()}), 1);
  const double rows = value(QStringLiteral("SELECT sum(tedad * ghymat_2) FROM faktorl WHERE esm=?"),
                            {words::personOpeningStock()});
  // The prices 100 to 105 add up to 615. With 2 articles on each computer and 2 pieces of each,
  // that makes 2460.
  EXPECT_DOUBLE_EQ(rows, 2.0 * kEach * (100 * kComputers + 15));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01 WHERE esmcode=?"),
                         {words::personOpeningStock()}),
                   rows);
  // No row may point to another invoice than the single one counted above.
  EXPECT_EQ(count(QStringLiteral("faktorl"), QStringLiteral("esm=? AND fakcode <> (SELECT fakcode FROM faktor01 "
                                                            "WHERE esmcode=?)"),
                  {words::personOpeningStock(), words::personOpeningStock()}),
            0);
  EXPECT_DOUBLE_EQ(capital(), -rows);
}

}  // namespace
