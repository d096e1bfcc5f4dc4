// Consumer prices and the customers' price check, on both engines.

#include <gtest/gtest.h>

#include "books/schema/schema_upgrade.h"
#include "foundation/db/query_routines.h"
#include "goods/consumer_prices.h"
#include "goods/goods_fixture.h"
#include "goods/price_check.h"
#include "goods/price_texts.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Checks the two uses of prices: the consumer price kept in its own table, with the grid that
// lists and searches it, and the text a customer gets from the price check. Prices typed into the
// prompt are stored and then read back directly or through the model. The model holds what it
// loaded, so load comes after the goods and prices are set. The price check takes one search text
// and returns ready lines joined by CR LF.
class PricesTest : public GoodsTest {
 protected:
  void setBarcode(qint64 cod, const QString& barcode) {
    db().exec(planted, QStringLiteral("UPDATE anbar SET barcode = ? WHERE cod = ?"), {barcode, cod});
  }
  // Counting the rows shows what reading the price cannot: whether a second row was added for the
  // same article.
  int priceRows(qint64 cod) {
    return count(QStringLiteral("SELECT count(*) FROM NConsumerPrice WHERE kalakey = ?"), {cod});
  }
};

}  // namespace

TEST_P(PricesTest, AFirstPriceAddsTheRowAndTheNextChangesIt) {
  const qint64 a = addGoods(QStringLiteral("چای"), QStringLiteral("1"), 5, 100, 150);
  const qint64 b = addGoods(QStringLiteral("قند"), QStringLiteral("1"), 5, 100, 150);
  ScriptedMessages m;
  // Persian digits, thousands separators and a decimal point in one input; it has to come out as
  // 12500.5.
  m.expectInput(pricetext::pricePrompt(), QStringLiteral("۱۲,۵۰۰.۵"));
  EXPECT_TRUE(askConsumerPrice(db(), a, consumerPriceOf(db(), a)));
  EXPECT_EQ(priceRows(a), 1);
  EXPECT_DOUBLE_EQ(*consumerPriceOf(db(), a), 12500.5);
  m.expectInput(pricetext::pricePrompt(), QStringLiteral("13000"));
  EXPECT_TRUE(askConsumerPrice(db(), a, consumerPriceOf(db(), a)));
  // Still one row: the second price has overwritten the first.
  EXPECT_EQ(priceRows(a), 1);
  EXPECT_DOUBLE_EQ(*consumerPriceOf(db(), a), 13000);
  // Cancel changes nothing.
  m.expectInput(pricetext::pricePrompt(), QString());
  // A null string stands for a cancelled prompt, and nullopt for an article without a price so
  // far.
  EXPECT_FALSE(askConsumerPrice(db(), b, std::nullopt));
  EXPECT_EQ(priceRows(b), 0);

  ConsumerPriceModel model;
  model.load(db());
  // Articles without a price are listed too, with an empty price cell.
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.data(model.index(model.rowOfCode(a), kCpPrice)).toString(), QStringLiteral("13,000"));
  EXPECT_EQ(model.data(model.index(model.rowOfCode(b), kCpPrice)).toString(), QString());
}

TEST_P(PricesTest, DigitsFilterByCodeAndOtherTextByName) {
  const qint64 a = addGoods(QStringLiteral("O'Neil tea"), QStringLiteral("1"), 1, 1);
  addGoods(QStringLiteral("چای 25"), QStringLiteral("1"), 1, 1);
  addGoods(QStringLiteral("100% قهوه"), QStringLiteral("1"), 1, 1);
  ConsumerPriceModel model;
  model.load(db());
  GridSearchFilter filter;
  filter.setSourceModel(&model);
  setConsumerPriceColumnKinds(filter);
  auto names = [&] {
    QStringList n;
    for (int r = 0; r < filter.rowCount(); ++r) n << filter.data(filter.index(r, kCpKala)).toString();
    return n;
  };
  // Persian digits become Latin and find the code, not the name holding them.
  const QString code = QString::number(a).replace(QLatin1Char('1'), QChar(0x06F1));
  // Returns the text it really searched for, here the code in Latin digits. The article named with
  // 25 shows that digits alone are not looked up in names.
  EXPECT_EQ(applyConsumerPriceSearch(filter, code), QString::number(a));
  EXPECT_EQ(names(), QStringList{QStringLiteral("O'Neil tea")});
  applyConsumerPriceSearch(filter, QStringLiteral("o'neil"));
  EXPECT_EQ(names(), QStringList{QStringLiteral("O'Neil tea")});
  // The percent sign makes this text more than digits, so it is looked up in the names.
  applyConsumerPriceSearch(filter, QStringLiteral("0%"));
  EXPECT_EQ(names(), QStringList{QStringLiteral("100% قهوه")});
  // An empty text lifts the filter and brings all three rows back.
  applyConsumerPriceSearch(filter, QString());
  EXPECT_EQ(filter.rowCount(), 3);
}

TEST_P(PricesTest, PriceCheckFindsCodeOrBarcodeOrName) {
  const qint64 tea = addGoods(QStringLiteral("چای"), QStringLiteral("1"), 12, 100, 25000);
  const qint64 sugar = addGoods(QStringLiteral("قند"), QStringLiteral("1"), -3, 100, 1500);
  // Another article whose barcode is the tea's code.
  setBarcode(sugar, QString::number(tea));
  // The number is the tea's code and the sugar's barcode, so both are found. The sugar's stock of
  // -3 is shown to the customer as 0.
  const QString both = priceCheckText(db(), QString::number(tea));
  // By name in code point order: "ق" comes before "چ".
  EXPECT_EQ(both, QStringLiteral("*تعداد 2 رکورد یافت شد*\r\nقند\r\nموجودی: 0\r\nقیمت: 1,500\r\n---------\r\n"
                                 "چای\r\nموجودی: 12\r\nقیمت: 25,000"));
  // Persian digits find the same; a long barcode is no code.
  setBarcode(tea, QStringLiteral("6260000000017"));
  EXPECT_EQ(priceCheckText(db(), QStringLiteral("۶۲۶۰۰۰۰۰۰۰۰۱۷")), QStringLiteral("چای\r\nموجودی: 12\r\nقیمت: 25,000"));
  // Eleven digits go beyond a 32-bit number; the search still ends with the normal answer.
  EXPECT_EQ(priceCheckText(db(), QStringLiteral("99999999999")), pricetext::nothingFound());
  EXPECT_EQ(priceCheckText(db(), QStringLiteral("قهوه")), QStringLiteral("موردی یافت نشد"));
  // The percent sign is plain text here. As a wildcard it would have found both articles.
  EXPECT_EQ(priceCheckText(db(), QStringLiteral("%")), pricetext::nothingFound());
  // Blanks alone give an empty text, not the message that nothing was found.
  EXPECT_EQ(priceCheckText(db(), QStringLiteral("  ")), QString());
}

TEST_P(PricesTest, PriceCheckShowsTheFirstTwoOfSeveralLargerStockFirst) {
  addGoods(QStringLiteral("شیر"), QStringLiteral("1"), 4, 10, 900);
  addGoods(QStringLiteral("شیر"), QStringLiteral("2"), 40, 10, 900);
  // This name only begins with the search text. It is found, but sorts after the two exact names
  // although its stock of 7 is larger than 4: the name comes before the stock.
  addGoods(QStringLiteral("شیرینی"), QStringLiteral("1"), 7, 10, 5000);
  const QStringList lines = priceCheckText(db(), QStringLiteral("شیر")).split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines.first(), QStringLiteral("*تعداد 3 رکورد یافت شد*"));
  EXPECT_EQ(lines.at(2), QStringLiteral("موجودی: 40"));
  EXPECT_EQ(lines.at(6), QStringLiteral("موجودی: 4"));
  EXPECT_EQ(lines.size(), 8);  // the third row is counted, not shown
  EXPECT_FALSE(lines.join(QLatin1Char(' ')).contains(QStringLiteral("شیرینی")));
}

TEST_P(PricesTest, OneRowPerArticleAndTheUpgradeKeepsTheLastStored) {
  const qint64 a = addGoods(QStringLiteral("چای"), QStringLiteral("1"), 5, 100, 150);
  setConsumerPrice(db(), a, 10);
  // The unique index on the article's key refuses a second price, even when it is written past
  // setConsumerPrice.
  EXPECT_THROW(db().exec(planted, QStringLiteral("INSERT INTO NConsumerPrice (Kalakey, ConsumerPrice) VALUES (?, 11)"), {a}),
               DbError);
  // A database of an earlier version, with two prices of one article.
  db().execRaw(QStringLiteral("DROP INDEX ix_NConsumerPrice_kalakey"));
  // Possible only because the index has just been dropped.
  db().exec(planted, QStringLiteral("INSERT INTO NConsumerPrice (Kalakey, ConsumerPrice) VALUES (?, 12)"), {a});
  EXPECT_EQ(priceRows(a), 2);
  const SchemaUpgradeResult r = upgradeSchema(db());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(priceRows(a), 1);
  // Of the stored 10 and 12, the later one survives the upgrade.
  EXPECT_DOUBLE_EQ(*consumerPriceOf(db(), a), 12);
  // After the clean-up the ordinary way of setting a price works again.
  setConsumerPrice(db(), a, 13);
  EXPECT_DOUBLE_EQ(*consumerPriceOf(db(), a), 13);
}

INSTANTIATE_ENGINES(PricesTest);
