// The expense list's filter on both engines: the rows each choice selects,
// the day of a date bound, the entry order of negative codes, the archive
// marker row first whatever the choices, the union with the archive, the
// stored records of the settings group "hazineh" and the list's sums.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include "books/postings.h"
#include "books/stored_words.h"
#include "expenses/expense_filter.h"
#include "expenses/expense_list.h"
#include "expenses/expense_texts.h"
#include "foundation/db/database.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Checks how a set of filter choices turns into SQL, a filled list model, sums and stored
// preferences. The fixture writes seven rows through insertExpenseRow, six to hazineh and one to
// bhazineh, and the engine tests read them back in two ways: codes() runs the built query
// directly, while fillExpenseList() loads a model that the sum functions then work on. Expected
// results are lists of codes in order, so a change to a planted row's date, amount or wording
// shifts the expectations of several tests at once. The two plain tests at the end need no engine
// and work on the choices alone.
class ExpenseFilterTest : public EngineTest {
 protected:
  // The base SetUp has to run first, because add() writes through db(). Date order and entry order
  // differ on purpose: -5 is entered after -1 to -4 but carries the earliest date, so a sort by
  // the wrong column shows up in the expected lists.
  void SetUp() override {
    EngineTest::SetUp();
    // Codes are taken in this order: the later the row, the lower its code.
    add(-1, QStringLiteral("اجاره"), 1000, QStringLiteral("1403/01/01-08:00:00"), QStringLiteral("اجاره فروردین"),
        words::paid());
    add(-2, QStringLiteral("حمل"), 250, QStringLiteral("1403/01/05-09:00:00"), QStringLiteral("کرایه 50% بار"),
        words::paid());
    // Stamped in the last second of 1403/01/05: a bound that compared with the start of that day,
    // or with an earlier hour, would lose this row. It is also the single received row, which the
    // income cases rely on.
    add(-3, QStringLiteral("فروش ضایعات"), 400, QStringLiteral("1403/01/05-23:59:59"), QStringLiteral("ضایعات آهن"),
        words::received());
    add(-4, QStringLiteral("حمل"), 90, QStringLiteral("1403/01/06-10:00:00"), QStringLiteral("کرایه_تاکسی"),
        words::paid());
    add(-5, QStringLiteral("اجاره"), 3000, QStringLiteral("1402/12/20-10:00:00"), QStringLiteral("اجاره اسفند"),
        words::paid());
    // The archive marker row and an archived row.
    add(0, exptext::archiveWord(), 0, QStringLiteral("1403/01/02-10:00:00"), exptext::archiveWord(),
        exptext::archiveWord());
    // Dated between -1 and -2, so a union sorted as a whole puts it in the middle of the list,
    // whereas archive rows simply appended would come last.
    add(-6, QStringLiteral("اجاره"), 700, QStringLiteral("1403/01/03-10:00:00"), QStringLiteral("اجاره انبار"),
        words::paid(), QStringLiteral("bhazineh"));
  }
  // Sets the same figure in mablagh and naghd and commits each row in a transaction of its own.
  // The table defaults to hazineh; passing bhazineh plants an archived row.
  void add(qint64 code, const QString& kind, double amount, const QString& tarikh, const QString& sharh,
           const QString& pardar, const QString& table = QStringLiteral("hazineh")) {
    ExpenseRow r;
    r.code = code;
    r.kind = kind;
    r.mablagh = amount;
    r.naghd = amount;
    r.sharh = sharh;
    r.pardar = pardar;
    TestTransaction tx(db());
    insertExpenseRow(db(), table, testMoment(tarikh), r);
    tx.commit();
  }
  // Runs the built SQL with its bound values and collects column 0, so the query must keep the
  // code as its first column. The order of the rows is kept, which makes each comparison a check
  // of the sorting as well as of the selection.
  QList<qint64> codes(const ExpenseFilterChoices& c, ExpenseFilterTarget target = ExpenseFilterTarget::List) {
    const ExpenseQuery q = buildExpenseQuery(c, target);
    QSqlQuery r = db().query(q.sql, q.values);
    QList<qint64> out;
    while (r.next()) out << r.value(0).toLongLong();
    return out;
  }
  // Default-constructed choices: no filter is on, the advanced part is closed and the sort is by
  // date ascending, as the first case of the table shows.
  static ExpenseFilterChoices none() { return {}; }
};

// Each case starts from fresh default choices, changes a few of them and compares the codes in
// order. The marker row, code 0, is in none of the expected lists although it is stored in
// hazineh: the query leaves it out and fillExpenseList() puts it on top.
TEST_P(ExpenseFilterTest, EachChoiceSelectsItsRows) {
  struct Case {
    const char* name;
    std::function<void(ExpenseFilterChoices&)> set;
    QList<qint64> expected;
  };
  // The pattern and value bound count only while advancedOpen is set, so the cases that use them
  // call this first. The lambdas capture it by reference, which holds because it is declared
  // before the table and outlives it.
  auto advanced = [](ExpenseFilterChoices& c) { c.advancedOpen = true; };
  const QList<Case> cases = {
      {"everything by date", [](ExpenseFilterChoices&) {}, {-5, -1, -2, -3, -4}},
      {"expenses", [](ExpenseFilterChoices& c) { c.directionOn = true; }, {-5, -1, -2, -4}},
      {"incomes",
       [](ExpenseFilterChoices& c) {
         c.directionOn = true;
         c.directionIndex = kIncomeIndex;
       },
       {-3}},
      {"date range with whole days",
       [](ExpenseFilterChoices& c) {
         c.dateRangeOn = true;
         c.fromDate = QStringLiteral("1403/01/01");
         // The upper bound covers the whole day: -3 at 23:59:59 on 01/05 is listed, and -4 at
         // 10:00 on 01/06 is not.
         c.toDate = QStringLiteral("1403/01/05");
       },
       {-1, -2, -3}},
      {"one type",
       [](ExpenseFilterChoices& c) {
         c.typeOn = true;
         c.typeName = QStringLiteral("حمل");
       },
       {-2, -4}},
      {"pattern on the description, % a wildcard",
       [&](ExpenseFilterChoices& c) {
         advanced(c);
         c.pattern = QStringLiteral("کرایه%");
       },
       {-2, -4}},
      {"pattern not like",
       [&](ExpenseFilterChoices& c) {
         advanced(c);
         c.pattern = QStringLiteral("اجاره%");
         c.likeIndex = 1;
       },
       {-2, -3, -4}},
      {"pattern with _ one letter",
       [&](ExpenseFilterChoices& c) {
         advanced(c);
         c.pattern = QStringLiteral("کرایه_تاکسی");
       },
       {-4}},
      {"pattern on the type",
       [&](ExpenseFilterChoices& c) {
         advanced(c);
         c.textField = 1;
         c.pattern = QStringLiteral("فروش%");
       },
       {-3}},
      {"amount bound >=",
       [&](ExpenseFilterChoices& c) {
         advanced(c);
         c.valueField = kExpenseValueAmount;
         c.operatorIndex = 5;
         // The thousands separator is accepted in the typed amount. With 1,000 as the bound, 3000
         // and exactly 1000 pass, while 400, 250 and 90 fall out.
         c.valueText = QStringLiteral("1,000");
       },
       {-5, -1}},
      {"date = lists the day",
       [&](ExpenseFilterChoices& c) {
         advanced(c);
         // The value field stays at its default here, which is the date. Equality has to mean the
         // whole day, since the stored moments carry a time: 09:00:00 and 23:59:59 on 01/05 both
         // match a bound typed without one.
         c.operatorIndex = 3;
         c.valueText = QStringLiteral("1403/01/05");
       },
       {-2, -3}},
      {"date < lists the days before",
       [&](ExpenseFilterChoices& c) {
         advanced(c);
         c.operatorIndex = 0;
         c.valueText = QStringLiteral("1403/01/05");
       },
       {-5, -1}},
      {"date <> leaves the day out",
       [&](ExpenseFilterChoices& c) {
         advanced(c);
         c.operatorIndex = 2;
         c.valueText = QStringLiteral("1403/01/05");
       },
       {-5, -1, -4}},
      {"advanced part closed: its choices stand still",
       [](ExpenseFilterChoices& c) {
         c.pattern = QStringLiteral("کرایه%");
         c.valueText = QStringLiteral("1403/01/05");
       },
       {-5, -1, -2, -3, -4}},
      {"entry order ascending: newest first",
       [](ExpenseFilterChoices& c) { c.sortField = kExpenseSortEntry; },
       {-5, -4, -3, -2, -1}},
      {"amount descending",
       [](ExpenseFilterChoices& c) {
         c.sortField = 2;
         // Direction 1 is descending, so the amounts run 3000, 1000, 400, 250, 90.
         c.sortDirection = 1;
       },
       {-5, -1, -3, -2, -4}},
      {"with the archive", [](ExpenseFilterChoices& c) { c.archive = true; }, {-5, -1, -6, -2, -3, -4}},
  };
  for (const Case& k : cases) {
    ExpenseFilterChoices c = none();
    k.set(c);
    EXPECT_EQ(codes(c), k.expected) << k.name;
  }
  ExpenseFilterChoices archived = none();
  // The Archive target reads the archive table by itself, with no need for the archive choice,
  // which stays off here.
  EXPECT_EQ(codes(archived, ExpenseFilterTarget::Archive), QList<qint64>{-6});
}

// The choices ask for incomes in descending order. The marker row is stored with the archive word
// in place of a direction, so it could not pass the income filter itself, yet it still comes
// first.
TEST_P(ExpenseFilterTest, MarkerRowHeadsTheListWhateverTheChoices) {
  ExpenseListModel model;
  ExpenseFilterChoices c = none();
  c.directionOn = true;
  c.directionIndex = kIncomeIndex;
  c.sortDirection = 1;
  ASSERT_TRUE(fillExpenseList(db(), model, c, ExpenseFilterTarget::List));
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_TRUE(model.row(0).isMarker());
  EXPECT_EQ(model.row(1).code, -3);
  // Row numbers are shown from 1 and the marker takes the first, so the income at index 1 shows 2.
  EXPECT_EQ(model.cellText(1, kExpColRow), QStringLiteral("2"));
  EXPECT_EQ(model.cellText(1, kExpColAmount), QStringLiteral("400"));
  // The archive window lists the archive alone.
  ASSERT_TRUE(fillExpenseList(db(), model, none(), ExpenseFilterTarget::Archive));
  // The same model is filled again: the two earlier rows are replaced rather than added to, and
  // the archive list gets no marker.
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.row(0).code, -6);
}

TEST_P(ExpenseFilterTest, SumsCountTheWindowsDirection) {
  ExpenseListModel model;
  ASSERT_TRUE(fillExpenseList(db(), model, none(), ExpenseFilterTarget::List));
  // Rows: marker, -5, -1, -2, -3 (income), -4.
  EXPECT_DOUBLE_EQ(expenseTotal(model), 3000 + 1000 + 250 + 400 + 90);
  // The selection decides the scope. With no row or one row selected, the sum runs over the whole
  // list, 4340 for expenses; with several, it covers just those. Indexes 3, 4 and 5 are -2, -3 and
  // -4, giving 250 + 90 = 340 as expenses and 400 as income.
  EXPECT_DOUBLE_EQ(expenseDirectionSum(model, {}, kExpenseIndex), 3000 + 1000 + 250 + 90);
  EXPECT_DOUBLE_EQ(expenseDirectionSum(model, {3}, kExpenseIndex), 3000 + 1000 + 250 + 90);
  EXPECT_DOUBLE_EQ(expenseDirectionSum(model, {3, 4, 5}, kExpenseIndex), 250 + 90);
  EXPECT_DOUBLE_EQ(expenseDirectionSum(model, {3, 4, 5}, kIncomeIndex), 400);
  // This sum ignores direction: 250 paid and 400 received add up to 650.
  EXPECT_DOUBLE_EQ(expenseRowsSum(model, {3, 4}), 650);
}

// The refusal comes while the query is being built, as an AppError, so no statement with a
// half-read number reaches the engine.
TEST_P(ExpenseFilterTest, AnAmountBoundThatIsNoNumberIsRefused) {
  ExpenseFilterChoices c = none();
  c.advancedOpen = true;
  c.valueField = kExpenseValueAmount;
  c.valueText = QStringLiteral("12a");
  EXPECT_THROW(buildExpenseQuery(c, ExpenseFilterTarget::List), AppError);
}

INSTANTIATE_ENGINES(ExpenseFilterTest);

TEST(ExpenseFilterChoicesTest, StoredRecordsRoundTripAndOpeningPresets) {
  QTemporaryDir dir;
  auto prefs = openSettingsDatabase(dir.filePath(QStringLiteral("pref.db")));
  ExpenseFilterChoices empty;
  // Loading from a new settings database must give usable choices: the date is the empty mask, not
  // an empty string, and the automatic show is off.
  loadExpenseFilter(*prefs, empty);
  EXPECT_EQ(empty.fromDate, emptyDateMask());
  EXPECT_FALSE(expenseFilterAutoShow(*prefs));

  ExpenseFilterChoices c;
  c.sortField = 3;
  c.sortDirection = 1;
  c.directionOn = true;
  c.directionIndex = kIncomeIndex;
  c.dateRangeOn = true;
  c.fromDate = QStringLiteral("1403/01/01");
  c.toDate = QStringLiteral("1403/01/31");
  c.typeOn = true;
  c.typeName = QStringLiteral("حمل");
  c.autoShow = true;
  c.archive = true;
  c.advancedOpen = true;
  c.textField = 1;
  c.likeIndex = 1;
  // The quote and the percent sign have to come back unchanged, so the text must be stored as it
  // is, without quoting or wildcard handling.
  c.pattern = QStringLiteral("a%\"b");
  c.valueField = kExpenseValueAmount;
  c.operatorIndex = 4;
  c.valueText = QStringLiteral("1,500");
  saveExpenseFilter(*prefs, c);
  ExpenseFilterChoices back;
  loadExpenseFilter(*prefs, back);
  EXPECT_EQ(back, c);
  EXPECT_TRUE(expenseFilterAutoShow(*prefs));
  // The records by number, as other versions of the program read them.
  EXPECT_EQ(readPref(*prefs, QStringLiteral("hazineh"), 0), QStringLiteral("3"));
  // A choice that is switched on is stored as -1, not 1. The record numbers and this form are a
  // fixed layout; renumbering them would break settings already saved.
  EXPECT_EQ(readPref(*prefs, QStringLiteral("hazineh"), 2), QStringLiteral("-1"));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("hazineh"), 8), QStringLiteral("حمل"));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("hazineh"), 9), QStringLiteral("-1"));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("hazineh"), 14), QStringLiteral("a%\"b"));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("hazineh"), 17), QStringLiteral("1,500"));

  // Opening: the last 30 days and the window's direction, whatever was stored.
  prepareExpenseFilter(back, kExpenseIndex, QStringLiteral("1403/02/10"));
  EXPECT_TRUE(back.dateRangeOn);
  // Thirty days back from 02/10: ten days reach 01/31, the last day of a 31-day month, and twenty
  // more reach 01/11. The stored range and the stored income direction are both overwritten.
  EXPECT_EQ(back.fromDate, QStringLiteral("1403/01/11"));
  EXPECT_EQ(back.toDate, QStringLiteral("1403/02/10"));
  EXPECT_TRUE(back.directionOn);
  EXPECT_EQ(back.directionIndex, kExpenseIndex);
}

// The result names the field at fault. Month 13 stops at the To field; once the range is valid the
// advanced value is checked, where day 32 fails. An empty mask counts as no date and passes.
TEST(ExpenseFilterChoicesTest, ShownDatesAreChecked) {
  ScriptedMessages m;
  ExpenseFilterChoices c;
  c.dateRangeOn = true;
  c.fromDate = QStringLiteral("1403/01/01");
  c.toDate = QStringLiteral("1403/13/01");
  EXPECT_EQ(checkExpenseDates(c), ExpenseDateField::To);
  c.toDate = QStringLiteral("1403/02/01");
  c.advancedOpen = true;
  c.valueText = QStringLiteral("1403/02/32");
  EXPECT_EQ(checkExpenseDates(c), ExpenseDateField::Value);
  c.valueText = emptyDateMask();
  EXPECT_EQ(checkExpenseDates(c), ExpenseDateField::None);
}

}  // namespace
