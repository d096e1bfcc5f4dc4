// The SMS lists and their members on both engines: the required list name,
// the member check (numbers by the prefixes, numbers another member holds,
// dates), the delete of a list with its members and the default list of a
// new member.

#include <gtest/gtest.h>

#include "foundation/db/database.h"
#include "foundation/text/dates.h"
#include "shell/sms_members.h"
#include "shell/sms_texts.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"

using namespace smstext;

namespace {

// The helpers store lists and members straight through the data functions, so a test can set up
// its rows without going through the member check it is about to try.
class SmsMembersTest : public EngineTest {
 protected:
  // The default list key is kept outside this fixture, and the model test sets it to a list of its
  // own database. Putting -1 back keeps that key from reaching a later test, where it could belong
  // to another list.
  void TearDown() override {
    setDefaultSmsListKey(-1);
    EngineTest::TearDown();
  }
  // The name must not be blank: saveSmsList gives an empty optional for a blank name, and the
  // result is dereferenced here without a look. The local ScriptedMessages stands in for the
  // message boxes during the call.
  qint64 list(const QString& name) {
    ScriptedMessages messages;
    return *saveSmsList(db(), SmsList{0, name, QString()});
  }
  // Writes without checkSmsMember, which lets a test store numbers the check would ask about, such
  // as one two members hold. The key returned is the one writeSmsMember puts into the member it is
  // given.
  qint64 member(const QString& name, const QString& mobiles, qint64 listKey) {
    SmsMember m;
    m.memName = name;
    m.memMobiles = mobiles;
    m.listKey = listKey;
    writeSmsMember(db(), m);
    return m.aKey;
  }
  // A table name cannot be bound as a parameter, so it is joined into the statement; the callers
  // pass literals.
  int count(const QString& table) { return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
  // Written without the leading 0, so that 0912... and 912... both match.
  const QStringList prefixes{QStringLiteral("912"), QStringLiteral("935")};
};

}  // namespace

TEST_P(SmsMembersTest, ListsNeedANameAndADeleteTakesTheMembersAlong) {
  ScriptedMessages messages;
  // Two spaces, not an empty text: a name of blanks alone is refused as well, and no row is
  // written.
  EXPECT_FALSE(saveSmsList(db(), SmsList{0, QStringLiteral("  "), QStringLiteral("x")}));
  EXPECT_EQ(messages.last(), enterListName());
  EXPECT_EQ(count(QStringLiteral("SList")), 0);

  const std::optional<qint64> key = saveSmsList(db(), SmsList{0, QStringLiteral("مشتریان ۱۴۰۳"), QStringLiteral("")});
  ASSERT_TRUE(key);
  // The Persian digits of the name are stored as Latin ones, which is why the delete questions
  // below carry 1403.
  EXPECT_EQ(loadSmsLists(db()).first().theName, QStringLiteral("مشتریان 1403"));
  const qint64 other = list(QStringLiteral("همکاران"));
  // Two members in the list to be deleted and one in the other list: three rows before the delete,
  // one after it.
  member(QStringLiteral("علی"), QStringLiteral("09121234567"), *key);
  member(QStringLiteral("مینا"), QStringLiteral("09351234567"), *key);
  member(QStringLiteral("رضا"), QStringLiteral("09120000000"), other);

  // No at either question keeps everything.
  messages.expect(deleteAsk(), MR_NO);
  // No at the first question ends the delete, so the second question, which names the list, does
  // not come up.
  EXPECT_FALSE(deleteSmsList(db(), *key, QStringLiteral("مشتریان 1403")));
  messages.expect(deleteAsk(), MR_YES);
  messages.expect(QStringLiteral("نام لیست: مشتریان 1403"), MR_NO);
  EXPECT_FALSE(deleteSmsList(db(), *key, QStringLiteral("مشتریان 1403")));
  EXPECT_EQ(count(QStringLiteral("SMembers")), 3);
  // Yes twice: the list and its members go, the other list stays.
  messages.expect(deleteAsk(), MR_YES);
  messages.expect(deleteListAsk(), MR_YES);
  EXPECT_TRUE(deleteSmsList(db(), *key, QStringLiteral("مشتریان 1403")));
  EXPECT_EQ(count(QStringLiteral("SList")), 1);
  EXPECT_EQ(count(QStringLiteral("SMembers")), 1);
  EXPECT_EQ(loadSmsMembers(db(), other).first().memName, QStringLiteral("رضا"));
}

TEST_P(SmsMembersTest, TheMemberCheckRefusesBadNumbersAndAsksAboutTakenOnes) {
  const qint64 key = list(QStringLiteral("مشتریان"));
  const qint64 ali = member(QStringLiteral("علی"), QStringLiteral("همراه 0912-1234567 و 09351112233"), key);
  member(QStringLiteral("سارا"), QStringLiteral("09350000000"), key);
  // Holds 0935111223 inside a longer run: not the same number.
  member(QStringLiteral("رضا"), QStringLiteral("093511122334"), key);

  struct Case {
    QString mobiles;
    bool accepted;
    QString refusal;  // the error shown, empty for none
  };
  // A prefix followed by too few digits is refused, and the error names the piece as typed: in
  // "0912 123 4567" the blank ends the first piece at 0912, and 912123456 is one digit short of
  // ten. Text in which no prefix is found, such as 021-88888888, is accepted as it stands.
  const Case cases[] = {
      {QStringLiteral("0912 123 4567"), false, badNumber() + QStringLiteral("0912")},
      {QStringLiteral("912123456"), false, badNumber() + QStringLiteral("912123456")},
      {QStringLiteral("09121111111"), true, QString()},
      {QStringLiteral("9121111111"), true, QString()},
      {QStringLiteral("07111234567"), true, QString()},  // 711 is no prefix
      {QStringLiteral("021-88888888"), true, QString()},
  };
  // A new ScriptedMessages for each case, so the box looked at below belongs to this case alone.
  for (const Case& c : cases) {
    ScriptedMessages messages;
    SmsMember m;
    m.memName = QStringLiteral("تازه");
    m.memMobiles = c.mobiles;
    EXPECT_EQ(checkSmsMember(db(), m, prefixes), c.accepted) << c.mobiles.toStdString();
    EXPECT_EQ(messages.shown().isEmpty() ? QString() : messages.last(), c.refusal) << c.mobiles.toStdString();
  }

  // A number another member holds: the question names that member; No saves nothing.
  ScriptedMessages messages;
  SmsMember m;
  m.memName = QStringLiteral("تازه");
  // Typed without the 0 while the stored text has 09351112233 among other words; the two still
  // meet, and the question shows the number with its 0.
  m.memMobiles = QStringLiteral("9351112233");
  messages.expect(duplicateAsk() + QString::number(ali) + QStringLiteral("\r\n09351112233"), MR_NO);
  EXPECT_FALSE(checkSmsMember(db(), m, prefixes));
  EXPECT_EQ(messages.shown().size(), 1);
  // Every member holding it is asked about, not only the first one found.
  const qint64 second = member(QStringLiteral("نگار"), QStringLiteral("9351112233"), key);
  // Drops the box counted above, so the 2 below counts this check alone. Yes about the first
  // holder leads on to the next one, and No there refuses the member.
  messages.clear();
  messages.expect(duplicateAsk() + QString::number(ali), MR_YES);
  messages.expect(duplicateAsk() + QString::number(second), MR_NO);
  EXPECT_FALSE(checkSmsMember(db(), m, prefixes));
  EXPECT_EQ(messages.shown().size(), 2);
  // A member is not a duplicate of itself.
  SmsMember self = loadSmsMembers(db(), key).at(1);
  ASSERT_EQ(self.memName, QStringLiteral("سارا"));
  messages.clear();
  EXPECT_TRUE(checkSmsMember(db(), self, prefixes));
  EXPECT_TRUE(messages.shown().isEmpty());
  // With no prefixes every number passes the length test.
  SmsMember any;
  // Has a prefix of the usual form but only six digits, and the member has no name; with an empty
  // prefix list neither stops it.
  any.memMobiles = QStringLiteral("0913 77");
  EXPECT_TRUE(checkSmsMember(db(), any, {}));
}

TEST_P(SmsMembersTest, DatesAreNullWhenEmptyAndCheckedOtherwise) {
  ScriptedMessages messages;
  SmsMember m;
  m.memName = QStringLiteral("علی");
  m.birthdate = emptyDateMask();
  m.maryDate = QStringLiteral("    /  /  ");
  // The check also changes the member: a date mask with nothing filled in becomes null, and so it
  // must run before the write.
  ASSERT_TRUE(checkSmsMember(db(), m, prefixes));
  EXPECT_TRUE(m.birthdate.isNull());
  EXPECT_TRUE(m.maryDate.isNull());
  writeSmsMember(db(), m);
  // Reads the column itself, so that an empty text in place of NULL would be noticed.
  EXPECT_TRUE(db().scalar(QStringLiteral("SELECT birthdate FROM SMembers WHERE aKey = ?"), {m.aKey}).isNull());

  // A month past 12, a date without its day and a text that is no date: each is refused with a
  // single box.
  for (const QString& wrong : {QStringLiteral("1370/13/01"), QStringLiteral("1370/05/"), QStringLiteral("abc")}) {
    messages.clear();
    m.birthdate = wrong;
    EXPECT_FALSE(checkSmsMember(db(), m, prefixes)) << wrong.toStdString();
    EXPECT_EQ(messages.shown().size(), 1) << wrong.toStdString();
  }
  // Persian digits are accepted, and the check leaves the date in Latin digits.
  m.birthdate = QStringLiteral("۱۳۷۰/۰۵/۱۴");
  ASSERT_TRUE(checkSmsMember(db(), m, prefixes));
  EXPECT_EQ(m.birthdate.toString(), QStringLiteral("1370/05/14"));
}

TEST_P(SmsMembersTest, TheModelWritesThroughTheCheckAndGivesNewMembersTheDefaultList) {
  const qint64 key = list(QStringLiteral("مشتریان"));
  member(QStringLiteral("علی"), QStringLiteral("09121234567"), key);
  SmsMembersModel model(db());
  // Needed before post: with an empty prefix list the short number below would pass.
  model.setPrefixes(prefixes);
  // Set before insertMember, which takes the new row's list from it.
  setDefaultSmsListKey(static_cast<int>(key));
  model.load(key);
  ASSERT_EQ(model.rowCount(), 1);

  ScriptedMessages messages;
  const int row = model.insertMember();
  ASSERT_EQ(row, 1);
  EXPECT_EQ(model.cellText(row, kSmListName), QStringLiteral("مشتریان"));
  ASSERT_TRUE(model.setData(model.index(row, kSmName), QStringLiteral("مینا")));
  ASSERT_TRUE(model.setData(model.index(row, kSmMobiles), QStringLiteral("0912 123 4567")));
  ASSERT_TRUE(model.setData(model.index(row, kSmSex), female()));
  // A refused post writes nothing and leaves the row in editing with its cells kept, so correcting
  // the numbers is enough for the next post to store the name and sex as well.
  EXPECT_FALSE(model.post());
  EXPECT_TRUE(model.isEditing());
  EXPECT_EQ(messages.last(), badNumber() + QStringLiteral("0912"));
  EXPECT_EQ(loadSmsMembers(db(), key).size(), 1);
  ASSERT_TRUE(model.setData(model.index(row, kSmMobiles), QStringLiteral("09351234567")));
  ASSERT_TRUE(model.post());
  const QList<SmsMember> stored = loadSmsMembers(db(), key);
  ASSERT_EQ(stored.size(), 2);
  EXPECT_EQ(stored.at(1).memName, QStringLiteral("مینا"));
  EXPECT_EQ(stored.at(1).listKey.toLongLong(), key);
  EXPECT_FALSE(stored.at(1).sex.toBool());
  // A null sex would read as false too, so the line above alone could not tell a stored false from
  // a value never written.
  EXPECT_FALSE(stored.at(1).sex.isNull());

  // A change kept until posted; moving to another row posts it.
  ASSERT_TRUE(model.setData(model.index(0, kSmName), QStringLiteral("علی رضایی")));
  EXPECT_EQ(loadSmsMembers(db(), key).first().memName, QStringLiteral("علی"));
  ASSERT_TRUE(model.setData(model.index(1, kSmGroup), QStringLiteral("طلایی")));
  EXPECT_EQ(loadSmsMembers(db(), key).first().memName, QStringLiteral("علی رضایی"));
  // Drops the change waiting in row 1; the name of row 0 was already written when the edit moved
  // on.
  model.cancel();
  EXPECT_EQ(model.cellText(1, kSmGroup), QString());

  // The delete asks; No keeps the member.
  messages.expect(deleteAsk(), MR_NO);
  EXPECT_FALSE(model.removeMember(0));
  messages.expect(deleteAsk(), MR_YES);
  EXPECT_TRUE(model.removeMember(0));
  EXPECT_EQ(loadSmsMembers(db(), key).size(), 1);
  EXPECT_EQ(model.rowCount(), 1);
}

INSTANTIATE_ENGINES(SmsMembersTest);
