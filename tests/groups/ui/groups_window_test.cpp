// The groups window drives the groups logic and shows the result: every name
// whole, and a Latin name as it was typed, in the list and in its messages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include "books/stored_words.h"
#include "groups/groups_texts.h"
#include "groups/ui/groups_window.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"
#include "support/ui/drawn_text.h"
#include "support/ui/widget_test_helper.h"

TEST(GroupsWindow, ListsRenamesAndDeletesTheSelectedGroups) {
  FreshDatabase fresh(Engine::SQLite);
  Database& db = fresh.db();
  db.exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, 'b-tools')", {words::groupGoods()});
  GroupsWindow w(PostingContext{db, "u1", QString()}, GroupKind::Goods, true);
  EXPECT_TRUE(w.listedNames().contains("b-tools"));
  EXPECT_TRUE(w.listedNames().contains(words::goodsServices()));
  EXPECT_FALSE(w.listedNames().contains(words::expenseDiscount()));

  ScriptedMessages m;
  w.selectNames({"b-tools"});
  m.expectInput(grouptext::groupNamePrompt(), "a-tools");
  QTest::mouseClick(w.renameButton(), Qt::LeftButton);
  EXPECT_TRUE(w.listedNames().contains("a-tools"));
  EXPECT_FALSE(w.listedNames().contains("b-tools"));

  w.selectNames({"a-tools", words::goodsServices()});
  m.expect(grouptext::deleteGroupsQuestion(), MR_YES);
  QTest::mouseClick(w.deleteButton(), Qt::LeftButton);
  EXPECT_FALSE(w.listedNames().contains("a-tools"));
  EXPECT_TRUE(w.listedNames().contains(words::goodsServices()));
  EXPECT_TRUE(m.wasShown(grouptext::cannotDeleteGroup()));

  w.setKind(GroupKind::Persons);
  EXPECT_EQ(w.listedNames(), QStringList{words::groupAll()});
}

namespace {

QTreeWidgetItem* itemNamed(QTreeWidget* list, const QString& name) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(2) == name) return list->topLevelItem(i);
  return nullptr;
}

// What the list draws in the name cell of `item`.
QString drawnName(QTreeWidget* list, QTreeWidgetItem* item) {
  list->scrollToItem(item);
  const QRect cell = list->visualRect(list->indexFromItem(item, 2));
  return drawnText(list->viewport(), cell);
}

}  // namespace

TEST(GroupsWindow, ShowsEveryNameWholeAndLatinNamesAsTyped) {
  FreshDatabase fresh(Engine::SQLite);
  Database& db = fresh.db();
  // Names of up to 60 characters, Persian and Latin.
  const QString longPersian = QStringLiteral("لوازم یدکی خودروهای سواری و وانت های سبک وارداتی شرکت نمونه");
  const QString longLatin = QStringLiteral("Spare parts of cars and light vans, imported by Sample Co.");
  ASSERT_LE(longPersian.size(), 60);
  ASSERT_LE(longLatin.size(), 60);
  for (const QString& name : {longPersian, longLatin, QStringLiteral("a%"), QStringLiteral("z_%")})
    db.exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, ?)", {words::groupGoods(), name});
  GroupsWindow w(PostingContext{db, "u1", QString()}, GroupKind::Goods, true);
  showActive(&w);
  auto* list = w.findChild<QTreeWidget*>();
  ASSERT_NE(list, nullptr);

  // The name column holds its widest name in the list's font, with the
  // margins a cell's text is drawn within; nothing is cut with "…".
  const QFontMetrics metrics(list->font());
  const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
  for (const QString& name : {longPersian, longLatin}) {
    SCOPED_TRACE(name.toStdString());
    QTreeWidgetItem* item = itemNamed(list, name);
    ASSERT_NE(item, nullptr);
    TRY_EXPECT_TRUE(list->columnWidth(2) >= metrics.horizontalAdvance(name) + margins) << list->columnWidth(2);
    EXPECT_FALSE(drawnName(list, item).contains(QChar(0x2026))) << drawnName(list, item).toStdString();
  }
  EXPECT_EQ(drawnName(list, itemNamed(list, longLatin)), longLatin);
  // The code and the row's number keep to their texts: the name column has
  // the room the window gives the list.
  EXPECT_GE(list->columnWidth(2), list->viewport()->width() - list->columnWidth(1) - list->columnWidth(3));

  // Latin names read as typed, not "%a" or "%_z".
  EXPECT_EQ(drawnName(list, itemNamed(list, QStringLiteral("a%"))), QStringLiteral("a%"));
  EXPECT_EQ(drawnName(list, itemNamed(list, QStringLiteral("z_%"))), QStringLiteral("z_%"));
  // A stored name is listed as it is stored.
  EXPECT_TRUE(w.listedNames().contains(QStringLiteral("a%")));

  // The refusal of a name already there shows it as typed, in its quotes.
  ScriptedMessages m;
  m.expectInput(grouptext::groupNamePrompt(), QStringLiteral("a%"));
  focusOn(w.newButton());
  pressKey(Qt::Key_Space);
  ASSERT_TRUE(m.last().startsWith(grouptext::groupWord()));
  EXPECT_TRUE(drawnMessage(m.last()).contains(QStringLiteral("\"a%\""))) << drawnMessage(m.last()).toStdString();
}
