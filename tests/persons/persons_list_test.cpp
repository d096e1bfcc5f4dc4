// The persons list: the filter's select with bound values, its stored
// choices, the fill with totals and colours, the sum box, the search and the
// delete of persons.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "books/keys.h"
#include "foundation/settings/settings_pref_db.h"
#include "persons/person_texts.h"
#include "persons/persons_fixture.h"
#include "persons/persons_list.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

TEST(PersonsFilterQuery, ClausesAreFixedAndValuesBound) {
  PersonsFilterChoices c;
  c.group = persontext::allPersons();
  PersonsQuery q = buildPersonsQuery(PersonBook::persons(), c);
  EXPECT_EQ(q.sql, "select * from mashkhas\rorder by tarikh Asc, code Asc");
  EXPECT_TRUE(q.values.isEmpty());

  // Debtors of one group by name, descending.
  c.group = "g1";
  c.balanceOn = true;
  c.balanceIndex = 0;
  c.sortField = 4;
  c.sortDirection = 1;
  q = buildPersonsQuery(PersonBook::persons(), c);
  const QStringList lines = q.sql.split('\r');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "select * from mashkhas");
  EXPECT_EQ(lines[1], "where gooroh=?");
  EXPECT_EQ(lines[2], "and mondeh>0");
  EXPECT_TRUE(lines[3].startsWith("order by esm Desc"));
  EXPECT_EQ(q.values, QVariantList{"g1"});

  // The pattern and the ceiling of the advanced part, on the second book.
  PersonsFilterChoices a;
  a.group = persontext::allPersons();
  a.advancedOpen = true;
  a.textField = 5;
  a.likeIndex = 1;
  a.pattern = "%a\"%";
  a.numberField = 0;
  a.operatorIndex = 5;
  a.compareValue = "1,500";
  q = buildPersonsQuery(PersonBook::capital(), a);
  EXPECT_TRUE(q.sql.startsWith("select * from mashkhas2\rwhere lower(esm) NOT LIKE lower(?) ESCAPE '\\'\rand saghf>=?\r"))
      << q.sql.toStdString();
  EXPECT_EQ(q.values, (QVariantList{"%a\"%", 1500.0}));
  a.compareValue = "x";
  EXPECT_THROW(buildPersonsQuery(PersonBook::persons(), a), AppError);
  // The parts stay off while the advanced part is closed.
  a.advancedOpen = false;
  EXPECT_EQ(buildPersonsQuery(PersonBook::persons(), a).sql, "select * from mashkhas\rorder by tarikh Asc, code Asc");
}

TEST(PersonsTotalsText, NetSideColourAndSumBox) {
  struct Case {
    QList<double> balances;
    QString net;
    QColor colour;
  };
  const QList<Case> cases = {
      {{}, "0", Qt::white},
      {{500, -300}, "200 " + persontext::netDebtors(), QColor(183, 219, 255)},
      {{100, -400, 0}, "300 " + persontext::netCreditors(), QColor(255, 164, 164)},
      {{250, -250}, "0", Qt::white},
      // Sums that cancel as they show, not in their binary last bit: no side.
      {{0.1, 0.2, -0.3}, "0", Qt::white},
      {{-0.1, -0.2, 0.3}, "0", Qt::white},
      {{0.1, 0.2, -0.3, 0.001}, "0.001 " + persontext::netDebtors(), QColor(183, 219, 255)},
  };
  for (const Case& c : cases) {
    const PersonsTotals t = personsTotals(c.balances);
    EXPECT_EQ(t.netText(), c.net);
    EXPECT_EQ(t.netColour(), c.colour);
  }
  const PersonsTotals t = personsTotals({1000, -2500});
  EXPECT_EQ(personsSumText(t, "ریال"), "1,000 ریال" + persontext::creditorWord() + "\r2,500 ریال" +
                                           persontext::debtorWord() + "\r" + QString(34, QChar(0x0640)) +
                                           "\r1,500 ریال" + persontext::debtorWord());
  // A net of 0 reads as the creditor's 0 whatever the last bit of the sums.
  for (const QList<double>& balances : {QList<double>{0.1, 0.2, -0.3}, QList<double>{-0.1, -0.2, 0.3}})
    EXPECT_TRUE(personsSumText(personsTotals(balances), "ریال").endsWith("\r0 ریال" + persontext::creditorWord()));
}

class PersonsListTest : public PersonsTest {};

TEST_P(PersonsListTest, FillsTotalsColoursAndSearch) {
  newPerson("debtor", PersonBook::persons(), 500, 0);
  newPerson("creditor", PersonBook::persons(), 300, 1);
  newPerson("zero");
  db().exec(planted, "UPDATE mashkhas SET gooroh = 'g1' WHERE esm = 'debtor'");
  PersonsFilterChoices c;
  c.group = persontext::allPersons();
  c.sortField = 4;  // name
  PersonsListModel model;
  model.fill(db(), buildPersonsQuery(PersonBook::persons(), c));
  QStringList names;
  for (const PersonListRow& r : model.rows()) names << r.esm;
  EXPECT_EQ(names, (QStringList{"0", "creditor", "debtor", "zero"}));
  const PersonsTotals t = model.totals();
  EXPECT_EQ(t.debtors, 500);
  EXPECT_EQ(t.creditors, -300);
  const int debtor = findPersonRow(model, "debtor");
  const int creditor = findPersonRow(model, "creditor");
  EXPECT_EQ(model.data(model.index(creditor, kPerBalance), Qt::BackgroundRole).value<QColor>(), QColor(255, 164, 164));
  EXPECT_EQ(model.data(model.index(debtor, kPerBalance), Qt::BackgroundRole).value<QColor>(), QColor(183, 219, 255));
  EXPECT_FALSE(model.data(model.index(debtor, kPerName), Qt::BackgroundRole).isValid());
  EXPECT_EQ(model.cellText(creditor, kPerBalance), "-300");
  EXPECT_EQ(model.cellText(debtor, kPerNumber), "3");
  // The code typed in Persian digits finds the person; another letter case does not.
  const QString code = QString::number(model.row(debtor).code);
  QString persian = code;
  for (QChar& ch : persian) ch = QChar(0x06F0 + ch.digitValue());
  EXPECT_EQ(findPersonRow(model, persian), debtor);
  EXPECT_EQ(findPersonRow(model, "Debtor"), -1);
  // Persian captions on the screen; the messages to persons keep naming the
  // notes and guarantor columns as before.
  for (int col = 0; col < kPersonsColumns; ++col)
    EXPECT_FALSE(model.headerData(col, Qt::Horizontal).toString().contains(QRegularExpression("[A-Za-z]"))) << col;
  EXPECT_EQ(personsPlaceholderNames().mid(kPerNotes), (QStringList{"tozihat", "esmzamen", "tozihatzamen"}));

  // Debtors of the group only.
  c.group = "g1";
  c.balanceOn = true;
  model.fill(db(), buildPersonsQuery(PersonBook::persons(), c));
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.row(0).esm, "debtor");
  // The user's wildcards.
  c = PersonsFilterChoices{};
  c.group = persontext::allPersons();
  c.advancedOpen = true;
  c.textField = 5;
  c.pattern = "_e%r";
  model.fill(db(), buildPersonsQuery(PersonBook::persons(), c));
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.row(0).esm, "debtor");
}

// The user's pattern finds the same persons on both engines: a backslash is
// itself, "%" and "_" the wildcards, and Latin letter case does not count.
TEST_P(PersonsListTest, TheFilterPatternFindsTheSamePersonsOnBothEngines) {
  for (const char* name : {"a\\b", "ab", "Ali Reza", "ali", "bali", "a%b"}) newPerson(QString::fromLatin1(name));
  auto found = [&](const QString& pattern, bool negate = false) {
    PersonsFilterChoices c;
    c.group = persontext::allPersons();
    c.advancedOpen = true;
    c.textField = 5;  // the name
    c.likeIndex = negate ? 1 : 0;
    c.pattern = pattern;
    c.sortField = 4;
    PersonsListModel model;
    model.fill(db(), buildPersonsQuery(PersonBook::persons(), c));
    QStringList names;
    for (const PersonListRow& r : model.rows()) names << r.esm;
    return names;
  };
  EXPECT_EQ(found("a\\b"), QStringList{"a\\b"});
  EXPECT_EQ(found("a_b"), (QStringList{"a%b", "a\\b"}));
  EXPECT_EQ(found("ALI%"), (QStringList{"Ali Reza", "ali"}));
  EXPECT_EQ(found("%reza"), QStringList{"Ali Reza"});
  EXPECT_EQ(found("%li%", true), (QStringList{"0", "a%b", "a\\b", "ab"}));
}

TEST_P(PersonsListTest, StoredChoicesComeBackAndAMissingGroupMeansEveryone) {
  QTemporaryDir dir;
  std::unique_ptr<Database> prefs = openSettingsDatabase(dir.filePath("pref.db"));
  EXPECT_EQ(loadPersonsFilter(*prefs).group, persontext::allPersons());
  EXPECT_FALSE(personsFilterAutoShow(*prefs));
  PersonsFilterChoices c;
  c.sortField = 3;
  c.sortDirection = 1;
  c.balanceOn = true;
  c.balanceIndex = 2;
  c.group = "g1";
  c.autoShow = true;
  c.advancedOpen = true;
  c.textField = 6;
  c.likeIndex = 1;
  c.pattern = "x%";
  c.operatorIndex = 4;
  c.compareValue = "1,200";
  c.numberField = 1;
  savePersonsFilter(*prefs, c);
  EXPECT_EQ(loadPersonsFilter(*prefs), c);
  EXPECT_TRUE(personsFilterAutoShow(*prefs));
}

TEST_P(PersonsListTest, DeleteRefusesZeroAndPersonsWithRowsThenSummarises) {
  const QString free = newPerson("free");
  const QString used = newPerson("used");
  newPerson("archived");
  newPerson("gone");
  // "free" has only its opening-balance row: it is removed first, as a
  // person with rows cannot go.
  for (const char* n : {"free", "gone"}) db().exec(planted, "DELETE FROM ashkhas WHERE esmcode = ?", {QString::fromLatin1(n)});
  db().exec(planted, "INSERT INTO bashkhas (fchcode, kind, esmcode, sharh, mondehf) "
            "SELECT fchcode, kind, esmcode, sharh, mondehf FROM ashkhas WHERE esmcode = 'archived'");
  db().exec(planted, "DELETE FROM ashkhas WHERE esmcode = 'archived'");
  const qint64 gone = db().scalar("SELECT code FROM mashkhas WHERE esm = 'gone'").toLongLong();
  // Another computer deleted "gone" a moment ago: its log line is there.
  {
    TestTransaction tx(db());
    logDeletedRecord(db(), "WSHNames", QString::number(gone));
    tx.commit();
  }

  ScriptedMessages m;
  m.expect(persontext::deleteQuestion(), MR_YES);
  const QList<PersonRef> refs = {{1, "0"}, {free.toLongLong(), "free"}, {used.toLongLong(), "used"},
                                 {db().scalar("SELECT code FROM mashkhas WHERE esm = 'archived'").toLongLong(), "archived"},
                                 {gone, "gone"}};
  const PersonsDeleteResult r = deletePersons(ctx(), PersonBook::persons(), refs, words::bookPersons());
  EXPECT_TRUE(r.asked);
  EXPECT_EQ(r.deleted, 1);
  EXPECT_EQ(r.refused, 4);
  EXPECT_TRUE(m.wasShown(persontext::cannotDeleteZero()));
  EXPECT_TRUE(m.wasShown(persontext::personHasRows("used")));
  EXPECT_TRUE(m.wasShown(persontext::personHasRows("archived")));
  EXPECT_EQ(m.last(), persontext::deleteCounts(1, 4));
  EXPECT_EQ(count("SELECT count(*) FROM mashkhas WHERE esm IN ('free')"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM mashkhas WHERE esm IN ('0', 'used', 'archived', 'gone')"), 4);
  EXPECT_EQ(count("SELECT count(*) FROM WSHNames WHERE shcode = ?", {free.toLongLong()}), 0);
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'WSHNames' AND FKey = ?", {free}), 1);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE sharh = ? AND amal = ?",
                  {persontext::personDeletedJournal() + "free" + persontext::codeTag() + free, words::opDelete()}),
            1);

  // A user without the right is refused before the question.
  logInClerk(false);
  ScriptedMessages clerk;
  EXPECT_FALSE(deletePersons(ctx(), PersonBook::persons(), {{used.toLongLong(), "used"}}, words::bookPersons()).asked);
  EXPECT_TRUE(clerk.wasShown(sessiontext::changeDeleteRefused()));
}

INSTANTIATE_ENGINES(PersonsListTest);

}  // namespace
