/*
 * Checks which document dates the books accept, given the years in NYYearInfo, the one marked
 * active and the clock. Fixtures replace the clock, create years through FiscalYearGuard and put
 * the same questions to the guard and to a BooksTransaction, whose refusals arrive as exceptions.
 * The clock is shared static state: SetUp sets it and TearDown resets it, so a change does not
 * reach the next test. Further tests count logged statements to see how often the year is read,
 * and try the warnings that precede a new year.
 */
#include <gtest/gtest.h>

#include "books/fiscal_year.h"
#include "books/postings.h"
#include "foundation/db/database.h"
#include "foundation/settings/settings_new_pref.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {
// Last line of a refused save. The line above it, about closed years, is the same for a delete, so
// only this ending tells which check answered.
const QString kRefuseSave = QStringLiteral("امکان ثبت وجود ندارد");
const QString kRefuseDelete = QStringLiteral("امکان حذف وجود ندارد");
const QString kNoActiveYear = QStringLiteral("سال مالی جاری یافت نشد");

// Turns a refusal into its text and a quiet return into an empty string, so expecting an empty
// string means the date is allowed. Only AppError and types derived from it are caught, which the
// transaction's ClosedYearRefusal has to be; anything else passes through and fails the test.
QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const AppError& e) {
    return e.text();
  }
  return QString();
}
}  // namespace

class FiscalYearTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The lambdas read the members at each call, so a test moves the date by assigning today_ and
    // need not set the clock again.
    FiscalYearGuard::setClock([this] { return today_; }, [this] { return time_; });
  }
  void TearDown() override {
    // The clock outlives the fixture while its lambdas hold this. Without the reset a later call
    // would read a destroyed object.
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }
  QString addYear(const QString& name, const QString& start, bool active) {
    return FiscalYearGuard::createYear(db(), name, start, active ? QStringLiteral("1") : QStringLiteral("0"));
  }
  void setActive(const QString& key) {
    db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = CASE WHEN aKey = ? THEN 1 ELSE 0 END"), {key.toLongLong()});
  }
  // Every guard and a transaction that posts refuse with "no current fiscal
  // year", a refusal of the guard, and write nothing.
  void expectNoYearRefusal() {
    const QString at = QStringLiteral("1402/05/05-10:00:00");
    // A save and a delete go through different calls, so each gets a transaction of its own. Only
    // ClosedYearRefusal is caught: a plain AppError with the same text would escape and fail the
    // test.
    for (const bool deleting : {false, true}) {
      SCOPED_TRACE(deleting ? "a delete" : "a save");
      try {
        BooksTransaction tx(db());
        if (deleting)
          tx.checkRemoval(at);
        else
          tx.check(at);
        ADD_FAILURE() << "posted without an active year";
      } catch (const ClosedYearRefusal& e) {
        EXPECT_EQ(e.text(), kNoActiveYear);
      }
    }
    try {
      BooksTransaction tx(db());
      tx.check(at);
      // Not reached while tx.check does its work, since it throws first. If this ran and were
      // committed, the sum below would no longer be 0.
      db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = sanMj + 1"));
      tx.commit();
      ADD_FAILURE() << "a transaction posted without an active year";
    } catch (const ClosedYearRefusal& e) {
      EXPECT_EQ(e.text(), kNoActiveYear);
    }
    // The exception destroys the uncommitted transaction on its way out of the block, and that
    // must end it in the database as well.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(sanMj) FROM asandooghs")).toDouble(), 0);
  }
  QString today_ = QStringLiteral("1403/02/10");
  QString time_ = QStringLiteral("09:00:00");
};

TEST_P(FiscalYearTest, FirstYearRecordsTheFirstLoginAndAllowsEveryDate) {
  // With no year in the table the answer is the marker -1, not an error. Once years exist and none
  // is active the same call throws, as the next test shows.
  EXPECT_EQ(FiscalYearGuard::getActiveYearId(db()), QStringLiteral("-1"));
  EXPECT_EQ(errorOf([&] { FiscalYearGuard::canInsert_Edit(db(), QStringLiteral("1400/01/01")); }), kNoActiveYear);
  // Nor does any posting into books without a year: the guard's refusal.
  expectNoYearRefusal();
  // The zero start sorts before real dates, so no document can lie ahead of the first year; that
  // is why even 1300/01/01 is accepted below.
  const QString first = addYear(QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), true);
  EXPECT_EQ(FiscalYearGuard::getActiveYearId(db()), first);
  // Making the first year stamped this moment from the fixture's clock: today_ and time_ joined by
  // a hyphen.
  EXPECT_EQ(FiscalYearGuard::getFirstLoginDate(db()), QStringLiteral("1403/02/10-09:00:00"));
  EXPECT_TRUE(FiscalYearGuard::isFirstYearActive(db()));
  EXPECT_NO_THROW(FiscalYearGuard::canInsert_Edit(db(), QStringLiteral("1300/01/01")));
  EXPECT_NO_THROW(FiscalYearGuard::canDelete(db(), QStringLiteral("1300/01/01")));
  // A lone year has no neighbours, hence -1 on both sides, and its end is a moment that sorts
  // after real dates, which leaves the year open.
  EXPECT_EQ(FiscalYearGuard::nextYearId(db(), first), QStringLiteral("-1"));
  EXPECT_EQ(FiscalYearGuard::preYearId(db(), first), QStringLiteral("-1"));
  EXPECT_EQ(FiscalYearGuard::getEndDate(db(), first), QStringLiteral("9999/99/99-23:59:59"));
}

TEST_P(FiscalYearTest, YearsWithoutAnActiveOneAreAnError) {
  addYear(QStringLiteral("1402"), QStringLiteral("0000/00/00-00:00:00"), false);
  EXPECT_EQ(errorOf([&] { FiscalYearGuard::getActiveYearId(db()); }), QStringLiteral("در میان سال های مالی، سال مالی جاری یافت نشد"));
  // One state, two texts: getActiveYearId mentions the years that exist, while the document checks
  // give the shorter message they also give when there is no year.
  EXPECT_EQ(errorOf([&] { FiscalYearGuard::canDelete(db(), QStringLiteral("1402/05/05-10:00:00")); }), kNoActiveYear);
  expectNoYearRefusal();
}

// Postings are stamped by the clock the guard judges them by: a clock set
// through either is the other's too, and a date fixed for the postings still
// comes first.
TEST_P(FiscalYearTest, PostingsAreStampedByTheGuardsClock) {
  const PostingContext ctx{db(), QStringLiteral("u"), QString()};
  EXPECT_EQ(ctx.today(), QStringLiteral("1403/02/10"));
  EXPECT_EQ(ctx.nowDateTime(), QStringLiteral("1403/02/10-09:00:00"));
  // A date fixed in the context replaces only the day; the time still comes from the clock,
  // 09:00:00.
  const PostingContext fixed{db(), QStringLiteral("u"), QStringLiteral("1403/03/01")};
  EXPECT_EQ(fixed.nowDateTime(), QStringLiteral("1403/03/01-09:00:00"));
  // Set through PostingContext and read through the guard, which would still answer 1403/02/10 if
  // the two kept separate clocks.
  PostingContext::setClock([] { return QStringLiteral("1403/04/04"); }, [] { return QStringLiteral("11:11:11"); });
  EXPECT_EQ(FiscalYearGuard::today() + QLatin1Char('-') + FiscalYearGuard::nowTime(), ctx.nowDateTime());
  EXPECT_EQ(ctx.nowDateTime(), QStringLiteral("1403/04/04-11:11:11"));
}

struct GuardCase {
  const char* name;
  const char* date;
  const char* clock;  // time of day for a bare date
  bool insertAllowed;
  // Kept apart from insertAllowed because the two differ in one case: a bare first day with the
  // clock already at the year's start.
  bool deleteAllowed;
};

// The active year 1403 starts at 1403/01/01-10:00:00 and ends where 1404
// starts; 1402 before it is closed, and so is 1404 while 1403 is active.
class FiscalGuardCases : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The date stays at 1403/06/01 and only the time follows clock_, which the cases change as
    // they run.
    FiscalYearGuard::setClock([] { return QStringLiteral("1403/06/01"); }, [this] { return clock_; });
    // No end is passed to these calls. It follows from the next year's start, so it is 1404 that
    // closes 1403 at 1404/01/01-08:00:00.
    FiscalYearGuard::createYear(db(), QStringLiteral("1402"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("0"));
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("1"));
    FiscalYearGuard::createYear(db(), QStringLiteral("1404"), QStringLiteral("1404/01/01-08:00:00"), QStringLiteral("0"));
  }
  void TearDown() override {
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }
  void setActiveByName(const QString& name) {
    // One statement flags the named year and clears the others, so two years are not active in
    // between. A name that matches no row leaves none active.
    db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = CASE WHEN yearName = ? THEN 1 ELSE 0 END"), {name});
  }
  // The clock's time of day (a case's own from its start); the years'
  // first login is stamped with a whole moment.
  QString clock_ = QStringLiteral("09:00:00");
};

TEST_P(FiscalGuardCases, RefusesDocumentsOutsideTheActiveYear) {
  // The year is half open: its start belongs to it, its end does not. 1403/01/01-10:00:00 is
  // allowed and 09:59:59 refused; 1404/01/01-07:59:59 is allowed and 08:00:00 refused. For the
  // bare 1403/01/01 a save at 10:00:00 equals the start and passes, while one at 09:00:00 falls
  // before it.
  const GuardCase cases[] = {
      {"dayBeforeYear", "1402/12/29", "23:00:00", false, false},
      {"dayBeforeYearFull", "1402/12/29-23:59:59", "", false, false},
      {"secondDay", "1403/01/02", "01:00:00", true, true},
      {"firstDayAfterStart", "1403/01/01-11:30:00", "", true, true},
      {"firstDayAtStart", "1403/01/01-10:00:00", "", true, true},
      {"firstDayBeforeStart", "1403/01/01-09:59:59", "", false, false},
      // A bare date of the first day: a new document saved now takes the clock's
      // time; a delete cannot know the time and is refused.
      {"firstDayBareClockLate", "1403/01/01", "10:00:00", true, false},
      {"firstDayBareClockEarly", "1403/01/01", "09:00:00", false, false},
      {"lastDayOfYear", "1403/12/30-23:00:00", "", true, true},
      {"nextYearClosedWhileThisIsActive", "1404/01/01-08:00:00", "", false, false},
      {"nextYearDayBeforeItsStart", "1404/01/01-07:59:59", "", true, true},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the checks, because the guard asks the clock when it is called. Cases that give a
    // full moment leave this empty, as their own time is used.
    clock_ = QString::fromLatin1(c.clock);
    const QString date = QString::fromLatin1(c.date);
    EXPECT_EQ(errorOf([&] { FiscalYearGuard::canInsert_Edit(db(), date); }), c.insertAllowed ? QString() : QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\r") + kRefuseSave);
    EXPECT_EQ(errorOf([&] { FiscalYearGuard::canDelete(db(), date); }), c.deleteAllowed ? QString() : QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\r") + kRefuseDelete);
  }
  // The same answers from the checks of one transaction, which reads the year
  // once and compares every later moment with that reading, and from the
  // guard's own checks asked inside it.
  BooksTransaction tx(db());
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    clock_ = QString::fromLatin1(c.clock);
    const QString date = QString::fromLatin1(c.date);
    const QString insertRefusal = QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\r") + kRefuseSave;
    const QString deleteRefusal = QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\r") + kRefuseDelete;
    // The inner comparison shows that the moment comes back exactly as given: a bare date is not
    // completed with the clock's time. Where the check throws, that comparison is skipped and the
    // outer one judges the text.
    EXPECT_EQ(errorOf([&] { EXPECT_EQ(tx.check(date).text(), date); }), c.insertAllowed ? QString() : insertRefusal);
    EXPECT_EQ(errorOf([&] { EXPECT_EQ(tx.checkRemoval(date).text(), date); }), c.deleteAllowed ? QString() : deleteRefusal);
    EXPECT_EQ(errorOf([&] { FiscalYearGuard::canInsert_Edit(db(), date); }), c.insertAllowed ? QString() : insertRefusal);
  }
}

namespace {
// Counts the logged statements that name the year table in whatever letter case, so a hold and a
// reading both count.
int yearStatements(const QStringList& log) {
  return static_cast<int>(log.filter(QStringLiteral("NYYearInfo"), Qt::CaseInsensitive).size());
}
}  // namespace

// A transaction holds the year where it begins and reads it at its first
// check, once: every later check, of this transaction or of one inside it,
// and the guard's own checks asked meanwhile, compare in memory. The next
// transaction reads the year again, as a switch may have changed it.
TEST_P(FiscalGuardCases, ATransactionReadsTheYearOnce) {
  // On PostgreSQL the hold is a logged statement on the year table; on the other engine none is
  // logged. The counts below are therefore one higher on the server.
  const bool server = GetParam() == Engine::PostgreSQL;
  QStringList log;
  // The database writes into this local list from here on, so the pointer is cleared at the end of
  // the test, before the list goes away.
  db().setStatementLog(&log);
  {
    BooksTransaction tx(db());
    EXPECT_EQ(yearStatements(log), server ? 1 : 0);  // the hold
    tx.check(QStringLiteral("1403/02/01-10:00:00"));
    // The mark for the checks that follow: the log must not grow past it, whether a check allows
    // or refuses.
    const qsizetype afterFirst = log.size();
    EXPECT_EQ(yearStatements(log), server ? 2 : 1);  // and the reading
    tx.checkRemoval(QStringLiteral("1403/02/01-10:00:00"));
    EXPECT_THROW(tx.check(QStringLiteral("1402/12/01-10:00:00")), ClosedYearRefusal);
    FiscalYearGuard::canInsert_Edit(db(), QStringLiteral("1403/03/03"));
    EXPECT_EQ(log.size(), afterFirst) << log.mid(afterFirst).join(QLatin1Char('\n')).toStdString();
    {
      // The inner transaction uses the reading of the outer one. It logs two statements, the
      // opening and the release of its savepoint, and its allowed and refused checks add nothing
      // to them.
      BooksTransaction inner(db());
      inner.check(QStringLiteral("1403/04/04-10:00:00"));
      EXPECT_THROW(inner.checkRemoval(QStringLiteral("1404/02/02-10:00:00")), ClosedYearRefusal);
      inner.commit();
    }
    EXPECT_EQ(log.size(), afterFirst + 2) << log.mid(afterFirst).join(QLatin1Char('\n')).toStdString();  // its savepoint
    tx.check(QStringLiteral("1403/05/05-10:00:00"));
    tx.commit();
  }
  EXPECT_EQ(yearStatements(log), server ? 2 : 1) << log.join(QLatin1Char('\n')).toStdString();

  // The year 1404 made active: the next transaction reads it.
  setActiveByName(QStringLiteral("1404"));
  log.clear();
  {
    BooksTransaction tx(db());
    // The reverse of the answers before the switch. A reading carried over from the last
    // transaction would let this moment pass and refuse the one below.
    EXPECT_THROW(tx.check(QStringLiteral("1403/05/05-10:00:00")), ClosedYearRefusal);
    EXPECT_EQ(tx.check(QStringLiteral("1404/05/05-10:00:00")).text(), QStringLiteral("1404/05/05-10:00:00"));
  }
  EXPECT_EQ(yearStatements(log), server ? 2 : 1);
  db().setStatementLog(nullptr);
}

// A year made inside a transaction (under its own hold of the year alone)
// ends the active year earlier: the transaction's next check reads it.
TEST_P(FiscalGuardCases, AYearMadeInsideATransactionIsReadAgain) {
  BooksTransaction tx(db());
  // Allowed while 1403 runs to 1404/01/01-08:00:00. This check also makes the transaction take its
  // reading, which the next two steps put out of date.
  EXPECT_NO_THROW(tx.check(QStringLiteral("1403/12/20-10:00:00")));
  db().exec(planted, QStringLiteral("DELETE FROM NYYearInfo WHERE yearName = ?"), {QStringLiteral("1404")});
  // 1404 now starts at 1403/12/01-00:00:00, and that becomes the end of 1403. The moment in month
  // 12 allowed just before lies past it, while the one in month 11 is still inside.
  FiscalYearGuard::createYear(db(), QStringLiteral("1404"), QStringLiteral("1403/12/01-00:00:00"), QStringLiteral("0"));
  EXPECT_THROW(tx.check(QStringLiteral("1403/12/20-10:00:00")), ClosedYearRefusal);
  EXPECT_NO_THROW(tx.check(QStringLiteral("1403/11/20-10:00:00")));
}

TEST_P(FiscalGuardCases, YearOrderAndBoundaries) {
  const QString active = FiscalYearGuard::getActiveYearId(db());
  EXPECT_EQ(FiscalYearGuard::getActiveYearName(db()), QStringLiteral("1403"));
  EXPECT_EQ(FiscalYearGuard::getCurrentYearStart(db()), QStringLiteral("1403/01/01-10:00:00"));
  const QString next = FiscalYearGuard::nextYearId(db(), active);
  const QString previous = FiscalYearGuard::preYearId(db(), active);
  EXPECT_EQ(FiscalYearGuard::getStartDate(db(), next), QStringLiteral("1404/01/01-08:00:00"));
  EXPECT_EQ(FiscalYearGuard::getStartDate(db(), previous), QStringLiteral("0000/00/00-00:00:00"));
  // The end of a year is the very moment the next one starts, so the two meet without a gap and
  // the shared moment belongs to the later year.
  EXPECT_EQ(FiscalYearGuard::getEndDate(db(), active), QStringLiteral("1404/01/01-08:00:00"));
  // A key that no year has gives an empty string and no exception, so a caller has to look for the
  // empty result.
  EXPECT_EQ(FiscalYearGuard::getStartDate(db(), QStringLiteral("999")), QString());
  EXPECT_TRUE(FiscalYearGuard::isActive(db(), active));
  EXPECT_FALSE(FiscalYearGuard::isActive(db(), next));
  EXPECT_FALSE(FiscalYearGuard::isFirstYearActive(db()));
  EXPECT_TRUE(FiscalYearGuard::isBeforeActiveYear(db(), QStringLiteral("1402/12/29")));
  // The start is 1403/01/01-10:00:00, and as plain text the shorter 1403/01/01 would sort before
  // it. The answer goes by the day instead: the first day is not before the year, and the function
  // below counts it as equal.
  EXPECT_FALSE(FiscalYearGuard::isBeforeActiveYear(db(), QStringLiteral("1403/01/01")));
  EXPECT_TRUE(FiscalYearGuard::isBeforeOrEqualActiveYear(db(), QStringLiteral("1403/01/01")));

  // isDuplicateYearName does more than answer: it shows a message when the name is taken. This
  // object records it, so the text can be checked.
  ScriptedMessages messages;
  EXPECT_TRUE(FiscalYearGuard::isDuplicateYearName(db(), QStringLiteral("1403")));
  EXPECT_TRUE(messages.wasShown(QStringLiteral("نام سال مالی تکراری می باشد.")));
  EXPECT_FALSE(FiscalYearGuard::isDuplicateYearName(db(), QStringLiteral("1405")));
}

TEST_P(FiscalGuardCases, NewYearHintFollowsTheOptionAndTheReferenceYear) {
  TempDataFolder folder;
  loadNewPrefs(false);
  // Reference: the active year's start, 1403; today is 1403/06/01.
  EXPECT_FALSE(FiscalYearGuard::isOneYearPassed(db()));
  // From the start 1403/01/01 to 1404/01/05 the year has passed, so the hint is due. With the
  // dates unchanged, switching the option off is enough to make the answer false.
  FiscalYearGuard::setClock([] { return QStringLiteral("1404/01/05"); }, nullptr);
  EXPECT_TRUE(FiscalYearGuard::isOneYearPassed(db()));
  setShowNewYearHint(false);
  EXPECT_FALSE(FiscalYearGuard::isOneYearPassed(db()));
  setShowNewYearHint(true);
  int shown = 0;
  // Registers a window that only counts. Its callback refers to the local variable, so the
  // registration is taken back before the test ends.
  WindowRegistry::provide(kNewYearHintWindow, [&] { ++shown; });
  FiscalYearGuard::showNewYearHint();
  EXPECT_EQ(shown, 1);
  WindowRegistry::provide(kNewYearHintWindow, nullptr);
}

TEST_P(FiscalGuardCases, ChecksBeforeANewYear) {
  ScriptedMessages messages;
  EXPECT_FALSE(FiscalYearGuard::isNegInven(db()));
  // A quantity of -2 in these two groups is not reported, while the pen with -1 in group x is. The
  // group decides, not the size of the shortage.
  for (const QString& group : {QStringLiteral("خدمات"), QStringLiteral("درآمد")})
    db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, tedad, gooroh, anbarnum) VALUES (?, -2, ?, '1')"),
              {QStringLiteral("k-") + group, group});
  EXPECT_FALSE(FiscalYearGuard::isNegInven(db()));  // services and income keep no stock
  db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, tedad, gooroh, anbarnum) VALUES ('pen', -1, 'x', '1')"));
  EXPECT_TRUE(FiscalYearGuard::isNegInven(db()));
  EXPECT_TRUE(messages.wasShown(QStringLiteral("موجودی کالاهای انبار منفی می باشند.")));

  // The cash box and the bank are asked before and after a negative balance is planted, so a true
  // answer can only come from the row just written. The first changes the default box with key 1,
  // the second adds an account.
  EXPECT_FALSE(FiscalYearGuard::isNegHolder(db()));
  db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = -5 WHERE akey = 1"));
  EXPECT_TRUE(FiscalYearGuard::isNegHolder(db()));
  EXPECT_TRUE(messages.wasShown(QStringLiteral("موجودی صندوق منفی می باشد.\r\nلطفا ابتدا این مشکل را رفع نمایید.")));
  EXPECT_FALSE(FiscalYearGuard::isNegBank(db()));
  db().exec(planted, QStringLiteral("INSERT INTO bank (Esmbank, shhesab, moojodi) VALUES ('b1', '1', -1)"));
  EXPECT_TRUE(FiscalYearGuard::isNegBank(db()));
  EXPECT_TRUE(messages.wasShown(QStringLiteral("موجودی بانک ها منفی می باشند.\r\nلطفا ابتدا این مشکل را رفع نمایید.")));

  EXPECT_FALSE(FiscalYearGuard::isDocExcistAfter(db(), QStringLiteral("1403/05/01-00:00:00")));
  // For this table the question must end in an AppError. A plain false would read as no document
  // on or after the date.
  EXPECT_THROW(FiscalYearGuard::existsOnOrAfter(db(), QStringLiteral("1403"), QStringLiteral("Pref_Mng"), QStringLiteral("tarikh")),
               AppError);
}

INSTANTIATE_ENGINES(FiscalGuardCases);

TEST_P(FiscalYearTest, FirstYearHintUsesTheFirstLoginYear) {
  TempDataFolder folder;
  loadNewPrefs(false);
  // A start of 0000/00/00 is no use as a reference: measured from it, a year would have passed at
  // once. The false below shows that the first login, in 1403 by the fixture's clock, is taken
  // instead.
  addYear(QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), true);
  EXPECT_FALSE(FiscalYearGuard::isOneYearPassed(db()));
  // The first login was on 1403/02/10, so twelve months have not gone by, yet the answer turns to
  // true. The year numbers are compared, 1404 against 1403, not a span of days.
  today_ = QStringLiteral("1404/01/01");
  EXPECT_TRUE(FiscalYearGuard::isOneYearPassed(db()));
}

INSTANTIATE_ENGINES(FiscalYearTest);
