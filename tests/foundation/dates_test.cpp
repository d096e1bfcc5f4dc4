/*
 * Checks the solar date functions in three ways: against ICU's calendar day by day, against Qt's
 * Gregorian day count, and against tables of known dates and texts. The sweeps convert a solar
 * date to a QDate, step it and convert back, so a slip in either direction shows as a mismatch.
 * The validation tests feed typed texts to the edit form and the text form, while ScriptedMessages
 * answers their questions and keeps the last message. The working date is state shared by the
 * whole process, so tests that set it do so through WorkingDateGuard, which clears it at the end
 * of its scope.
 */
#include <gtest/gtest.h>
#include <unicode/ucal.h>

#include <cstdlib>

#include <QDateTime>
#include <QTimeZone>

#include "foundation/text/dates.h"
#include "support/scripted_messages.h"

namespace {

// ICU's Persian calendar: an implementation of its own, the reference here.
class IcuPersian {
 public:
  // Opens the calendar in UTC, so the machine's own time zone cannot move a day. A failed open
  // leaves the pointer null; tests assert ok() before calling the other methods, which do not
  // check it.
  IcuPersian() {
    UErrorCode status = U_ZERO_ERROR;
    const UChar utc[] = {'U', 'T', 'C', 0};
    cal_ = ucal_open(utc, -1, "fa_IR@calendar=persian", UCAL_DEFAULT, &status);
    if (U_FAILURE(status)) cal_ = nullptr;
  }
  ~IcuPersian() {
    if (cal_) ucal_close(cal_);
  }
  bool ok() const { return cal_ != nullptr; }

  // Noon UTC lies twelve hours from either midnight, so the instant falls well inside the wanted
  // day. ICU counts months from 0, hence the + 1: its month 11 is Esfand, month 12 here.
  ShamsiDate fromGregorian(const QDate& date) {
    UErrorCode status = U_ZERO_ERROR;
    const QDateTime noon(date, QTime(12, 0), QTimeZone::utc());
    ucal_setMillis(cal_, UDate(noon.toMSecsSinceEpoch()), &status);
    return {ucal_get(cal_, UCAL_EXTENDED_YEAR, &status), ucal_get(cal_, UCAL_MONTH, &status) + 1,
            ucal_get(cal_, UCAL_DATE, &status)};
  }

  int monthLength(int year, int month) {
    UErrorCode status = U_ZERO_ERROR;
    // Drops the fields left by an earlier fromGregorian or monthLength call, which would otherwise
    // mix with the ones set below.
    ucal_clear(cal_);
    ucal_set(cal_, UCAL_EXTENDED_YEAR, year);
    ucal_set(cal_, UCAL_MONTH, month - 1);
    // Day 1 exists in each month, so the lenient calendar cannot roll over into the next month
    // before the limit is asked for.
    ucal_set(cal_, UCAL_DATE, 1);
    return ucal_getLimit(cal_, UCAL_DATE, UCAL_ACTUAL_MAXIMUM, &status);
  }

 private:
  // Owned: opened in the constructor and closed in the destructor.
  UCalendar* cal_ = nullptr;
};

// Holds the working date for one scope. The destructor clears it rather than restoring an earlier
// value, so an inner guard would also end the date of an outer one. It runs too when a failed
// ASSERT leaves the test early.
class WorkingDateGuard {
 public:
  explicit WorkingDateGuard(const QString& date) { setWorkingDate(date); }
  ~WorkingDateGuard() { setWorkingDate(QString()); }
};

TEST(SolarCalendar, MatchesIcuForEveryDayOf1380To1430) {
  IcuPersian icu;
  ASSERT_TRUE(icu.ok());
  const QDate first = shamsiToGregorian({1380, 1, 1});
  // The day before 1431/01/01 is the last of 1430, whether that Esfand has 29 days or 30.
  const QDate last = shamsiToGregorian({1431, 1, 1}).addDays(-1);
  ASSERT_TRUE(first.isValid() && last.isValid());
  int mismatches = 0;
  for (QDate d = first; d <= last; d = d.addDays(1)) {
    const ShamsiDate ours = gregorianToShamsi(d);
    const ShamsiDate theirs = icu.fromGregorian(d);
    // The count rises only on a mismatch, because && skips the increment otherwise. The first four
    // are printed and the rest merely counted, so a broken rule does not flood the log with
    // thousands of lines. A day that fails both checks counts twice.
    if (!(ours == theirs) && ++mismatches < 5)
      ADD_FAILURE() << d.toString(Qt::ISODate).toStdString() << ": " << shamsiText(ours).toStdString() << " vs ICU "
                    << shamsiText(theirs).toStdString();
    if (shamsiToGregorian(ours) != d && ++mismatches < 5)
      ADD_FAILURE() << "round trip of " << d.toString(Qt::ISODate).toStdString();
  }
  EXPECT_EQ(mismatches, 0);
  // Month lengths come from a function of their own, so they are compared apart from the day
  // conversions above.
  for (int year = 1380; year <= 1430; ++year)
    for (int month = 1; month <= 12; ++month)
      EXPECT_EQ(monthLength(year, month), icu.monthLength(year, month)) << year << "/" << month;
}

TEST(SolarCalendar, DayArithmeticCrossesEveryMonthAndYearEndFrom1300To1500) {
  // Every day one step forward and back, checked against the Gregorian days.
  QDate g = shamsiToGregorian({1300, 1, 1});
  // Exclusive end: the last step goes from the final day of 1500 to 1501/01/01.
  const QDate end = shamsiToGregorian({1501, 1, 1});
  QString text = shamsiFromGregorian(g);
  int failures = 0;
  // At the top of each round text should name the same day as g. It is carried on from
  // shamsiPlusDays and not recomputed, so one wrong step can make later days fail too; the first
  // failure printed is the one to look at.
  for (; g < end; g = g.addDays(1)) {
    const QString next = shamsiPlusDays(text, 1);
    if (next != shamsiFromGregorian(g.addDays(1)) && ++failures < 5) ADD_FAILURE() << text.toStdString();
    if (shamsiMinusDays(next, 1) != text && ++failures < 5) ADD_FAILURE() << next.toStdString();
    text = next;
  }
  EXPECT_EQ(failures, 0);
  // Long steps over several year ends, both ways.
  for (int n : {29, 30, 365, 366, 1000, 12345}) {
    // The starts are the first day of the range, the leap day of 1403 and the last day of the
    // common year 1407, so even short steps cross a year end from the last two.
    for (const ShamsiDate& from : {ShamsiDate{1300, 1, 1}, ShamsiDate{1403, 12, 30}, ShamsiDate{1407, 12, 29}}) {
      const QDate base = shamsiToGregorian(from);
      EXPECT_EQ(shamsiPlusDays(shamsiText(from), n), shamsiFromGregorian(base.addDays(n))) << n;
      // A step back from 1300/01/01 would land before 1300, below the years the validation
      // accepts.
      if (from.year > 1300) {
        EXPECT_EQ(shamsiMinusDays(shamsiText(from), n), shamsiFromGregorian(base.addDays(-n))) << n;
      }
    }
  }
}

TEST(SolarCalendar, DaysBetweenCountsTheRealCalendarAndRefusesNoDate) {
  // The days between two dates across Esfand of leap and common years, either
  // order; ICU's calendar places both dates.
  IcuPersian icu;
  ASSERT_TRUE(icu.ok());
  // The expected counts are worked out by hand. From 1403/12/25 it is 5 days to the leap day 12/30
  // and 5 more to 1404/01/05, so 10. The ten years from 1399 to 1409 give 3650 days plus the leap
  // days of 1399, 1403 and 1408, so 3653.
  const struct {
    const char* first;
    const char* second;
    int days;
  } cases[] = {{"1403/12/25", "1404/01/05", 10}, {"1404/01/05", "1403/12/25", 10}, {"1407/12/29", "1408/01/01", 1},
               {"1408/12/29", "1409/01/01", 2},  {"1403/01/01", "1403/01/01", 0},  {"1402/06/31", "1402/07/01", 1},
               {"1399/01/01", "1409/01/01", 3653}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(shamsiDaysBetween(QString::fromLatin1(c.first), QString::fromLatin1(c.second)), c.days);
    const QDate a = shamsiToGregorian(parseShamsi(QString::fromLatin1(c.first)));
    const QDate b = shamsiToGregorian(parseShamsi(QString::fromLatin1(c.second)));
    // Guards the check below: if parsing or conversion placed a date wrongly, the Gregorian
    // difference could agree with a wrong count.
    EXPECT_EQ(icu.fromGregorian(a), parseShamsi(QString::fromLatin1(c.first)));
    EXPECT_EQ(icu.fromGregorian(b), parseShamsi(QString::fromLatin1(c.second)));
    // daysTo is negative when the first date is the later one, as in the second case (-10), while
    // shamsiDaysBetween gives the distance without a sign.
    EXPECT_EQ(std::llabs(a.daysTo(b)), c.days);
  }
  // 1407 has no Esfand 30th; a month 13, an empty or cut text is no date.
  for (const char* bad : {"1407/12/30", "1403/13/01", "", "1403/02", "1403/07/31", "1403/01/00"})
    EXPECT_THROW(shamsiDaysBetween(QString::fromLatin1(bad), QStringLiteral("1403/01/01")), ConversionError) << bad;
}

// One known pair of dates. The name becomes part of the test's name, so it must be unique in the
// table and hold no spaces or dashes.
struct GregorianCase {
  const char* name;
  QDate gregorian;
  QString shamsi;
};

class TodayConversion : public ::testing::TestWithParam<GregorianCase> {};

TEST_P(TodayConversion, GivesTheSolarDate) {
  EXPECT_EQ(shamsiFromGregorian(GetParam().gregorian), GetParam().shamsi);
}

// The days sit around year ends, where a wrong leap year shows at once: 1404 begins on 21 March, a
// day later than 1403, because 1403 has an Esfand 30th. For 1 January 2025, day 288 from 20 March
// 2024, the first six months take 186 days and the next three 90, which leaves day 12 of month 10.
INSTANTIATE_TEST_SUITE_P(
    Days, TodayConversion,
    ::testing::Values(GregorianCase{"nowruz_1403", QDate(2024, 3, 20), QStringLiteral("1403/01/01")},
                      GregorianCase{"leap_day_1403", QDate(2025, 3, 20), QStringLiteral("1403/12/30")},
                      GregorianCase{"nowruz_1404", QDate(2025, 3, 21), QStringLiteral("1404/01/01")},
                      GregorianCase{"new_year_2025", QDate(2025, 1, 1), QStringLiteral("1403/10/12")},
                      GregorianCase{"end_of_2024", QDate(2024, 12, 31), QStringLiteral("1403/10/11")},
                      GregorianCase{"autumn_1405", QDate(2026, 9, 23), QStringLiteral("1405/07/01")},
                      GregorianCase{"nowruz_1408", QDate(2029, 3, 20), QStringLiteral("1408/01/01")},
                      GregorianCase{"second_day_1408", QDate(2029, 3, 21), QStringLiteral("1408/01/02")},
                      GregorianCase{"leap_day_1408", QDate(2030, 3, 20), QStringLiteral("1408/12/30")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolarCalendar, MonthLengthsAndSteps) {
  EXPECT_EQ(monthLength(1403, 12), 30);
  EXPECT_EQ(monthLength(1404, 12), 29);
  EXPECT_EQ(monthLength(1407, 12), 29);
  EXPECT_EQ(monthLength(1408, 12), 30);
  // A month outside 1 to 12 has length 0 and raises nothing. Code that walks month by month must
  // refuse such a month first, since subtracting 0 would never use up its days.
  EXPECT_EQ(monthLength(1404, 13), 0);
  EXPECT_EQ(monthLength(1404, 0), 0);
  EXPECT_EQ(shamsiPlusDays(QStringLiteral("1403/12/29"), 1), QStringLiteral("1403/12/30"));
  EXPECT_EQ(shamsiPlusDays(QStringLiteral("1404/12/29"), 1), QStringLiteral("1405/01/01"));
  // Stepping back over a year end needs the Esfand length of the year before, 30 for 1403, not
  // that of 1404.
  EXPECT_EQ(shamsiMinusDays(QStringLiteral("1404/01/01"), 1), QStringLiteral("1403/12/30"));
  EXPECT_EQ(shamsiMinusDays(QStringLiteral("1403/07/01"), 1), QStringLiteral("1403/06/31"));
  EXPECT_EQ(shamsiPlusDays(QStringLiteral("1407/12/29"), 1), QStringLiteral("1408/01/01"));
  // Texts whose fixed places hold no date raise; a month 13 does not loop.
  EXPECT_THROW(shamsiPlusDays(emptyDateMask(), 1), ConversionError);
  EXPECT_THROW(shamsiPlusDays(QStringLiteral("1403/13/01"), 1), ConversionError);
  EXPECT_THROW(shamsiMinusDays(QStringLiteral("1403/00/01"), 1), ConversionError);
}

TEST(SolarCalendar, WorkingDateStandsForToday) {
  {
    // The inner block ends the guard before the clock checks below. While a working date is set,
    // the time reads as the last second of that day.
    WorkingDateGuard guard(QStringLiteral("1402/12/29"));
    EXPECT_EQ(todayShamsi(), QStringLiteral("1402/12/29"));
    EXPECT_EQ(nowTime(), QStringLiteral("23:59:59"));
  }
  EXPECT_EQ(todayShamsi(), shamsiFromGregorian(QDate::currentDate()));
  // The clock's value cannot be foretold, so only the length of HH:MM:SS is checked.
  EXPECT_EQ(nowTime().size(), 8);
}

// ---- validation ---------------------------------------------------------------

struct ValidationCase {
  const char* name;
  QString text;
  QString error;  // empty when valid
};

class DateValidation : public ::testing::TestWithParam<ValidationCase> {};

// Runs each text through both validators, which must agree on the verdict and the message. Each
// block has its own ScriptedMessages, so the second cannot pass on a message left by the first.
TEST_P(DateValidation, EditFormAndTextFormAgree) {
  const ValidationCase& c = GetParam();
  {
    ScriptedMessages messages;
    // A copy, because validateShamsiDate may rewrite the text it is given.
    QString text = c.text;
    // The false here and the 0 below switch off the question about a distant year; otherwise 1300
    // or 1499 would be asked about.
    EXPECT_EQ(validateShamsiDate(text, false), c.error.isEmpty());
    EXPECT_EQ(messages.last(), c.error);
  }
  {
    ScriptedMessages messages;
    EXPECT_EQ(isValidShamsiDate(c.text, 0), c.error.isEmpty());
    EXPECT_EQ(messages.last(), c.error);
  }
}

// The refusals must match word for word. The first is for a text that cannot be read as a date or
// whose year lies outside 1300 to 1499, the other two for a readable date whose month or day does
// not fit.
const QString kBadDate = QStringLiteral("تاریخ وارد شده درست نمی باشد");
const QString kBadMonth = QStringLiteral("ماه وارد شده درست نمی باشد");
const QString kBadDay = QStringLiteral("روز وارد شده درست نمی باشد");

INSTANTIATE_TEST_SUITE_P(
    Texts, DateValidation,
    ::testing::Values(ValidationCase{"leap_1403", QStringLiteral("1403/12/30"), QString()},
                      ValidationCase{"common_1404", QStringLiteral("1404/12/30"), kBadDay},
                      ValidationCase{"common_1407", QStringLiteral("1407/12/30"), kBadDay},
                      ValidationCase{"leap_1408", QStringLiteral("1408/12/30"), QString()},
                      ValidationCase{"mehr_31", QStringLiteral("1403/07/31"), kBadDay},
                      ValidationCase{"shahrivar_31", QStringLiteral("1403/06/31"), QString()},
                      ValidationCase{"day_zero", QStringLiteral("1403/06/00"), kBadDay},
                      ValidationCase{"month_13", QStringLiteral("1403/13/01"), kBadMonth},
                      ValidationCase{"blank_in_year", QStringLiteral("14__/05/07"), kBadDate},
                      ValidationCase{"letters", QStringLiteral("1403/0a/07"), kBadDate},
                      ValidationCase{"persian_digits", QStringLiteral("۱۴۰۳/۰۵/۰۷"), QString()},
                      // Years the books can hold: a day typed first ("0925") is no date.
                      ValidationCase{"day_typed_as_year", QStringLiteral("0925/05/14"), kBadDate},
                      ValidationCase{"year_1299", QStringLiteral("1299/12/29"), kBadDate},
                      ValidationCase{"year_1300", QStringLiteral("1300/01/01"), QString()},
                      ValidationCase{"year_1499", QStringLiteral("1499/12/29"), QString()},
                      ValidationCase{"year_1500", QStringLiteral("1500/01/01"), kBadDate}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateValidationQuestions, OneDigitDayIsRepairedOnYes) {
  ScriptedMessages messages;
  // A digit followed by the mask's blank: the edit form offers 07 for it. On No the text stays as
  // typed; on Yes the repaired date is written back into the caller's string.
  QString text = QStringLiteral("1403/05/7_");
  messages.expect(QStringLiteral("\"1403/05/07\""), MR_NO);
  EXPECT_FALSE(validateShamsiDate(text, false));
  EXPECT_EQ(text, QStringLiteral("1403/05/7_"));
  messages.expect(QStringLiteral("\"1403/05/07\""), MR_YES);
  EXPECT_TRUE(validateShamsiDate(text, false));
  EXPECT_EQ(text, QStringLiteral("1403/05/07"));
  // The text form proposes nothing.
  EXPECT_FALSE(isValidShamsiDate(QStringLiteral("1403/05/7_"), 0));
  EXPECT_EQ(messages.last(), kBadDate);
  EXPECT_FALSE(isValidShamsiDate(QString(), 0));
  EXPECT_FALSE(isValidShamsiDate(QStringLiteral("1403/05/ 7"), 0));
}

TEST(DateValidationQuestions, DistantYearIsAskedAbout) {
  // Distances are measured from this date: 1390 is 13 years away and is asked about, 1408 is 5
  // years away and passes without a question.
  WorkingDateGuard guard(QStringLiteral("1403/01/01"));
  ScriptedMessages messages;
  QString text = QStringLiteral("1390/01/01");
  EXPECT_TRUE(validateShamsiDate(text, false));
  messages.expect(QStringLiteral("(1390)"), MR_NO);
  EXPECT_FALSE(validateShamsiDate(text, true));
  // The same question as before, matched this time by the working year, so both years have to
  // appear in it.
  messages.expect(QStringLiteral("(1403)"), MR_YES);
  EXPECT_TRUE(validateShamsiDate(text, true));
  QString near = QStringLiteral("1408/01/01");
  EXPECT_TRUE(validateShamsiDate(near, true));
  // The second argument is the distance allowed in years: 13 is within 20, but beyond the 10 tried
  // next.
  EXPECT_TRUE(isValidShamsiDate(text, 20));
  messages.expect(QStringLiteral("(1390)"), MR_NO);
  EXPECT_FALSE(isValidShamsiDate(text, 10));
}

TEST(TimeText, HoursAndMinutesInRange) {
  EXPECT_TRUE(isValidTime(QStringLiteral("23:59")));
  EXPECT_TRUE(isValidTime(QStringLiteral("00:00")));
  EXPECT_FALSE(isValidTime(QStringLiteral("24:00")));
  EXPECT_FALSE(isValidTime(QStringLiteral("12:60")));
  EXPECT_FALSE(isValidTime(QStringLiteral("1 :30")));
  EXPECT_FALSE(isValidTime(QStringLiteral("ab:cd")));
}

// ---- masked date helpers ---------------------------------------------------------

TEST(MaskedDate, PrefixIncompleteResetAndSteps) {
  // Keeps the leading parts that are complete and stops at the first gap: a blank month drops the
  // day after it even when that is filled, and a gap in the year leaves nothing. Persian digits
  // come back as typed.
  EXPECT_EQ(maskedDatePrefix(QStringLiteral("1403/07/15")), QStringLiteral("1403/07/15"));
  EXPECT_EQ(maskedDatePrefix(QStringLiteral("1403/07/1_")), QStringLiteral("1403/07"));
  EXPECT_EQ(maskedDatePrefix(QStringLiteral("1403/__/15")), QStringLiteral("1403"));
  EXPECT_EQ(maskedDatePrefix(QStringLiteral("۱۴۰۳/۰۷/__")), QStringLiteral("۱۴۰۳/۰۷"));
  EXPECT_EQ(maskedDatePrefix(QStringLiteral("14_3/07/15")), QString());
  EXPECT_EQ(maskedDatePrefix(QString()), QString());

  // Only the length counts here: ten characters are kept even with a blank among them, while nine
  // or eleven give the empty mask.
  EXPECT_EQ(resetIncompleteDate(QStringLiteral("1403/07/1_")), QStringLiteral("1403/07/1_"));
  EXPECT_EQ(resetIncompleteDate(QStringLiteral("1403/07/1")), emptyDateMask());
  EXPECT_EQ(resetIncompleteDate(QStringLiteral("1403/07/150")), emptyDateMask());

  WorkingDateGuard guard(QStringLiteral("1403/12/30"));
  // An empty mask becomes the working date itself, and the step is not applied to it.
  EXPECT_EQ(stepDateText(emptyDateMask(), 1), QStringLiteral("1403/12/30"));
  EXPECT_EQ(stepDateText(QStringLiteral("1403/12/30"), 1), QStringLiteral("1404/01/01"));
  EXPECT_EQ(stepDateText(QStringLiteral("1404/01/01"), -1), QStringLiteral("1403/12/30"));
  // A half-typed date comes back unchanged, where shamsiPlusDays would raise.
  EXPECT_EQ(stepDateText(QStringLiteral("1404/0_/01"), 1), QStringLiteral("1404/0_/01"));
}

}  // namespace
