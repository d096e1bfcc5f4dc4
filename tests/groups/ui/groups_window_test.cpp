// The groups window drives the groups logic and shows the result.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "books/stored_words.h"
#include "groups/groups_texts.h"
#include "groups/ui/groups_window.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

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
