// Transfers between warehouses and the bulk price change.

#include <gtest/gtest.h>

#include "books/column_values.h"
#include "foundation/db/db_texts.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/goods_texts.h"
#include "goods/goods_transfer.h"
#include "goods_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Moves stock of an article between warehouse rows and changes sale or buy prices in bulk, then
// reads the database back to check amounts, prices, day book rows and messages. Each test plants
// goods rows, scripts the answers to the questions it expects, calls transferBetweenWarehouses or
// changePricesInBulk, and compares the outcome with the stored values. A refusal is checked from
// both sides: the returned outcome or -1, and rows that still hold their earlier values. Answers
// must be scripted before the call that asks, and the message object is shared by the steps of a
// test, so what it has shown accumulates until it is cleared.
class TransferTest : public GoodsTest {
 protected:
  // Fills a request as it would stand at the moment of asking: stock and price of the source row
  // are read from the database here, not at the transfer. A test that transfers twice therefore
  // builds a new request each time, since the first transfer has changed the stock. The quantity
  // stays text, so that parsing and rounding are tested as well.
  TransferRequest request(qint64 source, const QString& kala, const QString& from, const QString& to,
                          const QString& quantity, const QString& rule) {
    TransferRequest r;
    r.sourceCode = source;
    r.kala = kala;
    r.sourceWarehouse = from;
    r.destination = to;
    r.quantity = quantity;
    r.sourceStock = value("tedad", source);
    r.sourcePrice = value("ghymat", source);
    r.priceRule = rule;
    return r;
  }
};

// The source row is 20 in stock at 130 and the destination's price is 100; each case moves 5. For
// "miyan" over a stock of 10 the new price is (10 × 100 + 5 × 130) / 15 = 110. Over a stock of -2
// no average is taken and the price becomes the source's 130.
struct PriceRuleCase {
  const char* name;
  QString rule;
  double destStock;
  double expectedStock;
  double expectedPrice;
};

TEST_P(TransferTest, DestinationPriceFollowsTheRule) {
  const std::vector<PriceRuleCase> cases = {
      {"average", "miyan", 10, 15, 110},
      {"average over negative stock", "miyan", -2, 3, 130},
      {"the day's price", "rooz", 10, 15, 130},
      {"unchanged", "nochg", 10, 15, 100},
  };
  for (const PriceRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the goods rows of the previous case, so that "tv" has one row in each warehouse. The
    // day book is not cleared, and the count after the loop relies on that.
    db().exec(planted, "DELETE FROM anbar");
    const qint64 src = addGoods("tv", "a", 20, 130);
    const qint64 dst = addGoods("tv", "b", c.destStock, 100);
    ScriptedMessages m;
    EXPECT_EQ(transferBetweenWarehouses(ctx(), request(src, "tv", "a", "b", "5", c.rule)), TransferOutcome::Done);
    EXPECT_DOUBLE_EQ(value("tedad", src), 15);
    EXPECT_DOUBLE_EQ(value("tedad", dst), c.expectedStock);
    EXPECT_DOUBLE_EQ(value("ghymat", dst), c.expectedPrice);
  }
  // All four cases move 5 of "tv" from "a" to "b", so their day book rows carry the same text and
  // add up to 4.
  EXPECT_EQ(goodsJournalRows(gtext::transferJournalHead() + "5" + gtext::transferJournalUnits() + "tv" +
                             gtext::fromWarehouse() + "a" + gtext::toWord() + "b"),
            4);
}

// Follows one pair of rows through several transfers, so each expected stock builds on the one
// before: 3 and 4, then -2 and 9 after moving 5, then 4 and 3 after moving -6. The refused
// quantities at the end come after the last stock check.
TEST_P(TransferTest, QuestionsAndSignsOfTheQuantity) {
  const qint64 src = addGoods("tv", "a", 3, 130);
  const qint64 dst = addGoods("tv", "b", 4, 100);
  const qint64 lookalike = addGoods("t_", "b", 4, 100);  // "_" must not match "v"
  // Another article in the destination warehouse; its stock must stay 4, which shows that the row
  // is found by article and not by warehouse alone.
  const qint64 other = addGoods("radio", "b", 4, 100);
  ScriptedMessages m;
  m.expect(gtext::transferAboveStock(), MR_NO);
  EXPECT_EQ(transferBetweenWarehouses(ctx(), request(src, "tv", "a", "b", "5", "nochg")), TransferOutcome::QuantityRefused);
  m.expect(gtext::transferAboveStock(), MR_YES);
  // The same request as the refused one: only the answer differs, and Yes lets the source stock go
  // below zero, 3 - 5 = -2.
  EXPECT_EQ(transferBetweenWarehouses(ctx(), request(src, "tv", "a", "b", "5", "nochg")), TransferOutcome::Done);
  EXPECT_DOUBLE_EQ(value("tedad", src), -2);
  EXPECT_DOUBLE_EQ(value("tedad", dst), 9);

  // A negative quantity, after its question, moves stock back and nothing else.
  m.expect(gtext::transferNonPositive(), MR_YES);
  EXPECT_EQ(transferBetweenWarehouses(ctx(), request(src, "tv", "a", "b", "-6", "nochg")), TransferOutcome::Done);
  EXPECT_DOUBLE_EQ(value("tedad", src), 4);
  EXPECT_DOUBLE_EQ(value("tedad", dst), 3);
  EXPECT_DOUBLE_EQ(value("tedad", lookalike), 4);
  EXPECT_DOUBLE_EQ(value("tedad", other), 4);

  m.expect(gtext::transferNonPositive(), MR_NO);
  EXPECT_EQ(transferBetweenWarehouses(ctx(), request(src, "tv", "a", "b", "0", "nochg")), TransferOutcome::QuantityRefused);
  // Text that is no number is refused with a conversion error, and no question is scripted for it.
  EXPECT_EQ(transferBetweenWarehouses(ctx(), request(src, "tv", "a", "b", "2x", "nochg")), TransferOutcome::QuantityRefused);
  EXPECT_TRUE(m.wasShown(digitConversionErrorText()));
}

TEST_P(TransferTest, AMissingRowOnEitherSideMovesNothing) {
  const qint64 src = addGoods("tv", "a", 10, 130);
  const qint64 dst = addGoods("tv", "b", 4, 100);
  addGoods("solo", "a", 10, 1);
  ScriptedMessages m;
  // "solo" has a row in warehouse "a" only, and the source warehouse is not offered as its own
  // destination, so the list is empty.
  EXPECT_TRUE(transferDestinations(db(), "solo", "a").isEmpty());
  EXPECT_EQ(transferDestinations(db(), "tv", "a"), QStringList{"b"});
  EXPECT_EQ(transferBetweenWarehouses(ctx(), request(src, "tv", "a", "", "1", "rooz")), TransferOutcome::NoDestination);
  EXPECT_TRUE(m.wasShown(gtext::noOtherWarehouse()));

  // "tv" has no row in warehouse "c". The source must still hold 10 afterwards: a transfer that
  // cannot reach its destination may not leave the withdrawal behind.
  TransferRequest gone = request(src, "tv", "a", "c", "1", "rooz");
  EXPECT_EQ(transferBetweenWarehouses(ctx(), gone), TransferOutcome::Failed);
  EXPECT_EQ(m.last(), dbtext::rowChangedOrDeleted());
  EXPECT_DOUBLE_EQ(value("tedad", src), 10);

  // The request goes on naming "tv" while its source code now belongs to "tv2". The code alone is
  // not enough to find the source: the name must match too, or stock of one article would be added
  // to another.
  TransferRequest renamed = request(src, "tv", "a", "b", "1", "rooz");
  db().exec(planted, "UPDATE anbar SET kala = 'tv2' WHERE cod = ?", {src});
  EXPECT_EQ(transferBetweenWarehouses(ctx(), renamed), TransferOutcome::Failed);
  EXPECT_DOUBLE_EQ(value("tedad", dst), 4);
  // Covers all the attempts above: none of them may leave a goods row in the day book.
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE nov = ?", {words::bookGoods()}), 0);
}

// A quantity typed with a fourth decimal is rounded once, to the three
// places the stock keeps, and that same amount leaves one row and reaches the
// other: the article's stock over both warehouses stays what it was.
struct RoundedQuantityCase {
  const char* name;
  // Kept as text, as typed, so that the case reaches the transfer's own parsing and rounding.
  QString quantity;
  // The amount after rounding to three places, a half going away from zero: 2.0015 moves 2.002,
  // and -0.0005 moves -0.001.
  double moved;  // 0: refused
};

TEST_P(TransferTest, AQuantityIsRoundedOnceAndTheSameOnBothSides) {
  const std::vector<RoundedQuantityCase> cases = {
      {"a half of the last place", "0.0005", 0.001},
      {"a half of the last place taken back", "-0.0005", -0.001},
      {"a half above a whole", "2.0015", 2.002},
      {"below a half", "1.0004", 1},
      {"rounding to nothing", "0.0004", 0},
  };
  for (const RoundedQuantityCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec(planted, "DELETE FROM anbar");
    const qint64 src = addGoods("tv", "a", 10, 130);
    const qint64 dst = addGoods("tv", "b", 4, 100);
    ScriptedMessages m;
    // Only the negative case asks a question. "0.0004" is above zero as typed and is refused for
    // what it rounds to, without a question.
    if (c.moved < 0) m.expect(gtext::transferNonPositive(), MR_YES);
    const TransferOutcome outcome = transferBetweenWarehouses(ctx(), request(src, "tv", "a", "b", c.quantity, "rooz"));
    // Checked before the cases part, because it holds for a refused quantity too: 10 + 4 = 14
    // whatever was moved.
    EXPECT_DOUBLE_EQ(value("tedad", src) + value("tedad", dst), 14);
    if (c.moved == 0) {
      EXPECT_EQ(outcome, TransferOutcome::QuantityRefused);
      EXPECT_EQ(m.last(), gtext::transferRoundsToNothing(3));
      EXPECT_DOUBLE_EQ(value("tedad", src), 10);
      continue;
    }
    EXPECT_EQ(outcome, TransferOutcome::Done);
    // The expected stock is rounded like the stored one, so that the binary remainder of the
    // subtraction plays no part: 10 - 2.002 is compared as 7.998.
    EXPECT_DOUBLE_EQ(value("tedad", src), roundTo(10 - c.moved, 3));
    EXPECT_DOUBLE_EQ(value("tedad", dst), roundTo(4 + c.moved, 3));
    // The day book tells the amount moved.
    EXPECT_EQ(goodsJournalRows(gtext::transferJournalHead() + shortestDecimal(c.moved) + gtext::transferJournalUnits() +
                               "tv" + gtext::fromWarehouse() + "a" + gtext::toWord() + "b"),
              1);
  }
}

// ---- bulk price change

// A percent raises a price by B/100·V rounded once to a whole amount, a half
// away from zero, the same on both engines: SQLite keeps a whole price as an
// integer (150 / 100 is 1 there), and the binary value of a decimal percent
// falls on either side of a half (1.16 × 12.5 and 5500 × 0.7 / 100 come out
// below it).
struct PercentCase {
  const char* name;
  // Chooses between the two rows of price lists. In the cases here the upper row (false) changes a
  // price by a percent of itself, and the lower row (true) sets a sale price from the buy price.
  bool lowerRow;
  // Its meaning depends on lowerRow: 0, 1, 2 are ghymat, ghymatf, p2 in the upper row, while 0, 1
  // are ghymatf, p2 in the lower one.
  int priceIndex;  // multiPrice lists
  const char* column;  // the column changed
  const char* baseColumn;  // the column the percent is of
  double price;
  QString percent;
  // The raise is rounded, not the resulting price: 10% of 150.5 is 15.05, rounded to 15, giving
  // 165.5. For 116 at -12.5% the change of -14.5 becomes -15, giving 101.
  double expected;
};

TEST_P(TransferTest, APercentIsOfTheExactPriceRoundedOnceAHalfAwayFromZero) {
  const std::vector<PercentCase> cases = {
      {"sale 150 +10%", false, 1, "ghymatf", "ghymatf", 150, "10", 165},
      {"sale 155 +10%", false, 1, "ghymatf", "ghymatf", 155, "10", 171},
      {"sale 99 +50%", false, 1, "ghymatf", "ghymatf", 99, "50", 149},
      {"sale 1,250 +10%", false, 1, "ghymatf", "ghymatf", 1250, "10", 1375},
      {"buy 150 +10%", false, 0, "ghymat", "ghymat", 150, "10", 165},
      {"buy 155 +10%", false, 0, "ghymat", "ghymat", 155, "10", 171},
      {"buy 99 +50%", false, 0, "ghymat", "ghymat", 99, "50", 149},
      {"buy 1,250 +10%", false, 0, "ghymat", "ghymat", 1250, "10", 1375},
      {"sale from buy 150 +10%", true, 0, "ghymatf", "ghymat", 150, "10", 165},
      {"sale from buy 155 +10%", true, 0, "ghymatf", "ghymat", 155, "10", 171},
      {"sale from buy 99 +50%", true, 0, "ghymatf", "ghymat", 99, "50", 149},
      {"sale from buy 1,250 +10%", true, 0, "ghymatf", "ghymat", 1250, "10", 1375},
      {"sale 116 +12.5%, a half", false, 1, "ghymatf", "ghymatf", 116, "12.5", 131},
      {"sale 5,500 +0.7%, a half", false, 1, "ghymatf", "ghymatf", 5500, "0.7", 5539},
      {"sale 2 from buy 116 +12.5%", true, 1, "p2", "ghymat", 116, "12.5", 131},
      {"sale 2 of 5,500 +0.7%", false, 2, "p2", "p2", 5500, "0.7", 5539},
      {"sale 116 -12.5%, a half away from zero", false, 1, "ghymatf", "ghymatf", 116, "-12.5", 101},
      {"a price with decimals", false, 1, "ghymatf", "ghymatf", 150.5, "10", 165.5},
      {"sale 1,004 +10%, below a half", false, 1, "ghymatf", "ghymatf", 1004, "10", 1104},
      // Prices past 2^53 thousandths: no digit is lost on the way.
      {"sale 123,456,789,012,345 +10%, a half", false, 1, "ghymatf", "ghymatf", 123456789012345, "10",
       135802467913580},
      {"buy 123,456,789,012,345 +10%, a half", false, 0, "ghymat", "ghymat", 123456789012345, "10",
       135802467913580},
      {"sale 2 of 9,876,543,210,123.125 +400%, a half", false, 2, "p2", "p2", 9876543210123.125, "400",
       49382716050616.125},
  };
  for (const PercentCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec(planted, "DELETE FROM anbar");
    const qint64 row = addGoods("a", "0", 1, 7, 7);
    const qint64 other = addGoods("b", "0", 1, 7, 7);
    // Both rows start from the same base price, which the row left out of the codes must still
    // hold after the change.
    for (const qint64 cod : {row, other})
      db().exec(planted, QStringLiteral("UPDATE anbar SET %1 = ? WHERE cod = ?").arg(QLatin1String(c.baseColumn)),
                {c.price, cod});
    ScriptedMessages m;
    // A percent outside the range above 0 up to 100 is asked about first; here that is -12.5 and
    // 400.
    if (c.percent.toDouble() <= 0 || c.percent.toDouble() > 100) m.expect(gtext::percentOutOfRange(), MR_YES);
    BulkPriceRequest r;
    r.lowerRow = c.lowerRow;
    r.priceIndex = c.priceIndex;
    r.kindIndex = 0;  // درصد
    r.amount = c.percent;
    r.codes = {row};
    EXPECT_EQ(changePricesInBulk(db(), r, true), 1);
    EXPECT_DOUBLE_EQ(value(QLatin1String(c.column), row), c.expected);
    EXPECT_DOUBLE_EQ(value(QLatin1String(c.baseColumn), other), c.price);
    // The closing message names the changed price by its caption, so the index must be looked up
    // in the list of the same row that the request chose.
    const QStringList captions = c.lowerRow ? bulkPriceLowerCaptions(true) : bulkPriceUpperCaptions(true);
    EXPECT_EQ(m.last(), gtext::pricesHead() + captions.at(c.priceIndex) + gtext::pricesChanged());
  }
}

// A percent of more places than the whole-number computation holds is
// refused, not rounded, and changes nothing.
TEST_P(TransferTest, APercentOfTooManyPlacesIsRefused) {
  const qint64 row = addGoods("a", "0", 1, 7, 116);
  ScriptedMessages m;
  BulkPriceRequest r;
  r.priceIndex = 1;
  r.kindIndex = 0;
  r.amount = "12.5000000001";
  r.codes = {row};
  // -1 stands for a refused change; otherwise the result is the number of rows changed.
  EXPECT_EQ(changePricesInBulk(db(), r, false), -1);
  EXPECT_EQ(m.shown(), QStringList{gtext::percentTooPrecise()});
  EXPECT_DOUBLE_EQ(value("ghymatf", row), 116);
  r.amount = "12.000001";  // six places are still worked exactly
  EXPECT_EQ(changePricesInBulk(db(), r, false), 1);
  // 12.000001% of 116 is 13.92000116, rounded to 14, so the price becomes 130.
  EXPECT_DOUBLE_EQ(value("ghymatf", row), 130);
}

// A percent that takes a price far past what its column holds is refused
// in Persian, named by its article, before the database works it (the
// server would tell its own English overflow), and nothing changes.
TEST_P(TransferTest, AnAbsurdPercentIsRefusedByTheColumn) {
  // Row "a" alone would still fit its column: 1000 raised by this percent is about 10^10. Only "b"
  // goes too far, yet "a" must keep its price as well, so the change is all or nothing.
  const qint64 a = addGoods("a", "0", 1, 7, 1000);
  const qint64 b = addGoods("b", "0", 1, 7, 1000000000000);
  ScriptedMessages m;
  // Yes to the range question does not force the change through; the column's limit is checked
  // after it.
  m.expect(gtext::percentOutOfRange(), MR_YES);
  BulkPriceRequest r;
  r.priceIndex = 1;
  r.kindIndex = 0;
  r.amount = "1000000000";
  r.codes = {a, b};
  EXPECT_EQ(changePricesInBulk(db(), r, false), -1);
  const double far = 1000000000000.0 + 1000000000000.0 * 1000000000.0 / 100;
  EXPECT_EQ(m.last(), beyondColumnText(QStringLiteral("anbar"), QStringLiteral("ghymatf"), far, QStringLiteral("b")));
  EXPECT_DOUBLE_EQ(value("ghymatf", a), 1000);
  EXPECT_DOUBLE_EQ(value("ghymatf", b), 1000000000000);
}

// One run of changes on the same three rows, so later expectations build on earlier ones: "a" goes
// 1004, 1104, 1105 and "c" goes 3000, 3300, 3301. The requests are copied from the first one and
// alter only what the step is about.
TEST_P(TransferTest, BulkPriceChangesExactlyTheChosenRows) {
  const qint64 a = addGoods("a", "0", 1, 200, 1004);
  const qint64 b = addGoods("b", "0", 1, 300, 2000);
  const qint64 c = addGoods("c", "0", 1, 400, 3000);
  ScriptedMessages m;
  BulkPriceRequest up;
  up.priceIndex = 1;  // فروش
  up.kindIndex = 0;  // درصد
  up.amount = "10";
  up.codes = {a, c};
  EXPECT_EQ(changePricesInBulk(db(), up, false), 2);
  EXPECT_DOUBLE_EQ(value("ghymatf", a), 1104);  // 100.4 is rounded to 100
  EXPECT_DOUBLE_EQ(value("ghymatf", b), 2000);
  EXPECT_DOUBLE_EQ(value("ghymatf", c), 3300);
  EXPECT_TRUE(m.wasShown(gtext::pricesHead() + gtext::colSale() + gtext::pricesChanged()));

  BulkPriceRequest fromBuy;
  fromBuy.lowerRow = true;
  fromBuy.priceIndex = 1;  // فروش2
  // Kind 1 adds a fixed amount instead of a percent: the buy price 300 plus 500 gives 800 in p2.
  fromBuy.kindIndex = 1;
  fromBuy.amount = "500";
  fromBuy.codes = {b};
  EXPECT_EQ(changePricesInBulk(db(), fromBuy, true), 1);
  EXPECT_DOUBLE_EQ(value("p2", b), 800);

  BulkPriceRequest lower = up;
  lower.kindIndex = 1;
  // A negative amount lowers the price once its question is answered Yes: 2000 - 4 = 1996.
  lower.amount = "-4";
  lower.codes = {b};
  m.expect(gtext::amountNonPositive(), MR_YES);
  EXPECT_EQ(changePricesInBulk(db(), lower, false), 1);
  EXPECT_DOUBLE_EQ(value("ghymatf", b), 1996);

  BulkPriceRequest none = up;
  none.kindIndex = -1;
  EXPECT_EQ(changePricesInBulk(db(), none, false), -1);
  EXPECT_TRUE(m.wasShown(gtext::priceKindMissing()));
  BulkPriceRequest text = up;
  text.amount = "ten";
  EXPECT_EQ(changePricesInBulk(db(), text, false), -1);
  // The percent of 150 is refused by the answer No, not by the range itself.
  m.expect(gtext::percentOutOfRange(), MR_NO);
  BulkPriceRequest over = up;
  over.amount = "150";
  EXPECT_EQ(changePricesInBulk(db(), over, false), -1);
  // Still 1104 after the four refused or unrelated changes above.
  EXPECT_DOUBLE_EQ(value("ghymatf", a), 1104);

  // A long list of codes, split over several statements, changes the same rows.
  BulkPriceRequest many = up;
  many.kindIndex = 1;
  many.amount = "1";
  many.codes = {a};
  // Codes that belong to no row here. The real ones stand first and last, so both ends of the
  // split list are put to the test, and the result counts the 2 rows changed, not the 1202 codes
  // given.
  for (int i = 0; i < 1200; ++i) many.codes << 100000 + i;
  many.codes << c;
  EXPECT_EQ(changePricesInBulk(db(), many, false), 2);
  EXPECT_DOUBLE_EQ(value("ghymatf", c), 3301);

  // A price its column cannot hold (ghymatf DECIMAL(18,3): below 10^15)
  // refuses the whole change, named by its article, and changes nothing.
  db().exec(planted, QStringLiteral("UPDATE anbar SET ghymatf = ? WHERE cod = ?"), {999999999999000.0, c});
  // 999999999999000 + 1000 is exactly 10^15, the first value the column cannot hold, so this tests
  // the limit itself.
  BulkPriceRequest beyond = up;
  beyond.kindIndex = 1;
  beyond.amount = "1000";
  beyond.codes = {a, c};
  // Drops the messages of the earlier steps, since the next check compares the whole list shown.
  m.clear();
  EXPECT_EQ(changePricesInBulk(db(), beyond, false), -1);
  EXPECT_EQ(m.shown(), QStringList{beyondColumnText(QStringLiteral("anbar"), QStringLiteral("ghymatf"), 1e15,
                                                    QStringLiteral("c"))});
  // "a" would have fitted at 2105, but it keeps 1105 because "c" was refused in the same change.
  EXPECT_DOUBLE_EQ(value("ghymatf", a), 1105);
  EXPECT_DOUBLE_EQ(value("ghymatf", c), 999999999999000.0);
}

}  // namespace

// GoogleTest runs a TEST_P only for the parameters its suite is instantiated with, so the tests
// above depend on this line to run at all.
INSTANTIATE_ENGINES(TransferTest);
