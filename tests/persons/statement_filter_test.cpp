// The statement filter: the select it builds (text and bound values), the rows
// that select picks on both engines, and the choices kept in the settings.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/settings/settings_pref_db.h"
#include "persons/person_texts.h"
#include "persons/statement.h"
#include "persons/statement_filter.h"
#include "statement_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Choices with just the given kind boxes on, plus BoxMisc, which is on in every case; a test that
// wants it off must clear it afterwards. All other fields keep their defaults.
StatementFilterChoices only(std::initializer_list<StatementKindBox> boxes) {
  StatementFilterChoices c;
  c.kinds = {};
  c.kinds[BoxMisc] = true;
  for (StatementKindBox b : boxes) c.kinds[b] = true;
  return c;
}

// Turns the letters into QString values, the type the expected lists are compared in. Latin-1
// only: Persian text has to be added as a QStringLiteral.
QVariantList texts(std::initializer_list<const char*> list) {
  QVariantList v;
  for (const char* s : list) v << QString::fromLatin1(s);
  return v;
}

// The exact opening of each select, trailing space included, since the tests compare the whole
// text and the table name follows directly.
const QString kColumns = QStringLiteral("select fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st from ");

}  // namespace

// The summary kind "y" is kept out by a condition of its own; the fill adds that row separately.
// The ten marks stand for eight kinds listed whatever the boxes say, then "u" for misc and "n" for
// cash.
TEST(StatementFilterQuery, OnlyCashListsTheAlwaysKindsMiscAndCashOrderedByDate) {
  const SqlFilter f = buildStatementQuery(only({BoxCash}), QStringLiteral("علی"), QStringLiteral("ashkhas"));
  EXPECT_EQ(f.sql(), kColumns + QStringLiteral("ashkhas where esmcode=? and kind<>? and kind in (?,?,?,?,?,?,?,?,?,?) "
                                               "order by tarikh asc, fchcode asc"));
  QVariantList expected{QStringLiteral("علی"), QStringLiteral("y")};
  expected << texts({"i", "m", "p", "q", "r", "x", "w", "d", "u", "n"});
  EXPECT_EQ(f.values(), expected);
}

// Sets nearly every choice at once to fix the order of the conditions, because the values are
// bound by position and must follow the same order.
TEST(StatementFilterQuery, EveryOtherChoiceIsAConditionWithItsValues) {
  StatementFilterChoices c = only({BoxCheque, BoxTransfer, BoxExpense});
  c.kinds[BoxMisc] = false;
  c.dateOn = true;
  c.dateFrom = QStringLiteral("1402/01/01");
  c.dateTo = QStringLiteral("1402/01/31");
  c.signOn = true;
  c.sign = 2;
  // Persian digits must reach the query as the number 12, not as text.
  c.projectCodeOn = true;
  c.projectCode = QStringLiteral("۱۲");
  c.partnershipOn = true;
  c.advancedOpen = true;
  c.likeIndex = 1;
  // The quote and the wildcards go into the bound value unchanged; the SQL holds only a mark.
  c.pattern = QStringLiteral("%\"صندوق_%");
  c.compareField = 0;
  c.operatorIndex = 5;
  c.compareValue = QStringLiteral("1,500");
  c.sortField = 1;
  c.sortDirection = 1;
  const SqlFilter f = buildStatementQuery(c, QStringLiteral("x' or '1'='1"), QStringLiteral("ashkhas2"));
  // The sign needs no value, as "mondehf<0" is fixed text. Sorting by amount falls back on date
  // and then code for equal amounts, and the descending direction applies to all three.
  EXPECT_EQ(f.sql(), kColumns + QStringLiteral("ashkhas2 where esmcode=? and kind<>? and PID=? and PK=? "
                                               "and kind in (?,?,?,?,?,?,?,?,?,?,?,?,?,?) and mondehf<0 "
                                               "and tarikh>=? and tarikh<=? and sharh NOT LIKE ? ESCAPE '\\' and mondehf>=? "
                                               "order by mondehf desc, tarikh desc, fchcode desc"));
  QVariantList expected{QStringLiteral("x' or '1'='1"), QStringLiteral("y"), qint64(12), QStringLiteral("s")};
  expected << texts({"i", "m", "p", "q", "r", "x", "w", "d", "c", "h", "v", "l", "z", "t"});
  // The two days are widened to their first and last second, since the stored dates carry a time.
  expected << QStringLiteral("1402/01/01-00:00:00") << QStringLiteral("1402/01/31-23:59:59")
           << QStringLiteral("%\"صندوق_%") << 1500.0;
  EXPECT_EQ(f.values(), expected);
}

// The archive table's name is the ledger's with a "b" in front. Both halves carry the same
// conditions, so the values are bound twice: 2 x (person + summary kind + 10 kinds) = 24. The
// order stands once, after the second half, and so sorts the joined list.
TEST(StatementFilterQuery, ArchivedRowsAreTheUnionWithTheArchiveOrderedAtTheEnd) {
  StatementFilterChoices c = only({BoxCash});
  c.archived = true;
  const SqlFilter f = buildStatementListQuery(c, QStringLiteral("علی"), QStringLiteral("ashkhas"));
  const QString where = QStringLiteral(" where esmcode=? and kind<>? and kind in (?,?,?,?,?,?,?,?,?,?) ");
  EXPECT_EQ(f.sql(), kColumns + QStringLiteral("ashkhas") + where + QStringLiteral(" union ") + kColumns +
                         QStringLiteral("bashkhas") + where + QStringLiteral("order by tarikh asc, fchcode asc"));
  EXPECT_EQ(f.values().size(), 24);
}

TEST(StatementFilterQuery, AnAmountThatIsNoNumberIsRefused) {
  StatementFilterChoices c = only({BoxCash});
  c.advancedOpen = true;
  c.compareField = 0;
  c.compareValue = QStringLiteral("12a");
  EXPECT_THROW(buildStatementQuery(c, QStringLiteral("علی"), QStringLiteral("ashkhas")), AppError);
}

class StatementFilterTest : public StatementTest {
 protected:
  // The descriptions of the rows a fill lists, in order.
  QStringList listed(const StatementFilterChoices& c, StatementFillResult* result = nullptr) {
    // A new model for each call, so rows of an earlier listing cannot slip into the next.
    StatementModel model;
    const StatementFillResult r = fillStatement(db(), nullptr, book(), c, QStringLiteral("1403/02/10"), model);
    if (result) *result = r;
    QStringList out;
    for (const StatementRow& row : model.rows()) out << row.sharh;
    return out;
  }
};

// "before" and "after" lie one second outside January's range, "first" and "last" on its very
// edges, so a limit that is off by one second changes the list.
TEST_P(StatementFilterTest, KindsSignAndDateRangePickTheirRows) {
  addPerson(QStringLiteral("mashkhas"), QStringLiteral("دیگری"));
  addRow(QStringLiteral("n"), 100, QStringLiteral("1401/12/29-23:59:59"), QStringLiteral("before"));
  addRow(QStringLiteral("n"), -40, QStringLiteral("1402/01/01-00:00:00"), QStringLiteral("first"));
  addRow(QStringLiteral("g"), 70, QStringLiteral("1402/01/15-10:00:00"), QStringLiteral("noncash"));
  addRow(QStringLiteral("k"), 50, QStringLiteral("1402/01/20-10:00:00"), QStringLiteral("invoice"));
  addRow(QStringLiteral("q"), 10, QStringLiteral("1402/01/25-10:00:00"), QStringLiteral("project"));
  addRow(QStringLiteral("u"), -5, QStringLiteral("1402/01/31-23:59:59"), QStringLiteral("last"));
  addRow(QStringLiteral("n"), 1, QStringLiteral("1402/02/01-00:00:00"), QStringLiteral("after"));
  addRow(QStringLiteral("y"), -50, QStringLiteral("1400/01/01-00:00:00"), QStringLiteral("summary"));
  addRow(QStringLiteral("n"), 9, QStringLiteral("1402/01/10-00:00:00"), QStringLiteral("other"), QStringLiteral("دیگری"));

  StatementFilterChoices c = only({BoxCash});
  c.summaryRow = false;
  // Kinds "g" and "k" need boxes that are off, "q" is listed regardless, and "other" belongs to
  // another person.
  EXPECT_EQ(listed(c), (QStringList{"before", "first", "project", "last", "after"}));
  c.dateOn = true;
  c.dateFrom = QStringLiteral("1402/01/01");
  c.dateTo = QStringLiteral("1402/01/31");
  EXPECT_EQ(listed(c), (QStringList{"first", "project", "last"}));
  c.signOn = true;
  c.sign = 2;  // بستانكار
  EXPECT_EQ(listed(c), (QStringList{"first", "last"}));
  c.signOn = false;
  c.sortDirection = 1;
  c.kinds[BoxMisc] = false;
  c.kinds[BoxNonCash] = true;
  // Without the misc box "last" (kind "u") goes, and with the non-cash box "noncash" (kind "g")
  // comes in. The date range still holds, and the order is now newest first.
  EXPECT_EQ(listed(c), (QStringList{"project", "noncash", "first"}));
}

TEST_P(StatementFilterTest, AdvancedDateComparesTheDayAndThePatternKeepsItsWildcards) {
  addRow(QStringLiteral("n"), 1, QStringLiteral("1402/05/09-23:59:59"), QStringLiteral("a 9"));
  addRow(QStringLiteral("n"), 1, QStringLiteral("1402/05/10-00:00:00"), QStringLiteral("b 10 صندوق"));
  addRow(QStringLiteral("n"), 1, QStringLiteral("1402/05/10-18:30:00"), QStringLiteral("c 10"));
  addRow(QStringLiteral("n"), 1, QStringLiteral("1402/05/11-00:00:00"), QStringLiteral("d 11 \"صندوق\""));
  StatementFilterChoices c = only({BoxCash});
  c.advancedOpen = true;
  c.compareField = 1;
  c.compareValue = QStringLiteral("1402/05/10");
  // The first number is the operator's place in persontext::operators(). A plain text comparison
  // would fail here: "1402/05/10-18:30:00" sorts after "1402/05/10", yet "=" must find it and ">"
  // must not.
  const QList<QPair<int, QStringList>> cases = {
      {0, {"a 9"}},                    // <
      {1, {"a 9", "b 10 صندوق", "c 10"}},  // <=
      {2, {"a 9", "d 11 \"صندوق\""}},     // <>
      {3, {"b 10 صندوق", "c 10"}},         // =
      {4, {"d 11 \"صندوق\""}},            // >
      {5, {"b 10 صندوق", "c 10", "d 11 \"صندوق\""}},  // >=
  };
  for (const auto& [op, rows] : cases) {
    c.operatorIndex = op;
    EXPECT_EQ(listed(c), rows) << persontext::operators().at(op).toStdString();
  }
  // The empty date mask means no date condition, so from here on only the pattern selects.
  c.compareValue = QStringLiteral("____/__/__");
  c.pattern = QStringLiteral("%صندوق%");
  EXPECT_EQ(listed(c), (QStringList{"b 10 صندوق", "d 11 \"صندوق\""}));
  // The pattern must cover the whole description: "c 10" fits its four places, while "b 10 صندوق"
  // is too long and "a 9" too short.
  c.pattern = QStringLiteral("_ 1_");
  EXPECT_EQ(listed(c), (QStringList{"c 10"}));
  c.likeIndex = 1;
  EXPECT_EQ(listed(c), (QStringList{"a 9", "b 10 صندوق", "d 11 \"صندوق\""}));
}

// The summary stands in for the archived rows: both come to -50 here. Listing them together would
// count the same amount twice, so the summary gives way once the archive is shown.
TEST_P(StatementFilterTest, ArchivedRowsAreListedWithTheLiveOnesWithoutTheSummaryRow) {
  addRow(QStringLiteral("n"), 10, QStringLiteral("1402/01/02-00:00:00"), QStringLiteral("live 2"));
  addRow(QStringLiteral("y"), -50, QStringLiteral("1400/01/01-00:00:00"), QStringLiteral("summary"));
  db().exec(planted, QStringLiteral("INSERT INTO bashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                           "VALUES (900,'n',?,'1402/01/01-00:00:00','archived 1',-50,-1,'o','1402/01/01')"),
            {person()});
  StatementFilterChoices c = only({BoxCash});
  StatementFillResult r;
  EXPECT_EQ(listed(c, &r), (QStringList{"summary", "live 2"}));
  EXPECT_TRUE(r.archiveEnabled);
  c.archived = true;
  EXPECT_EQ(listed(c, &r), (QStringList{"archived 1", "live 2"}));
  EXPECT_FALSE(r.archiveEnabled);
}

// only({}) still has the misc box on, so this also shows that misc by itself does not count as a
// chosen kind. The planted row proves that the empty model comes from the early stop and not from
// an empty ledger.
TEST_P(StatementFilterTest, NoKindBoxShowsTheWarningAndRunsNothing) {
  addRow(QStringLiteral("n"), 10, QStringLiteral("1402/01/02-00:00:00"));
  StatementModel model;
  StatementFilterChoices c = only({});
  ScriptedMessages msgs;
  const StatementFillResult r = fillStatement(db(), nullptr, book(), c, QStringLiteral("1403/02/10"), model);
  EXPECT_EQ(r.status, StatementFillResult::NoKind);
  EXPECT_EQ(msgs.last(), persontext::noKindChosen());
  EXPECT_EQ(model.rowCount(), 0);
}

TEST_P(StatementFilterTest, ChoicesAreSavedOnlyWhenAskedAndReadBack) {
  QTemporaryDir dir;
  auto pref = openSettingsDatabase(dir.filePath(QStringLiteral("pref.db")));
  // Counts the settings stored under the statement's name, one row for each.
  const auto stored = [&] {
    return pref->scalar(QStringLiteral("SELECT count(*) FROM tbl_Pref WHERE fileName='ashkhas'")).toInt();
  };

  StatementFilterChoices fresh;
  loadStatementFilter(*pref, fresh);
  // With nothing stored yet, loading must leave usable defaults: every kind on, dates as the empty
  // mask and no pattern.
  for (int box = 0; box < kStatementKindBoxes; ++box) EXPECT_TRUE(fresh.kinds[box]) << box;
  EXPECT_EQ(fresh.dateFrom, QStringLiteral("____/__/__"));
  EXPECT_TRUE(fresh.pattern.isEmpty());

  StatementFilterChoices c = only({BoxCash});
  c.dateOn = true;
  c.dateFrom = QStringLiteral("1402/01/01");
  c.dateTo = QStringLiteral("1402/1");
  c.advancedOpen = true;
  c.pattern = QStringLiteral("%صندوق%");
  c.sortDirection = 1;
  c.summaryRow = false;
  StatementModel model;
  // A settings database is passed but save is off, so the fill must leave it untouched.
  fillStatement(db(), pref.get(), book(), c, QStringLiteral("1403/02/10"), model);
  EXPECT_EQ(stored(), 0);

  c.save = true;
  fillStatement(db(), pref.get(), book(), c, QStringLiteral("1403/02/10"), model);
  // The exact number of stored settings; it has to be raised or lowered here when a choice is
  // added to or taken from what is saved.
  EXPECT_EQ(stored(), 25);
  StatementFilterChoices back;
  // Set by hand, so the comparison at the end does not depend on the load bringing this field
  // back.
  back.summaryRow = false;
  loadStatementFilter(*pref, back);
  c.dateTo = QStringLiteral("____/__/__");  // an incomplete date comes back as the mask
  // The wish to save is not itself restored as on: the loaded choices have it off.
  c.save = false;
  EXPECT_EQ(back, c);
}

// Covers only the TEST_P cases; the StatementFilterQuery tests just build text and values, need no
// database and run once.
INSTANTIATE_ENGINES(StatementFilterTest);
