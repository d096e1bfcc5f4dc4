// The day book's filter: the rows each choice selects on both engines, the
// order, the page and tab rules, the archive option, and the stored choices.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "books/postings.h"
#include "day_book_fixture.h"
#include "expenses/day_book_filter.h"
#include "foundation/settings/settings_pref_db.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using daybook::DayBookTest;

// Checks how the day book's filter choices become a query, and how they are prepared, stored and
// validated. A scope says which page, tab and target is shown; preparing the choices for it sets
// the date range, and buildDayBookQuery turns choices and scope into SQL. The engine tests run
// that query on a journal of eight rows, k1 to k8, and compare the keys in order. The plain tests
// after them need no journal: they cover the defaults of pages and tabs, the round trip through
// the settings store, and the date checks of the dialog.
DayBookScope journal() { return {}; }
// Tabs count from 0, so 3 is the bank tab and 6 is the seventh, the capital book.
DayBookScope ledger(int tab) { return {DayBookPage::Ledger, tab, DayBookTarget::List}; }

// The place in filterBooks() is also the place in the choices' books. A name that is not in the
// list gives -1, which is no usable place, so pass a listed book.
int bookIndex(const QString& book) { return static_cast<int>(filterBooks().indexOf(book)); }

class DayBookFilterTest : public DayBookTest {};

// One run of the filter. The expected keys come from a function because they exist only after
// addJournal has run, and their order counts, since the lists are compared whole.
struct FilterCase {
  const char* name;
  DayBookScope scope;
  std::function<void(DayBookFilterChoices&)> set;
  std::function<QList<qint64>(const DayBookFilterTest&)> expected;
};

TEST_P(DayBookFilterTest, ChoicesSelectAndOrderTheRows) {
  addJournal();
  // Preparing the journal page switches the range on, which drops k6 as too old and k4 as later
  // than today. Cases about another choice switch it off to try that choice on the whole journal.
  auto noRange = [](DayBookFilterChoices& c) { c.dateRangeOn = false; };
  // Field 0 is the amount, 2 is moojodi and kValueFieldDate the date. The operator is a place in
  // the list of signs, counted from 0, so 3 is equal and 4 is above. The value is passed as typed.
  auto advanced = [](DayBookFilterChoices& c, int field, int op, const QString& value) {
    c.dateRangeOn = false;
    c.advancedOpen = true;
    c.valueField = field;
    c.operatorIndex = op;  // <, <=, <>, =, >, >=
    c.valueText = value;
  };
  const std::vector<FilterCase> cases = {
      {"run without the dialog: the last seven days by date", journal(), [](DayBookFilterChoices&) {},
       [](const auto& t) { return QList<qint64>{t.k5, t.k1, t.k7, t.k8, t.k2, t.k3}; }},
      {"no book ticked lists every book", journal(), noRange,
       [](const auto& t) { return QList<qint64>{t.k6, t.k5, t.k1, t.k7, t.k8, t.k2, t.k3, t.k4}; }},
      {"ticked books", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.books[bookIndex(words::bookBank())] = true;
         c.books[bookIndex(words::bookExpense())] = true;
       },
       [](const auto& t) { return QList<qint64>{t.k6, t.k2, t.k3}; }},
      {"ledger tab: its book whatever the boxes say", ledger(3),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.books[bookIndex(words::bookCash())] = true;
       },
       [](const auto& t) { return QList<qint64>{t.k2, t.k3}; }},
      {"the seventh tab lists the capital book", ledger(6), noRange,
       [](const auto& t) { return QList<qint64>{t.k7}; }},
      {"operations", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.opChange = c.opDelete = true;
       },
       [](const auto& t) { return QList<qint64>{t.k3, t.k4}; }},
      {"movement kinds", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.paid = true;
       },
       [](const auto& t) { return QList<qint64>{t.k6, t.k3}; }},
      {"debit only: 0 and above", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         // Index 0 is the debit side and 1 the credit side. An amount of 0 counts as debit, so the
         // two cases split the journal without a gap or a repeat: five rows here and three in the
         // next case.
         c.sideOnly = true;
         c.sideIndex = 0;
       },
       [](const auto& t) { return QList<qint64>{t.k5, t.k1, t.k7, t.k8, t.k2}; }},
      {"credit only: below 0", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.sideOnly = true;
         c.sideIndex = 1;
       },
       [](const auto& t) { return QList<qint64>{t.k6, t.k3, t.k4}; }},
      {"one bank on the bank tab", ledger(3),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.bankOnly = true;
         c.bankName = daybook::bank2();
       },
       [](const auto& t) { return QList<qint64>{t.k3}; }},
      {"the bank box counts on the bank tab only", journal(),
       [&](DayBookFilterChoices& c) {
         // The date range stays on here, so the list equals that of the first case: the ticked
         // bank has changed nothing. Applied, it would have left k3 alone.
         c.bankOnly = true;
         c.bankName = daybook::bank2();
       },
       [](const auto& t) { return QList<qint64>{t.k5, t.k1, t.k7, t.k8, t.k2, t.k3}; }},
      {"one user", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.userOnly = true;
         c.userName = daybook::user2();
       },
       [](const auto& t) { return QList<qint64>{t.k8, t.k3, t.k4}; }},
      {"description pattern with the user's %", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.advancedOpen = true;
         // With no % at its end, the pattern asks for descriptions that end in this word.
         c.pattern = QStringLiteral("%ملت");
       },
       [](const auto& t) { return QList<qint64>{t.k2}; }},
      {"not like", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.advancedOpen = true;
         c.likeIndex = 1;
         c.pattern = QStringLiteral("%ا%");
       },
       [](const auto& t) { return QList<qint64>{t.k1, t.k7}; }},
      {"_ stands for one character", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.advancedOpen = true;
         c.pattern = QStringLiteral("%فروش_1");
       },
       [](const auto& t) { return QList<qint64>{t.k5}; }},
      {"a backslash matches itself", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.advancedOpen = true;
         // The source's two backslashes are one in the pattern. Some SQL engines read a backslash
         // in LIKE as an escape; the pattern would then look for "ab" and miss k8.
         c.pattern = QStringLiteral("%a\\b");
       },
       [](const auto& t) { return QList<qint64>{t.k8}; }},
      {"pattern on the user", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.advancedOpen = true;
         c.textField = 1;
         c.pattern = QStringLiteral("ر_ا");
       },
       [](const auto& t) { return QList<qint64>{t.k8, t.k3, t.k4}; }},
      {"the closed advanced part adds nothing", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         // Pattern and value are filled in while advancedOpen stays off, so the eight rows remain.
         // If used, zzz without a % would have to match a whole description.
         c.pattern = QStringLiteral("zzz");
         c.valueText = QStringLiteral("5");
       },
       [](const auto& t) { return QList<qint64>{t.k6, t.k5, t.k1, t.k7, t.k8, t.k2, t.k3, t.k4}; }},
      {"amount above, typed in Persian digits", journal(),
       [&](DayBookFilterChoices& c) { advanced(c, 0, 4, QStringLiteral("۴۰۰")); },
       [](const auto& t) { return QList<qint64>{t.k5, t.k7, t.k2}; }},
      {"amount with separators", journal(),
       [&](DayBookFilterChoices& c) { advanced(c, 0, 3, QStringLiteral("1,000")); },
       [](const auto& t) { return QList<qint64>{t.k5}; }},
      {"moojodi", journal(), [&](DayBookFilterChoices& c) { advanced(c, 2, 4, QStringLiteral("0")); },
       [](const auto&) { return QList<qint64>{}; }},
      {"date = lists that day", journal(),
       [&](DayBookFilterChoices& c) { advanced(c, kValueFieldDate, 3, QStringLiteral("1403/01/05")); },
       [](const auto& t) { return QList<qint64>{t.k2, t.k3}; }},
      {"date <> lists the other days", journal(),
       [&](DayBookFilterChoices& c) { advanced(c, kValueFieldDate, 2, QStringLiteral("1403/01/05")); },
       [](const auto& t) { return QList<qint64>{t.k6, t.k5, t.k1, t.k7, t.k8, t.k4}; }},
      {"date >= from that day's start", journal(),
       [&](DayBookFilterChoices& c) { advanced(c, kValueFieldDate, 5, QStringLiteral("1403/01/05")); },
       [](const auto& t) { return QList<qint64>{t.k2, t.k3, t.k4}; }},
      {"the empty date mask adds nothing", journal(),
       [&](DayBookFilterChoices& c) { advanced(c, kValueFieldDate, 3, QStringLiteral("____/__/__")); },
       [](const auto& t) { return QList<qint64>{t.k6, t.k5, t.k1, t.k7, t.k8, t.k2, t.k3, t.k4}; }},
      {"entry order descending: the key alone", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.sortField = kSortFieldEntry;
         c.sortDirection = 1;
       },
       [](const auto& t) { return QList<qint64>{t.k8, t.k7, t.k6, t.k5, t.k4, t.k3, t.k2, t.k1}; }},
      {"by book, then by key", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         // In UTF-8 ب is D8 A8 and ص is D8 B5, so the bank rows k2 and k3 come first although k1
         // has the lower key and the earlier date.
         c.sortField = 4;
         c.books[bookIndex(words::bookBank())] = true;
         c.books[bookIndex(words::bookCash())] = true;
       },
       [](const auto& t) {
         // "بانك" sorts before "صندوق" in byte order.
         return QList<qint64>{t.k2, t.k3, t.k1};
       }},
      {"quotes in values are only values", journal(),
       [&](DayBookFilterChoices& c) {
         noRange(c);
         c.userOnly = true;
         // The quote has to reach the database as part of the name, which fits no user. Pasted
         // into the SQL text it would close the name, and the OR would then let the other rows in.
         c.userName = QStringLiteral("x' OR 1=1 --");
       },
       [](const auto&) { return QList<qint64>{}; }},
  };
  for (const FilterCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    DayBookFilterChoices c;
    // Preparing comes before the case's own choices, because it sets the range and its dates and
    // would overwrite what the case has chosen.
    prepareDayBookFilter(c, fc.scope, daybook::today());
    fc.set(c);
    EXPECT_EQ(keys(buildDayBookQuery(c, fc.scope)), fc.expected(*this));
  }

  DayBookFilterChoices bad;
  bad.advancedOpen = true;
  // This is no number, and building the query throws instead of sending it to the database.
  bad.valueText = QStringLiteral("12;drop");
  EXPECT_THROW(buildDayBookQuery(bad, journal()), AppError);
}

TEST_P(DayBookFilterTest, OrderClauseAndArchiveOption) {
  addJournal();
  DayBookFilterChoices c;
  c.sortField = kSortFieldEntry;
  EXPECT_TRUE(buildDayBookQuery(c, journal()).sql.endsWith(QStringLiteral("order by keylid asc")));
  c.sortField = 0;
  // The direction turns only the chosen field: rows with the same date still follow one another by
  // ascending key. Sorted by entry, the key is itself the chosen field and is named once.
  c.sortDirection = 1;
  EXPECT_TRUE(buildDayBookQuery(c, journal()).sql.endsWith(QStringLiteral("order by tarikh desc, keylid asc")));

  // Archived rows keep their keys; the option lists them with the live ones,
  // the archive window lists them alone.
  CashRow old{words::opAdd(), "قدیمی", 40, words::bookBank(), words::received(), daybook::user1(), daybook::bank1()};
  {
    TestTransaction tx(db());
    insertCashRowWithKey(db(), QStringLiteral("bsandoogh"), 90001, 0, testMoment("1401/05/01-10:00:00"), old);
    old.nov = words::bookCash();
    insertCashRowWithKey(db(), QStringLiteral("bsandoogh"), 90002, 0, testMoment("1401/06/01-10:00:00"), old);
    tx.commit();
  }
  c = DayBookFilterChoices{};
  // These choices are not prepared for a page, and no range cuts off the rows of 1401. Row 90002
  // is archived too, but it belongs to the cash book, which is not ticked.
  c.archive = true;
  c.books[bookIndex(words::bookBank())] = true;
  EXPECT_EQ(keys(buildDayBookQuery(c, journal())), (QList<qint64>{90001, k2, k3}));
  // Carry-forward rows hold the totals of archived rows, so showing them beside the archived rows
  // themselves would count the same amounts twice.
  EXPECT_FALSE(dayBookShowsCarryForward(c, journal()));
  const DayBookScope archive{DayBookPage::Journal, 0, DayBookTarget::Archive};
  EXPECT_EQ(keys(buildDayBookQuery(c, archive)), (QList<qint64>{90001}));
  EXPECT_FALSE(dayBookShowsCarryForward(DayBookFilterChoices{}, archive));
  EXPECT_TRUE(dayBookShowsCarryForward(DayBookFilterChoices{}, journal()));
}

INSTANTIATE_ENGINES(DayBookFilterTest);

// ---- page rules and stored choices (the settings store is SQLite on every engine)

TEST(DayBookFilterChoices, PageAndTabSetTheRangeAndTheDates) {
  struct Case {
    DayBookScope scope;
    bool rangeOn;
    QString from;
  };
  const QList<Case> cases = {
      {journal(), true, QStringLiteral("1402/12/27")},
      {ledger(0), false, QStringLiteral("1402/12/27")},
      {ledger(3), false, QStringLiteral("1402/12/27")},
      {ledger(1), true, QStringLiteral("1402/12/27")},
      {ledger(8), true, QStringLiteral("1402/12/27")},
      {{DayBookPage::Journal, 0, DayBookTarget::Archive}, true, QStringLiteral("1402/07/04")},
  };
  for (const Case& k : cases) {
    DayBookFilterChoices c;
    // Starting from the opposite setting and from dates of 1390 makes a value that preparing
    // leaves alone fail the test. Today is 1403/01/05, and 1402 ends on 12/29, so seven days back
    // is 1402/12/27; the archive window starts 180 days back, on 1402/07/04.
    c.dateRangeOn = !k.rangeOn;
    c.fromDate = c.toDate = QStringLiteral("1390/01/01");
    c.books.fill(true);
    prepareDayBookFilter(c, k.scope, daybook::today());
    EXPECT_EQ(c.dateRangeOn, k.rangeOn);
    EXPECT_EQ(c.fromDate, k.from);
    EXPECT_EQ(c.toDate, daybook::today());
    // The books without a stored record are unticked on the ledger page.
    EXPECT_EQ(c.books[bookIndex(words::bookMisc())], !k.scope.isLedger());
    EXPECT_TRUE(c.books[bookIndex(words::bookCash())]);
  }
}

TEST(DayBookFilterChoices, StoredChoicesComeBackAndTheCallersBankStands) {
  QTemporaryDir dir;
  auto pref = openSettingsDatabase(dir.filePath(QStringLiteral("pref.db")));

  // Nothing stored: every record reads "0".
  DayBookFilterChoices empty;
  // A "0" is also what the records of names and dates read as here. It must not turn into a user
  // or bank called 0, so names come back empty and the date as the empty mask.
  loadDayBookFilter(*pref, QStringLiteral("kol"), empty);
  EXPECT_FALSE(empty.bankOnly);
  EXPECT_TRUE(empty.bankName.isEmpty());
  EXPECT_TRUE(empty.userName.isEmpty());
  EXPECT_EQ(empty.fromDate, QStringLiteral("____/__/__"));

  DayBookFilterChoices c;
  c.sortField = 3;
  c.sortDirection = 1;
  c.sideOnly = true;
  c.sideIndex = 1;
  c.dateRangeOn = true;
  c.fromDate = QStringLiteral("1403/01/01");
  c.toDate = QStringLiteral("1403/01/05");
  c.userOnly = true;
  c.userName = daybook::user2();
  c.opAdd = c.opDelete = true;
  c.received = c.noDirection = true;
  c.books[bookIndex(words::bookCash())] = true;
  c.books[bookIndex(words::bookGroup())] = true;
  c.books[bookIndex(words::bookCapital())] = true;
  c.autoShow = true;
  c.archive = true;
  c.advancedOpen = true;
  c.textField = 1;
  c.likeIndex = 1;
  c.pattern = QStringLiteral("%a_b%");
  c.valueField = kValueFieldDate;
  c.operatorIndex = 5;
  c.valueText = QStringLiteral("1403/01/02");
  c.bankOnly = true;
  c.bankName = daybook::bank2();
  saveDayBookFilter(*pref, QStringLiteral("kol"), c);
  // A tick is stored as -1, under a fixed number within the group. Giving a choice another number
  // would misread what users have already saved.
  EXPECT_EQ(readPref(*pref, QStringLiteral("kol"), 21), QStringLiteral("-1"));  // the capital book
  EXPECT_EQ(readPref(*pref, QStringLiteral("kol"), 36), daybook::bank2());

  DayBookFilterChoices back;
  loadDayBookFilter(*pref, QStringLiteral("kol"), back);
  // The comparison covers the whole set of choices. It can hold because the books ticked above
  // have stored records; words::bookMisc() has none, so a tick there would not come back.
  EXPECT_EQ(back, c);
  // The journal page keeps its own group.
  DayBookFilterChoices other;
  loadDayBookFilter(*pref, QStringLiteral("rooznameh"), other);
  EXPECT_FALSE(other.autoShow);

  // A bank statement: the caller's bank is ticked before the stored choices
  // load, and stands.
  DayBookFilterChoices statement;
  statement.bankOnly = true;
  statement.bankName = daybook::bank1();
  // The group still holds bank2 from the save above, and bankOnly being set beforehand is what
  // keeps it from replacing bank1.
  loadDayBookFilter(*pref, QStringLiteral("kol"), statement);
  EXPECT_EQ(statement.bankName, daybook::bank1());

  // A stored date that is not whole comes back as the empty mask.
  writePref(*pref, QStringLiteral("1403/01"), QStringLiteral("kol"), 5);
  loadDayBookFilter(*pref, QStringLiteral("kol"), back);
  EXPECT_EQ(back.fromDate, QStringLiteral("____/__/__"));
}

TEST(DayBookFilterChoices, ShownDialogChecksItsDates) {
  ScriptedMessages messages;
  DayBookFilterChoices c;
  c.dateRangeOn = true;
  c.fromDate = QStringLiteral("1403/01/01");
  // There is no month 13, so the end date is reported with one message. The corrected date adds
  // none, and 1403/02/32 brings the second, as the second month has 31 days.
  c.toDate = QStringLiteral("1403/13/01");
  EXPECT_EQ(checkDayBookDates(c), DayBookDateField::To);
  EXPECT_EQ(messages.shown().size(), 1);
  c.toDate = QStringLiteral("1403/01/05");
  EXPECT_EQ(checkDayBookDates(c), DayBookDateField::None);
  c.advancedOpen = true;
  c.valueField = kValueFieldDate;
  c.valueText = QStringLiteral("1403/02/32");
  EXPECT_EQ(checkDayBookDates(c), DayBookDateField::Value);
  EXPECT_EQ(messages.shown().size(), 2);
  // Without the range and with the empty mask nothing is checked.
  c.dateRangeOn = false;
  c.fromDate = QStringLiteral("bad");
  c.valueText = QStringLiteral("____/__/__");
  EXPECT_EQ(checkDayBookDates(c), DayBookDateField::None);
}

}  // namespace
