// The person picker: filtering by name or code, a group's persons, the
// choose decision, and partners of a construction project.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "foundation/db/db_texts.h"
#include "foundation/messages.h"
#include "persons/person_picker.h"
#include "persons/person_texts.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Runs the picker's list model, the choose decision and the adding of project partners against
// rows planted straight into the tables, so codes and names are fixed by the test. The list is
// opened, for everyone or for one group, and then narrowed by search text. Questions and refusals
// go through ScriptedMessages, which supplies the answers and records what was shown. Partner
// shares are checked with a sum the caller read earlier, which may be out of date by the time of
// the save.
class PersonPickerTest : public EngineTest {
 protected:
  void addPerson(qint64 code, const QString& name, const QString& group) {
    db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh, gooroh) VALUES (?, ?, 0, ?)", {code, name, group});
  }
  // Counts by project number in the partner table alone, so it still works after the project's own
  // row is deleted.
  qint64 partnerRows(qint64 project) {
    return db().scalar("SELECT count(*) FROM ushoraka WHERE prjid = ?", {project}).toLongLong();
  }
  QStringList shown(PersonPickerList& list) {
    QStringList names;
    for (int i = 0; i < list.visibleCount(); ++i) names << list.visiblePerson(i).esm;
    return names;
  }
};

TEST_P(PersonPickerTest, TypingFiltersByCodeOrNameInsideTheGroup) {
  addPerson(12, "ali 3", "a");
  addPerson(13, "reza", "a");
  addPerson(14, "Alireza", "b");
  PersonPickerList all;
  all.open(db());
  // Persian digits are matched as Latin ones; here they find the person by code 12, as no name
  // contains 12.
  all.setSearchText("۱۲");
  EXPECT_EQ(shown(all), QStringList{"ali 3"});
  all.setSearchText("ali ۳");
  EXPECT_EQ(shown(all), QStringList{"ali 3"});
  all.setSearchText("reza");
  // The text matches anywhere in a name, so "Alireza" is found too. It comes first although its
  // code is higher: the order is by name, not code.
  EXPECT_EQ(shown(all), (QStringList{"Alireza", "reza"}));
  // A percent sign is searched for as a plain character. Taken as an SQL wildcard it would list
  // everyone.
  all.setSearchText("%");
  EXPECT_TRUE(shown(all).isEmpty());

  PersonPickerList group;
  group.open(db(), "a");
  group.setSearchText("reza");
  EXPECT_EQ(shown(group), QStringList{"reza"});
  addPerson(15, "rezai", "a");
  // Reopening reads the table again but keeps both the group and the search text: the new "rezai"
  // appears and "Alireza" of group b stays out.
  group.reopen();
  EXPECT_EQ(shown(group), (QStringList{"reza", "rezai"}));
}

TEST_P(PersonPickerTest, ColumnsCarryPersianCaptions) {
  PersonPickerList list;
  list.open(db());
  ASSERT_EQ(list.columnCount(), 11);
  for (int c = 0; c < list.columnCount(); ++c) {
    const QString caption = list.headerData(c, Qt::Horizontal).toString();
    EXPECT_FALSE(caption.isEmpty()) << c;
    EXPECT_FALSE(caption.contains(QRegularExpression("[A-Za-z]"))) << caption.toStdString();
  }
  EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), "اسم");
}

TEST_P(PersonPickerTest, PartnerSharesStayWithinAHundred) {
  addPerson(101, "p1", "");
  addPerson(102, "p2", "");
  addPerson(103, "p3", "");
  const qint64 p = db().insertReturningKey(planted, 
      "INSERT INTO uprj (PrMo, Pname, tarikh, tozihat, vaheds) VALUES ('A1', 'p', '1403/01/05', '', 0)", {}, "ProID");
  ScriptedMessages m;
  ASSERT_TRUE(addProjectPartner(db(), p, 101, "60", projectShareSum(db(), p), "c"));
  // 60 + 41 = 101, just over the limit.
  EXPECT_FALSE(addProjectPartner(db(), p, 102, "41", projectShareSum(db(), p), "c"));
  EXPECT_TRUE(m.wasShown(persontext::sharesAbove100()));
  EXPECT_FALSE(addProjectPartner(db(), p, 102, "-5", projectShareSum(db(), p), "c"));
  // A share of 0 is a question rather than a refusal; answering no leaves the partner out.
  m.expect(persontext::zeroShareQuestion(), MR_NO);
  EXPECT_FALSE(addProjectPartner(db(), p, 102, "0", projectShareSum(db(), p), "c"));
  // Two computers' windows read 60; each adds 40. The second is counted
  // again with the first's partner and refused.
  const double read = projectShareSum(db(), p);
  ASSERT_TRUE(addProjectPartner(db(), p, 102, "40", read, "c"));
  // Drops the earlier messages, which already include the same refusal, so the check after the
  // next call can only be met by that call.
  m.clear();
  // With the stale sum, 60 + 40 = 100 would pass; the fresh count gives 100 + 40 = 140.
  EXPECT_FALSE(addProjectPartner(db(), p, 103, "40", read, "c"));
  EXPECT_EQ(m.last(), persontext::sharesAbove100());
  EXPECT_DOUBLE_EQ(projectShareSum(db(), p), 100);
  const QList<PartnerRow> rows = projectPartners(db(), p);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].esm, "p2");
  EXPECT_DOUBLE_EQ(rows[1].darsad, 40);
  EXPECT_TRUE(projectPartners(db(), p + 1).isEmpty());
  // A project another computer deleted takes no partner.
  db().exec(planted, "DELETE FROM uprj WHERE ProID = ?", {p});
  // The passed sum of 0 lets 0.5 through the first check. The planted delete left the two partner
  // rows in place, so a recount would give 100.5, yet the message shown is the one for the missing
  // project.
  ASSERT_FALSE(addProjectPartner(db(), p, 103, "0.5", 0, "c"));
  EXPECT_EQ(m.last(), dbtext::rowChangedOrDeleted());
  EXPECT_EQ(partnerRows(p), 2);
}

TEST(PersonPickerDecision, WhatChooseDoesWhenNothingIsFound) {
  ScriptedMessages m;
  EXPECT_EQ(decidePick(true, {}, "c"), PickDecision::Chosen);
  EXPECT_EQ(decidePick(false, {}, "c"), PickDecision::NotFound);
  EXPECT_TRUE(m.wasShown(persontext::noPersonChosen()));
  // Anonymous names are taken without asking.
  EXPECT_EQ(decidePick(false, {true, false, true}, "c"), PickDecision::Anonymous);
  m.expect(persontext::createPersonQuestion(), MR_NO);
  EXPECT_EQ(decidePick(false, {true, true, false}, "c"), PickDecision::BackToSearch);
  m.expect(persontext::createPersonQuestion(), MR_YES);
  EXPECT_EQ(decidePick(false, {true, true, false}, "c"), PickDecision::CreatePerson);
}

}  // namespace

INSTANTIATE_ENGINES(PersonPickerTest);
