// The kitchen's moves keep the price of one first unit: an article whose
// second unit holds less than one first unit makes it larger than the price
// typed. On both engines a price per first unit its column cannot hold is
// refused in Persian, naming the field and the value, before anything is
// written, and the books' own backup then restores; one as large as the
// column holds saves, and restores.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <optional>

#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/rights.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "fiscal/books_round_trip.h"
#include "fiscal/database_backup.h"
#include "foundation/db/database.h"
#include "goods/goods_item.h"
#include "goods/kitchen.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"

namespace {

class GoodsBoundsTest : public SavedBooksTest {
 protected:
  // An article with a second unit of `ratio` first units, through the goods
  // save; its code, or nothing when the save refused it.
  std::optional<qint64> article(const QString& name, const QString& ratio) {
    GoodsItemForm form;
    form.name = name;
    form.warehouse = QStringLiteral("1");
    form.group = QStringLiteral("خوراکی");
    form.unit1 = QStringLiteral("کیلو");
    form.unit2 = QStringLiteral("بسته");
    form.ratio = ratio;
    form.buyPrice = QStringLiteral("1,000");
    form.salePrice = QStringLiteral("1,000");
    form.vatType = 0;
    form.initialStock = QStringLiteral("100");
    const GoodsSaveResult r = saveNewGoodsItem(ctx(), form);
    if (!r.saved) return std::nullopt;
    return r.code;
  }

  // One second unit of `code` sent to the kitchen or wasted at `price`, as
  // the kitchen's panel hands it over.
  bool oneSecondUnit(KitchenBook book, qint64 code, double price) {
    KitchenEntry e;
    e.book = book;
    e.kid = code;
    e.tarikh = kBoundsDay;
    e.quantity = 1;
    e.secondUnit = true;
    e.price = price;
    return saveKitchenEntry(ctx(), e);
  }

};

std::string shownKitchenMessages(const ScriptedMessages& m) { return m.shown().join(QLatin1Char('\n')).toStdString(); }

struct KitchenPriceCase {
  const char* name;
  KitchenBook book;
  QString ratio;
  double price;  // of one second unit, as typed
  double perFirstUnit;  // what the row would keep
};

// The price box takes fifteen digits; RTrans.ghymat and RZaye.ghymat hold
// less than 10^15.
TEST_P(GoodsBoundsTest, AKitchenPricePerFirstUnitItsColumnCannotHoldIsRefusedAndTheBooksRestore) {
  const KitchenPriceCase cases[] = {
      {"a transfer, half a first unit", KitchenBook::Transfers, QStringLiteral("0.5"), 999999999999999.0,
       1999999999999998.0},
      {"waste, half a first unit", KitchenBook::Waste, QStringLiteral("0.5"), 999999999999999.0, 1999999999999998.0},
      {"a transfer, a thousandth of a first unit", KitchenBook::Transfers, QStringLiteral("0.001"), 1e12, 1e15},
  };
  int n = 0;
  for (const KitchenPriceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages m;
    const QString name = QStringLiteral("برنج %1").arg(++n);
    const std::optional<qint64> rice = article(name, c.ratio);
    ASSERT_TRUE(rice) << shownKitchenMessages(m);
    const QStringList before = rows();
    m.clear();
    EXPECT_FALSE(oneSecondUnit(c.book, *rice, c.price));
    const QString refusal = beyondColumnText(kitchenTable(c.book), QStringLiteral("ghymat"), c.perFirstUnit, name);
    EXPECT_EQ(m.shown(), QStringList{refusal});
    // The field and the value in Persian; no word of the server's.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    EXPECT_FALSE(m.last().contains(latin)) << m.last().toStdString();
    EXPECT_EQ(rows(), before);
    m.clear();
    EXPECT_EQ(backupAndRestore(), QString());
    EXPECT_EQ(rows(), before);
  }
}

TEST_P(GoodsBoundsTest, AKitchenPriceAsLargeAsItsColumnHoldsSavesAndRestores) {
  ScriptedMessages m;
  const std::optional<qint64> rice = article(QStringLiteral("برنج"), QStringLiteral("0.5"));
  ASSERT_TRUE(rice) << shownKitchenMessages(m);
  // Fifteen digits per first unit: 999,999,999,999,998.
  EXPECT_TRUE(oneSecondUnit(KitchenBook::Transfers, *rice, 499999999999999.0)) << shownKitchenMessages(m);
  EXPECT_TRUE(oneSecondUnit(KitchenBook::Waste, *rice, 499999999999999.0)) << shownKitchenMessages(m);
  for (const QString& table : {QStringLiteral("RTrans"), QStringLiteral("RZaye")}) {
    SCOPED_TRACE(table.toStdString());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ghymat FROM ") + table).toDouble(), 999999999999998.0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT tedad FROM ") + table).toDouble(), 0.5);
  }
  const QStringList saved = rows();
  EXPECT_EQ(backupAndRestore(), QString());
  EXPECT_EQ(rows(), saved);
}

INSTANTIATE_ENGINES(GoodsBoundsTest);

}  // namespace
