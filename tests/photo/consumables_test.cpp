// Consumables taken from and returned to stock, on both engines.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "goods/goods_fixture.h"
#include "photo/consumable_texts.h"
#include "photo/consumables.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Each test makes one article, moves it and then looks at three places: the register, the goods
// journal and the article's stock. The counts and several queries cover the whole register, so a
// test relies on starting with no movements in it.
class ConsumablesTest : public GoodsTest {
 protected:
  // `quantity` is in the given unit and `factor` says how many main units that unit holds, so 2
  // with a factor of 10 moves 20. The quantity is passed positive; the direction decides the sign.
  ConsumableMove move(ConsumableDirection d, qint64 cod, double quantity, double factor, const QString& unit) {
    ConsumableMove m;
    m.direction = d;
    m.date = QStringLiteral("1403/02/03");
    m.cod = cod;
    m.quantity = quantity;
    m.factor = factor;
    m.unit = unit;
    // Persian digits with a thousands separator, as a user may type them. The first test expects
    // the number 1200 in the register.
    m.price = QStringLiteral("۱,۲۰۰");
    m.description = QStringLiteral("برای چاپ");
    return m;
  }
  int registerRows() { return count(QStringLiteral("SELECT count(*) FROM amasraf")); }
  // Counts only the rows of the goods book, so entries of other books in the same journal do not
  // matter.
  int journalRows() { return count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE nov = ?"), {words::bookGoods()}); }
};

}  // namespace

TEST_P(ConsumablesTest, TakingPacksWritesTheRegisterTheJournalAndLowersTheStockByMainUnits) {
  const qint64 paper = addGoods(QStringLiteral("کاغذ عکس"), QStringLiteral("1"), 50, 100);
  ScriptedMessages m;
  ASSERT_TRUE(moveConsumables(ctx(), move(ConsumableDirection::Take, paper, 2, 10, QStringLiteral("بسته"))));
  EXPECT_TRUE(m.wasShown(consumetext::done()));
  QSqlQuery q = db().query(QStringLiteral("SELECT Tarikh, KalaID, tedad, Vahed, joz, ghymat, sharh, FID, Saat FROM amasraf"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), QStringLiteral("1403/02/03"));
  EXPECT_EQ(q.value(1).toLongLong(), paper);
  // The register keeps the move as entered, 2 packs with the factor 10 beside it, while the
  // journal and the stock work with the 20 main units.
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2);
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("بسته"));
  EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 10);
  EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 1200);
  EXPECT_EQ(q.value(6).toString(), QStringLiteral("برای چاپ"));
  EXPECT_EQ(q.value(7).toInt(), 0);
  // The time depends on the clock, so only its length is checked, eight characters as in 10:00:00.
  EXPECT_EQ(q.value(8).toString().size(), 8);
  EXPECT_EQ(goodsJournalRows(QStringLiteral("افزایش مواد مصرفی - 20 عدد(واحد اصلی) کاغذ عکس")), 1);
  // 50 in stock less 2 packs of 10 leaves 30.
  EXPECT_DOUBLE_EQ(value(QStringLiteral("tedad"), paper), 30);
}

TEST_P(ConsumablesTest, ReturningMainUnitsRaisesTheStockWithoutAQuestion) {
  const qint64 frame = addGoods(QStringLiteral("قاب"), QStringLiteral("1"), 0, 100);
  ScriptedMessages m;  // any question would fail the test
  ASSERT_TRUE(moveConsumables(ctx(), move(ConsumableDirection::Return, frame, 3, 1, QStringLiteral("عدد"))));
  // The register marks a return by the minus sign. The journal text below says it with the word
  // for decrease and a plain 3.
  EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT tedad FROM amasraf")).toDouble(), -3);
  EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT joz FROM amasraf")).toDouble(), 1);
  EXPECT_EQ(goodsJournalRows(QStringLiteral("كاهش مواد مصرفی - 3 عدد(واحد اصلی) قاب")), 1);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("tedad"), frame), 3);
}

TEST_P(ConsumablesTest, AServiceKeepsItsStockButGetsBothRows) {
  // The group given last makes the article a service. Taking 5 from a stock of 0 would otherwise
  // go negative, yet no answer is queued, so the test also shows that a service raises no
  // question.
  const qint64 service = addGoods(QStringLiteral("چاپ"), QStringLiteral("1"), 0, 100, 0, QStringLiteral("خدمات"));
  ScriptedMessages m;
  ASSERT_TRUE(moveConsumables(ctx(), move(ConsumableDirection::Take, service, 5, 1, QStringLiteral("عدد"))));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("tedad"), service), 0);
  EXPECT_EQ(registerRows(), 1);
  EXPECT_EQ(journalRows(), 1);
}

TEST_P(ConsumablesTest, NoToTheNegativeStockQuestionStoresNothingAndYesGoesBelowZero) {
  const qint64 ink = addGoods(QStringLiteral("جوهر"), QStringLiteral("1"), 1, 100);
  ScriptedMessages m;
  // Taking 2 from a stock of 1 would leave -1, which brings up the question. The expected text
  // ends with the article's name and code, so it must name the right article.
  m.expect(consumetext::negativeStockQuestion() + QStringLiteral("جوهر کد") + QString::number(ink), MR_NO);
  EXPECT_FALSE(moveConsumables(ctx(), move(ConsumableDirection::Take, ink, 2, 1, QStringLiteral("عدد"))));
  // The No has to come before anything is written: register, journal and stock are all still as
  // they were.
  EXPECT_EQ(registerRows(), 0);
  EXPECT_EQ(journalRows(), 0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("tedad"), ink), 1);
  // The same move is tried again with Yes, so the answer alone makes the difference.
  m.expect(consumetext::negativeStockQuestion(), MR_YES);
  EXPECT_TRUE(moveConsumables(ctx(), move(ConsumableDirection::Take, ink, 2, 1, QStringLiteral("عدد"))));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("tedad"), ink), -1);
}

TEST_P(ConsumablesTest, AnArticleDeletedMeanwhileFailsAndStoresNothing) {
  const qint64 gone = addGoods(QStringLiteral("فیلم"), QStringLiteral("1"), 10, 100);
  // The row is removed directly in the table, as if it went after the user had picked the article.
  // The move then holds a code that matches nothing.
  db().exec(planted, QStringLiteral("DELETE FROM anbar WHERE cod = ?"), {gone});
  ScriptedMessages m;
  // A return raises the stock, so no negative-stock question comes up before the missing article
  // is noticed.
  EXPECT_FALSE(moveConsumables(ctx(), move(ConsumableDirection::Return, gone, 1, 1, QStringLiteral("عدد"))));
  EXPECT_TRUE(m.wasShown(QStringLiteral("کالای مورد نظر در انبار موجود نمی باشد\r\nاین کالا حذف شده است")));
  // Neither row may stay behind, or the register and journal would record a move that changed no
  // stock.
  EXPECT_EQ(registerRows(), 0);
  EXPECT_EQ(journalRows(), 0);
}

INSTANTIATE_ENGINES(ConsumablesTest);

// The pick dialog's value as its unit changes: times the second unit's
// factor and back, whole numbers (ties to even) where decimals are off.
TEST(ConsumablePriceInUnit, FollowsTheUnitAndTheDecimals) {
  // `toSecond` chooses between multiplying by the factor and dividing by it; `decimals` off rounds
  // the result to a whole number.
  struct Case {
    const char* name;
    double shown, factor;
    bool toSecond, decimals;
    double expected;
  };
  // The two halves belong together: 25 / 10 = 2.5 gives 2 and 35 / 10 = 3.5 gives 4. Rounding
  // halves up would give 3 for the first, and cutting off would give 3 for the second.
  const Case cases[] = {
      {"a piece to a pack of 10", 1000, 10, true, false, 10000},
      {"a pack of 10 back to a piece", 10000, 10, false, false, 1000},
      {"a third, whole", 1000, 3, false, false, 333},
      {"a third with decimals", 1000, 3, false, true, 1000.0 / 3},
      {"a half rounds to the even 2", 25, 10, false, false, 2},
      {"a half rounds to the even 4", 35, 10, false, false, 4},
      {"decimals kept", 25, 10, false, true, 2.5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(consumablePriceInUnit(c.shown, c.factor, c.toSecond, c.decimals), c.expected) << c.name;
}
