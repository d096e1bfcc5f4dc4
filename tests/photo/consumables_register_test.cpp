// The consumables register: its range, kinds and totals, and the delete of a
// movement entered directly with the stock it moved.

#include <gtest/gtest.h>

#include "books/books_fixture.h"
#include "books/first_year_fixture.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "goods/goods_item.h"
#include "photo/consumable_texts.h"
#include "photo/consumables_register.h"
#include "photo/photo_texts.h"
#include "support/test_transactions.h"

namespace {

// Gives each test a film with 100 in stock, sold in packs of 10, and a service with no stock.
// Movements are planted straight into the register without touching the stock, so a stock figure
// in a test shows only what a delete did.
class ConsumablesRegisterTest : public FirstYearTest {
 protected:
  void SetUp() override {
    FirstYearTest::SetUp();
    TestTransaction tx(db());
    film = addItem(QStringLiteral("فیلم"), QStringLiteral("لوازم"), 100, 10);
    service = addItem(QStringLiteral("چاپ عکس"), words::goodsServices(), 0, 1);
    tx.commit();
  }
  PostingContext ctx() { return PostingContext{db(), Session::instance().currentUser(), QStringLiteral("1403/02/10")}; }
  // A factor other than 1 gives the article a second unit, the pack; with 1 it has the main unit
  // alone.
  qint64 addItem(const QString& name, const QString& group, double stock, double joz) {
    GoodsItem g;
    g.kala = name;
    g.tedad = stock;
    g.vahed1 = QStringLiteral("عدد");
    g.vahed2 = joz != 1 ? QStringLiteral("بسته") : QString();
    g.joz = joz;
    g.anbarnum = books::warehouse();
    g.gooroh = group;
    return insertGoodsItem(db(), g).toLongLong();
  }
  // `tedad` counts units of `joz` main units each, and a negative one is a return. `fid` 0 marks a
  // movement entered directly; another value ties it to a receipt.
  qint64 addMove(const QString& date, qint64 kalaid, double tedad, double joz, double ghymat, qint64 fid = 0) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO AMasraf (Tarikh,Saat,KalaID,tedad,Vahed,joz,ghymat,sharh,FID) "
                       "VALUES (?,'10:00:00',?,?,'بسته',?,?,'',?)"),
        {date, kalaid, tedad, joz, ghymat, fid}, QStringLiteral("MID"));
  }
  double stockOf(qint64 cod) { return db().scalar(QStringLiteral("SELECT tedad FROM anbar WHERE cod=?"), {cod}).toDouble(); }
  // Counts the journal's delete rows whose text equals `sharh` in full, so wording, sign and
  // number are checked together.
  int journalRows(const QString& sharh) {
    return count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE amal=? AND nov=? AND sharh=?"),
                 {words::opDelete(), words::bookGoods(), sharh});
  }
  qint64 film = 0, service = 0;
};

}  // namespace

TEST_P(ConsumablesRegisterTest, RangeKindsAndTotalsThatSubtractReturns) {
  // The default range runs from the first day of the year to the working day. The movements below
  // sit on both end days to show that the ends are included.
  const ConsumablesRange range = defaultConsumablesRange(QStringLiteral("1403/02/10"));
  EXPECT_EQ(range.from.value_or(QString()), QStringLiteral("1403/01/01"));
  EXPECT_EQ(range.to.value_or(QString()), QStringLiteral("1403/02/10"));
  addMove(QStringLiteral("1403/01/01"), film, 5, 1, 20);
  addMove(QStringLiteral("1403/02/10"), film, -3, 10, 50);
  addMove(QStringLiteral("1402/12/29"), film, 7, 1, 1);  // before the range
  addMove(QStringLiteral("1403/02/10"), service, 0, 1, 9);
  const QList<ConsumableRegisterRow> rows = readConsumablesRegister(db(), range);
  // Stops the test on a wrong size, because the rows are read by index next.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].kind(), phototext::kindIncrease());
  EXPECT_EQ(rows[1].kind(), phototext::kindReturn());
  // The return is stored as -3, but the row shows 3 without the sign. Its total is 3 packs at 50,
  // so 150; the price is for a pack and the factor of 10 does not enter.
  EXPECT_EQ(rows[1].count(), 3);
  EXPECT_EQ(rows[1].total(), 150);
  EXPECT_EQ(rows[2].kind(), phototext::kindIncrease());  // a count of 0
  const ConsumablesTotals t = consumablesTotals(db(), range);
  // The total count is in main units: 5 pieces less 3 packs of 10 gives -25. The amount is 5 x 20
  // less 3 x 50, so -50. The service row adds nothing to either.
  EXPECT_EQ(t.count, 5 - 30);
  EXPECT_EQ(t.amount, 100 - 150);
  // An empty range has no bounds, so the movement of the year before joins in: four rows, and a
  // count of -25 + 7 = -18.
  EXPECT_EQ(readConsumablesRegister(db(), {}).size(), 4);
  EXPECT_EQ(consumablesTotals(db(), {}).count, 5 - 30 + 7);
}

TEST_P(ConsumablesRegisterTest, DeletingADirectMovementMovesItsStockBack) {
  // A return of 3 packs of 10 put 30 back into stock; its delete takes them out.
  const qint64 ret = addMove(QStringLiteral("1403/02/01"), film, -3, 10, 50);
  EXPECT_EQ(deleteConsumableRow(ctx(), ret), ConsumableDelete::Deleted);
  // The planted return never raised the stock, so taking its 30 out leaves 100 - 30 = 70.
  EXPECT_EQ(stockOf(film), 70);
  // The journal text gives the moved amount in main units with its sign, -30, and not the 3 packs.
  EXPECT_EQ(journalRows(phototext::kindReturn() + phototext::journalMiddle() + QStringLiteral("-30") +
                        consumetext::mainUnitWords() + QStringLiteral("فیلم")),
            1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE tblName='amasraf' AND FKey=?"),
                  {QString::number(ret)}),
            1);
  // A second delete finds no row and must not move the stock again.
  EXPECT_EQ(deleteConsumableRow(ctx(), ret), ConsumableDelete::Gone);
  EXPECT_EQ(stockOf(film), 70);

  // An increase of 2 packs gives its 20 back.
  const qint64 inc = addMove(QStringLiteral("1403/02/01"), film, 2, 10, 50);
  EXPECT_EQ(deleteConsumableRow(ctx(), inc), ConsumableDelete::Deleted);
  // The 2 packs add 20 to the 70 left by the first delete.
  EXPECT_EQ(stockOf(film), 90);

  // A service keeps no stock: only the journal row.
  const qint64 srv = addMove(QStringLiteral("1403/02/01"), service, 4, 1, 9);
  EXPECT_EQ(deleteConsumableRow(ctx(), srv), ConsumableDelete::Deleted);
  EXPECT_EQ(stockOf(service), 0);
  EXPECT_EQ(journalRows(phototext::kindIncrease() + phototext::journalMiddle() + QStringLiteral("4") +
                        consumetext::mainUnitWords() + QStringLiteral("چاپ عکس")),
            1);

  // A receipt's row goes only with its receipt.
  const qint64 gift = addMove(QStringLiteral("1403/02/01"), film, 1, 1, 5, 42);
  // Counted just before the refused delete, since the earlier deletes have already added journal
  // rows.
  const int journal = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  EXPECT_EQ(deleteConsumableRow(ctx(), gift), ConsumableDelete::OfReceipt);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AMasraf WHERE MID=?"), {gift}), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal);
  EXPECT_EQ(stockOf(film), 90);
}

// Runs the tests above once for each engine the macro supplies.
INSTANTIATE_ENGINES(ConsumablesRegisterTest);
