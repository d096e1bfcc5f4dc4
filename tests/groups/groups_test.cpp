// Groups of goods and persons: create, rename through every table, delete.

#include <gtest/gtest.h>

#include "books/postings.h"
#include "books/stored_words.h"
#include "groups/groups.h"
#include "groups/groups_texts.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Exercises creating, renaming and deleting groups by queuing the prompt answers first, calling
// the group function, and then checking its result, the messages shown and the table contents.
// Members carry their group by name, not by code, so a rename or delete has to rewrite the member
// tables as well as gooroh. The fixture's helpers look up groups and journal entries in the shared
// test database. Refused renames run separately as a table of cases, each on a fresh SQLite
// database whose groups are compared before and after.
class GroupsTest : public EngineTest {
 protected:
  PostingContext ctx() { return PostingContext{db(), QStringLiteral("u1"), QString()}; }
  // Looks the code up by kind and name together, since goods and persons may each have a group of
  // the same name.
  GroupRow group(GroupKind kind, const QString& name) {
    return {db().scalar("SELECT code FROM gooroh WHERE kind = ? AND esm = ?", {groupKindWord(kind), name}).toLongLong(),
            name};
  }
  // Matches the whole journal text and the user u1 that ctx() sets, so a changed word or a
  // different user gives a count of 0.
  int journalRows(const QString& text) {
    return db().scalar("SELECT count(*) FROM sandoogh WHERE nov = ? AND sharh = ? AND code_karbar = 'u1'",
                       {words::bookGroup(), text}).toInt();
  }
  int count(const QString& sql, const QVariantList& v = {}) { return db().scalar(sql, v).toInt(); }
};

TEST_P(GroupsTest, NewGroupIsUniqueWithinItsKind) {
  ScriptedMessages m;
  auto c = ctx();
  m.expectInput(grouptext::groupNamePrompt(), "tools");
  EXPECT_TRUE(newGroup(c, GroupKind::Goods));
  EXPECT_EQ(journalRows(grouptext::createWord() + words::groupGoods() + ":tools"), 1);

  // The same name and kind again: the answer is taken, but the group is refused as existing.
  m.expectInput(grouptext::groupNamePrompt(), "tools");
  EXPECT_FALSE(newGroup(c, GroupKind::Goods));
  EXPECT_TRUE(m.wasShown(grouptext::groupExistsTail()));
  m.expectInput(grouptext::groupNamePrompt(), "tools");
  EXPECT_TRUE(newGroup(c, GroupKind::Persons));
  m.expectInput(grouptext::groupNamePrompt(), "");
  EXPECT_FALSE(newGroup(c, GroupKind::Persons));
  // Two rows are one goods group and one persons group; neither the duplicate nor the empty name
  // added any.
  EXPECT_EQ(count("SELECT count(*) FROM gooroh WHERE esm = 'tools'"), 2);
}

TEST_P(GroupsTest, RenameRewritesEveryMemberTableByExactName) {
  // The underscore is deliberate: in an SQL LIKE pattern it stands for any one character, so g_1
  // would also match gx1. Only a comparison by equality leaves the second goods row alone.
  db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, 'g_1')", {words::groupGoods()});
  db().exec(planted, "INSERT INTO anbar (kala, anbarnum, gooroh) VALUES ('a', '0', 'g_1')");
  db().exec(planted, "INSERT INTO anbar (kala, anbarnum, gooroh) VALUES ('b', '0', 'gx1')");  // not a match of g_1
  for (const char* t : {"faktorl", "bfaktorl"})
    db().exec(planted, QStringLiteral("INSERT INTO %1 (fakcode, ghymat_2, vahed, kalacode, gooroh) VALUES (1, 1, 'u', 1, 'g_1')").arg(t));
  // A person whose group has the same name but belongs to the other kind; renaming a goods group
  // must not reach this table.
  db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh, gooroh) VALUES (7, 'p', 0, 'g_1')");

  ScriptedMessages m;
  auto c = ctx();
  m.expectInput(grouptext::groupNamePrompt(), "g2");
  // The code of g_1 is looked up before the call, while the old name still exists; the true is the
  // right to make changes.
  ASSERT_TRUE(renameGroup(c, GroupKind::Goods, true, {group(GroupKind::Goods, "g_1")}));
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE gooroh = 'g2'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE gooroh = 'gx1'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM faktorl WHERE gooroh = 'g2'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM bfaktorl WHERE gooroh = 'g2'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM mashkhas WHERE gooroh = 'g_1'"), 1);  // persons untouched
  // The journal entry names the kind, the old name and the new one, and is written once however
  // many member rows changed.
  EXPECT_EQ(journalRows(grouptext::changeWord() + words::groupGoods() + ":g_1" + grouptext::toWord() + "g2"), 1);

  // The unchanged name counts as existing.
  m.expectInput(grouptext::groupNamePrompt(), "g2");
  EXPECT_FALSE(renameGroup(c, GroupKind::Goods, true, {group(GroupKind::Goods, "g2")}));
  EXPECT_TRUE(m.wasShown(grouptext::groupExistsTail()));
}

// Renames that are refused, whatever is typed.
struct RenameRefusal {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  GroupKind kind;
  QString from;  // empty: nothing selected; "*": two selected
  QString to;  // typed, when asked
  bool right = true;
  // The message that must appear; together with the typed name it also decides whether the test
  // queues a prompt answer.
  QString message;
};

// The first six cases are refused for the right, the selection or a protected source group, and no
// name is queued for them. The last two start from an ordinary group and are refused for the name
// typed.
const std::vector<RenameRefusal> kRenameRefusals = {
    {"no_right", GroupKind::Goods, "g", "h", false, grouptext::noChangeRight()},
    {"nothing_selected", GroupKind::Goods, "", "h", true, grouptext::noGroupSelected()},
    {"two_selected", GroupKind::Goods, "*", "h", true, grouptext::manyGroupsSelected()},
    {"catch_all", GroupKind::Persons, words::groupAll(), "h", true, grouptext::cannotRenameGroup()},
    {"services", GroupKind::Goods, words::goodsServices(), "h", true, grouptext::cannotRenameGroup()},
    {"income", GroupKind::Goods, words::goodsIncome(), "h", true, grouptext::cannotRenameGroup()},
    {"into_deductions", GroupKind::Goods, "g", words::goodsDeductions(), true, grouptext::cannotRenameGroup()},
    {"into_services", GroupKind::Goods, "g", words::goodsServices(), true, grouptext::cannotRenameGroup()},
};

class GroupRenameRefusalTest : public ::testing::TestWithParam<RenameRefusal> {};

TEST_P(GroupRenameRefusalTest, ChangesNothing) {
  FreshDatabase fresh(Engine::SQLite);
  Database& db = fresh.db();
  const RenameRefusal& r = GetParam();
  // Both groups are planted in the case's own kind, so "g" is a real group for the cases that
  // start from it.
  for (const char* name : {"g", "k"}) db.exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, ?)", {groupKindWord(r.kind), name});
  db.exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, ?)", {words::groupGoods(), words::goodsDeductions()});
  QList<GroupRow> selected;
  // The codes are fixed numbers rather than looked up; an empty "from" leaves the list empty.
  if (r.from == "*") selected = {{1, "g"}, {2, "k"}};
  else if (!r.from.isEmpty()) selected = {{0, r.from}};
  // Snapshot of kind and name in code order; the same query runs after the call, so an added,
  // removed or renamed group makes the lists differ.
  const QStringList before = [&] {
    QStringList rows;
    QSqlQuery q = db.query("SELECT kind, esm FROM gooroh ORDER BY code");
    while (q.next()) rows << q.value(0).toString() + q.value(1).toString();
    return rows;
  }();

  ScriptedMessages m;
  // Only a refusal that depends on the typed name gets an answer. "into_services" queues one,
  // while "catch_all" expects the same message but has "h" as its name and queues none.
  if (r.message == grouptext::cannotRenameGroup() && r.to != "h") m.expectInput(grouptext::groupNamePrompt(), r.to);
  PostingContext c{db, "u1", QString()};
  EXPECT_FALSE(renameGroup(c, r.kind, r.right, selected));
  EXPECT_TRUE(m.wasShown(r.message));
  QStringList after;
  QSqlQuery q = db.query("SELECT kind, esm FROM gooroh ORDER BY code");
  while (q.next()) after << q.value(0).toString() + q.value(1).toString();
  EXPECT_EQ(after, before);
}

// Turns each row of the table into a test of its own, labelled with its name field.
INSTANTIATE_TEST_SUITE_P(Cases, GroupRenameRefusalTest, ::testing::ValuesIn(kRenameRefusals),
                         [](const auto& info) { return info.param.name; });

TEST_P(GroupsTest, DeleteMovesMembersToTheCatchAllAndSkipsProtectedGroups) {
  for (const char* name : {"p1", "p2"}) db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, ?)", {words::groupPersons(), name});
  // The two members sit in different person tables, so the delete must move members in both.
  db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh, gooroh) VALUES (7, 'a', 0, 'p1')");
  db().exec(planted, "INSERT INTO mashkhas2 (code, esm, mondeh, gooroh) VALUES (8, 'b', 0, 'p2')");

  ScriptedMessages m;
  auto c = ctx();
  // One yes covers the whole selection of three groups.
  m.expect(grouptext::deleteGroupsQuestion(), MR_YES);
  // The protected group stands between the two ordinary ones, so p2 is deleted only if the refusal
  // skips that group and the loop carries on.
  const int n = deleteGroups(c, GroupKind::Persons, true,
                             {group(GroupKind::Persons, "p1"), group(GroupKind::Persons, words::groupAll()),
                              group(GroupKind::Persons, "p2")});
  // Three selected minus the one protected gives 2, and the refusal is shown once.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(m.shown().count(grouptext::cannotDeleteGroup()), 1);
  // The one persons group left is the catch-all, which now holds the moved members.
  EXPECT_EQ(count("SELECT count(*) FROM gooroh WHERE kind = ?", {words::groupPersons()}), 1);
  EXPECT_EQ(db().scalar("SELECT gooroh FROM mashkhas WHERE code = 7").toString(), words::groupAll());
  EXPECT_EQ(db().scalar("SELECT gooroh FROM mashkhas2 WHERE code = 8").toString(), words::groupAll());
  // Each deleted group leaves its own record here; the skipped one leaves none.
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'gooroh'"), 2);

  // Services stay, whoever asks; without the right nothing is asked at all.
  m.expect(grouptext::deleteGroupsQuestion(), MR_YES);
  // Even after a yes, the count is 0 because the only selected group is protected.
  EXPECT_EQ(deleteGroups(c, GroupKind::Goods, true, {group(GroupKind::Goods, words::goodsServices())}), 0);
  EXPECT_EQ(deleteGroups(c, GroupKind::Goods, false, {group(GroupKind::Goods, words::goodsServices())}), 0);
  EXPECT_TRUE(m.wasShown(grouptext::noChangeRight()));
  EXPECT_EQ(count("SELECT count(*) FROM gooroh WHERE esm = ?", {words::goodsServices()}), 1);
}

INSTANTIATE_ENGINES(GroupsTest);

}  // namespace
