// Where the list models keep their rows: plain rows in blocks, texts one after
// another in blocks, the blocks going back to a shared cache when a store is
// emptied, and the range of rows made on demand.

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

#include "foundation/row_store.h"

namespace {

struct Row {
  qint64 key = 0;
  double amount = 0;
  TextStore::Ref text;
};

QString textOf(int i) { return QStringLiteral("متن شماره %1 ").arg(i).repeated(1 + i % 7); }

}  // namespace

TEST(RowStore, KeepsRowsAndTextsAcrossBlocks) {
  RowStore<Row> rows;
  TextStore texts;
  // Enough rows and text for several blocks of each.
  const int count = static_cast<int>(RowStore<Row>::kPerBlock) * 2 + 5;
  for (int i = 0; i < count; ++i) rows.push_back({i, i * 1.5, texts.add(textOf(i))});
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(count));
  for (int i : {0, 1, static_cast<int>(RowStore<Row>::kPerBlock) - 1, static_cast<int>(RowStore<Row>::kPerBlock),
                count / 2, count - 1}) {
    EXPECT_EQ(rows[i].key, i);
    EXPECT_DOUBLE_EQ(rows[i].amount, i * 1.5);
    EXPECT_EQ(texts.text(rows[i].text), textOf(i));
  }
  // Every text, not only those at the edges.
  int wrong = 0;
  for (int i = 0; i < count; ++i)
    if (texts.view(rows[i].text) != textOf(i)) ++wrong;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(rows.back().key, count - 1);
}

TEST(RowStore, EmptyLongAndTypedTexts) {
  TextStore texts;
  const TextStore::Ref empty = texts.add(QString());
  const TextStore::Ref blank = texts.add(QStringLiteral(""));
  // Longer than a block: kept apart, whole.
  const QString longText = QStringLiteral("ب").repeated(static_cast<int>(rowblocks::kBlockBytes));
  const TextStore::Ref whole = texts.add(longText);
  const TextStore::Ref after = texts.add(QStringLiteral("پس از آن"));
  EXPECT_TRUE(texts.text(empty).isEmpty());
  EXPECT_TRUE(texts.text(blank).isEmpty());
  EXPECT_EQ(texts.text(whole), longText);
  EXPECT_EQ(texts.text(after), QStringLiteral("پس از آن"));

  // A value reads as QVariant::toString gives it.
  const QList<QVariant> values = {QVariant(QStringLiteral("فروش")), QVariant(qint64(1234567890123)),
                                  QVariant(12.5), QVariant(QMetaType::fromType<QString>()),
                                  QVariant(QMetaType::fromType<qint64>()), QVariant()};
  for (const QVariant& v : values) EXPECT_EQ(texts.text(texts.add(v)), v.toString()) << v.typeName();
}

TEST(RowStore, EmptiedStoresGiveTheirBlocksToTheNext) {
  std::vector<const void*> first;
  {
    RowStore<Row> rows;
    for (int i = 0; i < 10; ++i) rows.push_back({i, 0, {}});
    first.push_back(&rows[0]);
    rows.clear();
    EXPECT_TRUE(rows.empty());
    // The block that was given back serves the next fill.
    rows.push_back({7, 0, {}});
    EXPECT_EQ(static_cast<const void*>(&rows[0]), first.front());
    EXPECT_EQ(rows[0].key, 7);
  }
  // And a store made afterwards, as a list window opened next.
  RowStore<Row> next;
  next.push_back({8, 0, {}});
  EXPECT_EQ(static_cast<const void*>(&next[0]), first.front());
}

namespace {
struct Numbers {
  int rowCount() const { return 4; }
  QString row(int i) const { return QString::number(i * i); }
};
}  // namespace

TEST(RowStore, RangeMakesEachRowOnDemand) {
  Numbers model;
  const RowRange<Numbers, QString> range(&model);
  QStringList seen;
  for (const QString& r : range) seen << r;
  EXPECT_EQ(seen, QStringList({"0", "1", "4", "9"}));
  // Two calls of a range's ends walk the same rows.
  const QList<QString> copied(RowRange<Numbers, QString>(&model).begin(), RowRange<Numbers, QString>(&model).end());
  EXPECT_EQ(copied, seen);
  EXPECT_EQ(range.size(), 4);
}
