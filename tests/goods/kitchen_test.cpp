// The restaurant kitchen: transfers to and from the kitchen and waste, with
// the article's stock after each step and after its reversal.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "books/stored_words.h"
#include "foundation/db/db_texts.h"
#include "goods/kitchen.h"
#include "goods/kitchen_texts.h"
#include "goods_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Saves, changes and deletes kitchen entries and follows what each step does to three places: the
// book's own table (RTrans for transfers, RZaye for waste), the article's stock in anbar, and the
// log of deleted rows. Goods to the kitchen or to waste lower the stock, and returns raise it.
// Articles start with a stock of 0, so the expected stock is just the sum of the moves made so
// far. Refused steps are checked for leaving these places as they were. Answers to questions have
// to be queued before the call that asks them.
class KitchenTest : public GoodsTest {
 protected:
  // Adds an article with a second unit; joz is the number of pieces in one carton.
  qint64 addCartonGoods(const QString& kala, double joz, const QString& group = QStringLiteral("g")) {
    const qint64 cod = addGoods(kala, "0", 0, 100, 0, group);
    db().exec(planted, "UPDATE anbar SET joz = ?, vahed2 = 'carton' WHERE cod = ?", {joz, cod});
    return cod;
  }
  // Builds an entry whose quantity and price both refer to the carton when carton is set, and to
  // the single piece otherwise. A direction of -1 makes it a return. The quotes in the note show
  // that text is stored unchanged.
  KitchenEntry entry(KitchenBook book, qint64 kid, double quantity, bool carton, double price, int direction = 1) {
    KitchenEntry e;
    e.book = book;
    e.kid = kid;
    e.tarikh = "1403/05/10";
    e.quantity = quantity;
    e.secondUnit = carton;
    e.price = price;
    e.direction = direction;
    e.sharh = "note \"q\"";
    return e;
  }
  QList<KitchenRow> rows(KitchenBook book) { return loadKitchenRows(db(), book); }
  double stock(qint64 cod) { return value("tedad", cod); }
};

TEST_P(KitchenTest, TransfersAndReturnsMoveTheStock) {
  ScriptedMessages m;
  const qint64 cod = addCartonGoods("rice", 12);
  const KitchenBook T = KitchenBook::Transfers;
  // Nothing sent yet: a return is refused and writes nothing.
  const KitchenArticle article = *loadKitchenArticle(db(), cod);
  // The check works on the rows already loaded, so the caller passes the current list each time.
  EXPECT_FALSE(mayReturnFromKitchen(rows(T), article));
  EXPECT_TRUE(m.wasShown(ktext::noTransferBefore("rice")));

  struct Step {
    const char* what;
    std::function<bool()> run;
    QList<double> stored;  // RTrans.tedad by TId
    double stock;
  };
  qint64 sent = 0;
  // The entry in cartons is stored in pieces: 2 x 12 = 24, which takes the stock from 0 to -24.
  // The return is stored as -5 and brings it to -19.
  const std::vector<Step> steps = {
      {"2 cartons of 12 at 1,200 a carton", [&] { return saveKitchenEntry(ctx(), entry(T, cod, 2, true, 1200)); }, {24}, -24},
      {"a return of 5", [&] {
         // The same article that was refused above may now be returned, because the first step has
         // written a transfer.
         EXPECT_TRUE(mayReturnFromKitchen(rows(T), article));
         return saveKitchenEntry(ctx(), entry(T, cod, 5, false, 100, -1));
       }, {24, -5}, -19},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Each step builds on the one before, so a failed save ends the test.
    ASSERT_TRUE(s.run());
    QList<double> stored;
    QSqlQuery q = db().query("SELECT tedad FROM RTrans ORDER BY TId");
    while (q.next()) stored << q.value(0).toDouble();
    EXPECT_EQ(stored, s.stored);
    EXPECT_DOUBLE_EQ(stock(cod), s.stock);
  }
  QList<KitchenRow> list = rows(T);
  ASSERT_EQ(list.size(), 2);
  sent = list[0].tid;
  // The price is stored for one piece: 1200 / 12 = 100.
  EXPECT_DOUBLE_EQ(list[0].ghymat, 100);
  EXPECT_EQ(list[0].sharh, "note \"q\"");
  EXPECT_EQ(list[0].nov, words::toKitchen());
  // The loaded row shows the quantity without its sign; that it is a return is told by nov and
  // isReturn.
  EXPECT_DOUBLE_EQ(list[1].t1, 5);
  EXPECT_EQ(list[1].nov, words::kitchenReturn());
  EXPECT_TRUE(list[1].isReturn());
  // Returns are subtracted: 24 x 100 - 5 x 100 = 1900.
  EXPECT_DOUBLE_EQ(netTransferValue(list), 1900);
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(list[0].saat).hasMatch());

  // A change: a new key and the current time; the stock as if only the new row existed.
  KitchenEntry change = entry(T, cod, 3, false, 100);
  // The key of the old row turns the save into a change.
  change.replaces = sent;
  ASSERT_TRUE(saveKitchenEntry(ctx(), change));
  list = rows(T);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(count("SELECT count(*) FROM RTrans WHERE TId = ?", {sent}), 0);
  EXPECT_GT(list[1].tid, list[0].tid);
  EXPECT_DOUBLE_EQ(list[1].t1, 3);
  // The old 24 come back first, -19 + 24 = 5, and then the new 3 go out, which leaves 2.
  EXPECT_DOUBLE_EQ(stock(cod), 5 - 3);
  // The replaced row is logged as deleted, just as with a real delete.
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'rtrans'"), 1);

  // A delete gives the stock back and is logged.
  const KitchenRow returned = list[0];
  // Deleting a return lowers the stock again: 2 - 5 = -3, exactly the transfer that remains.
  ASSERT_TRUE(deleteKitchenRow(ctx(), T, returned));
  EXPECT_DOUBLE_EQ(stock(cod), -3);
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'rtrans' AND FKey = ?",
                  {QString::number(returned.tid)}),
            1);
  // Deleted meanwhile by another user: refused, nothing changes.
  EXPECT_FALSE(deleteKitchenRow(ctx(), T, returned));
  // The second delete uses the copy read before the first one. Had it been carried out again, the
  // stock would have moved to -8.
  EXPECT_TRUE(m.wasShown(dbtext::alreadyDeleted().trimmed()));
  EXPECT_DOUBLE_EQ(stock(cod), -3);
}

TEST_P(KitchenTest, ServicesAskFirstAndKeepNoStock) {
  ScriptedMessages m;
  const qint64 cod = addCartonGoods("delivery", 1, words::goodsServices());
  // Answering no ends the save before anything is written.
  m.expect(ktext::serviceQuestion(), MR_NO);
  EXPECT_FALSE(saveKitchenEntry(ctx(), entry(KitchenBook::Transfers, cod, 2, false, 10)));
  EXPECT_EQ(count("SELECT count(*) FROM RTrans"), 0);
  m.expect(ktext::serviceQuestion(), MR_YES);
  EXPECT_TRUE(saveKitchenEntry(ctx(), entry(KitchenBook::Transfers, cod, 2, false, 10)));
  EXPECT_EQ(count("SELECT count(*) FROM RTrans"), 1);
  // The transfer of the service is on record, but its quantity of 2 never reaches the stock.
  EXPECT_DOUBLE_EQ(stock(cod), 0);
}

TEST_P(KitchenTest, AFixedWorkingDateStoresTheDaysLastSecond) {
  const qint64 cod = addCartonGoods("oil", 1);
  // A copy of the context, so the fixed date holds for this save only.
  PostingContext fixed = ctx();
  fixed.workingDate = "1403/05/10";
  ASSERT_TRUE(saveKitchenEntry(fixed, entry(KitchenBook::Transfers, cod, 1, false, 10)));
  EXPECT_EQ(db().scalar("SELECT saat FROM RTrans").toString(), "23:59:59");
}

// Refusals write nothing.
TEST_P(KitchenTest, RefusedChangesAndDeletesWriteNothing) {
  ScriptedMessages m;
  const qint64 cod = addCartonGoods("salt", 1);
  // The rows are planted by SQL and do not move the stock, so it stays 0 with an empty log. The
  // special time in saat marks the first row as automatic.
  db().exec(planted, "INSERT INTO RTrans (kid, tarikh, saat, tedad, ghymat, sharh) VALUES (?, '1403/05/01', ?, 4, 10, '')",
            {cod, ktext::automaticTime()});
  db().exec(planted, "INSERT INTO RTrans (kid, tarikh, saat, tedad, ghymat, sharh) VALUES (?, '1403/05/02', '10:00:00', 6, 10, '')",
            {cod});
  const QList<KitchenRow> list = rows(KitchenBook::Transfers);
  ASSERT_EQ(list.size(), 2);
  ASSERT_TRUE(isAutomaticKitchenRow(list[0]));
  // Called after each group of refusals: both rows still there, no stock moved, nothing logged.
  auto unchanged = [&] {
    EXPECT_EQ(count("SELECT count(*) FROM RTrans"), 2);
    EXPECT_DOUBLE_EQ(stock(cod), 0);
    EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords"), 0);
  };
  // The automatic row can be neither deleted nor changed.
  EXPECT_FALSE(deleteKitchenRow(ctx(), KitchenBook::Transfers, list[0]));
  KitchenEntry change = entry(KitchenBook::Transfers, cod, 1, false, 10);
  change.replaces = list[0].tid;
  EXPECT_FALSE(saveKitchenEntry(ctx(), change));
  EXPECT_TRUE(m.wasShown(ktext::automaticRow()));
  unchanged();
  // Without the change-and-delete right the service refuses.
  logInClerk(false);
  EXPECT_FALSE(deleteKitchenRow(ctx(), KitchenBook::Transfers, list[1]));
  // Aims at the ordinary row now, so that the refusal comes from the missing right and not from
  // the automatic mark.
  change.replaces = list[1].tid;
  EXPECT_FALSE(saveKitchenEntry(ctx(), change));
  EXPECT_TRUE(m.wasShown(QStringLiteral("برای كاربر فعلی غیر فعال می باشد")));
  unchanged();
  // With the rights restored, the next refusal can only come from the row being gone.
  logInAdministrator();
  // Another computer deleted the row (and logged it) meanwhile.
  onAnotherConnection([&](Database& other, BooksTransaction&) {
    other.exec(planted, "INSERT INTO WDeletedRecords VALUES ('rtrans', ?, '', '')", {QString::number(list[1].tid)});
    other.exec(planted, "DELETE FROM RTrans WHERE TId = ?", {list[1].tid});
  });
  EXPECT_FALSE(deleteKitchenRow(ctx(), KitchenBook::Transfers, list[1]));
  EXPECT_TRUE(m.wasShown(dbtext::alreadyDeleted().trimmed()));
  // Giving back the 6 pieces of the vanished row would have left a stock of 6.
  EXPECT_DOUBLE_EQ(stock(cod), 0);
}

TEST_P(KitchenTest, WasteTakesStockOutAndItsDeleteGivesItBack) {
  ScriptedMessages m;
  const qint64 cod = addCartonGoods("flour", 10);
  const KitchenBook W = KitchenBook::Waste;
  ASSERT_TRUE(saveKitchenEntry(ctx(), entry(W, cod, 3, true, 500)));
  // Three cartons of 10 are stored as 30 pieces, and 500 a carton as 50 a piece.
  EXPECT_DOUBLE_EQ(db().scalar("SELECT tedad FROM RZaye").toDouble(), 30);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT ghymat FROM RZaye").toDouble(), 50);
  EXPECT_DOUBLE_EQ(stock(cod), -30);
  ASSERT_TRUE(deleteKitchenRow(ctx(), W, rows(W).at(0)));
  EXPECT_DOUBLE_EQ(stock(cod), 0);
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'rzaye'"), 1);
  // A row made automatically can be changed and deleted.
  db().exec(planted, "INSERT INTO RZaye (kid, tarikh, saat, tedad, ghymat, sharh) VALUES (?, '1403/05/01', ?, 4, 10, '')",
            {cod, ktext::automaticTime()});
  // The planted row moved no stock, so its 4 pieces are taken out by hand. The change then gives
  // back 4 and takes out 2: -4 + 4 - 2 = -2.
  db().exec(planted, "UPDATE anbar SET tedad = tedad - 4 WHERE cod = ?", {cod});
  KitchenEntry change = entry(W, cod, 2, false, 10);
  change.replaces = rows(W).at(0).tid;
  ASSERT_TRUE(saveKitchenEntry(ctx(), change));
  EXPECT_DOUBLE_EQ(stock(cod), -2);
  // The rows are loaded again, since the change has replaced the one read before.
  ASSERT_TRUE(deleteKitchenRow(ctx(), W, rows(W).at(0)));
  EXPECT_DOUBLE_EQ(stock(cod), 0);
  EXPECT_EQ(count("SELECT count(*) FROM RZaye"), 0);
}

INSTANTIATE_ENGINES(KitchenTest);

}  // namespace
