/*
 * Converts between Gregorian and Shamsi dates, does day arithmetic on "YYYY/MM/DD" texts,
 * validates typed dates and computes the edits of a masked date field. Conversions go through
 * Julian day numbers and yearInfo(), while the text arithmetic steps month by month with
 * parseShamsi() and monthLength(). Malformed text raises ConversionError, which the validators
 * turn into a refusal and the stepping keys into a fallback text. The working date is the one
 * shared state: once set, it replaces the clock for "today", and so also shifts the shortcuts and
 * the year-distance question. The mask functions keep no state and return the new text and caret.
 */
#include "foundation/text/dates.h"

#include <QRegularExpression>
#include <QTime>
#include <array>
#include <cstdlib>

#include "foundation/messages.h"
#include "foundation/text/digits.h"

namespace {
const QString kHintFuture = QStringLiteral("برای وارد كردن تاریخ امروز Q،5روز بعد W،10روز E،15روزA،20روزS،25روزDو30روزF را بزنید");
const QString kHintPast = QStringLiteral("برای وارد كردن تاریخ امروز Q،5روز قبل W،10روز E،15روزA،20روزS،25روزDو30روزF را بزنید");
const QString kHintSelect = QStringLiteral("برای انتخاب تاریخ از Space استفاده كنید");
const QString kCaption = QStringLiteral("تاریخ");
const QString kRepairDate = QStringLiteral("تاریخ ");
const QString kRepairAs = QStringLiteral("به صورت زیر ");
const QString kRepairQuestion = QStringLiteral("تغییر خواهد كرد،آیا ادامه دهیم؟");
const QString kBadDate = QStringLiteral("تاریخ وارد شده درست نمی باشد");
const QString kBadMonth = QStringLiteral("ماه وارد شده درست نمی باشد");
const QString kBadDay = QStringLiteral("روز وارد شده درست نمی باشد");
const QString kYearFar1 = QStringLiteral("اختلاف سال وارد شده(");
const QString kYearFar2 = QStringLiteral("با سال كنونی(");
const QString kYearFar3 = QStringLiteral(")بسیار زیاد است");
const QString kGoOnQuestion = QStringLiteral("آیا ادامه دهیم؟");

// Empty means the real clock is used. The text is stored unchecked, so it must already be a
// "YYYY/MM/DD" date: the year check reads its first four characters and the shortcuts parse it.
QString g_workingDate;

// ---- the calendar ----------------------------------------------------------
// The years in which the 33-year cycle of leap years restarts; between them
// leap years follow the cycle. This gives the calendar's real Nowruz dates for
// every year from -61 to 3177.
constexpr std::array<int, 20> kBreaks = {-61, 9, 38, 199, 426, 686, 756, 818, 1111, 1181,
                                         1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};

// C++ division rounds towards zero; the calendar needs rounding down for negative years.
// floorDiv(-1, 4) is -1 and floorMod(-1, 4) is 3.
int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int floorMod(int a, int b) { return a - b * floorDiv(a, b); }

struct YearInfo {
  int leap;          // 0 for a leap year, else years since the last leap year
  int gregorianYear;
  int march;         // the day of March on which the year begins
};

// Finds the period of kBreaks that holds the year, counts the leap years of both calendars up to
// it, and takes the day of March from the difference. For 1403 both counts reach 341, so the year
// begins on 20 March 2024; for 1404 the Shamsi count is 342 and it begins on the 21st. Only years
// inside the table give a meaningful result.
YearInfo yearInfo(int jy) {
  const int gy = jy + 621;
  int leapJ = -14;
  int jp = kBreaks[0];
  int jump = 0;
  // Adds the leap years of each period already passed. At the break, jp is the first year of the
  // year's own period and jump that period's length, both used below.
  for (size_t i = 1; i < kBreaks.size(); ++i) {
    const int jm = kBreaks[i];
    jump = jm - jp;
    if (jy < jm) break;
    leapJ += floorDiv(jump, 33) * 8 + floorDiv(floorMod(jump, 33), 4);
    jp = jm;
  }
  int n = jy - jp;
  leapJ += floorDiv(n, 33) * 8 + floorDiv(floorMod(n, 33) + 3, 4);
  // In a period that is 4 years longer than whole cycles, such as 70, the last leap year is n = 65
  // instead of 66, so n = 66 must already count it.
  if (floorMod(jump, 33) == 4 && jump - n == 4) leapJ += 1;
  const int leapG = floorDiv(gy, 4) - floorDiv((floorDiv(gy, 100) + 1) * 3, 4) - 150;
  const int march = 20 + leapJ - leapG;
  // The last five years of a period are lined up with the end of a 33-year cycle. In a 29-year
  // period n = 28 becomes 32 and is not leap; unshifted it would be, right before the leap year
  // that opens the next period.
  if (jump - n < 6) n = n - jump + floorDiv(jump + 4, 33) * 33;
  int leap = floorMod(floorMod(n + 1, 33) - 1, 4);
  if (leap == -1) leap = 4;
  return {leap, gy, march};
}

// The last entry only closes the final period, so it is itself outside the table.
bool inTable(int year) { return year >= kBreaks.front() && year < kBreaks.back(); }

// Counts 31 days for each month passed, then takes back one for each 30-day month among them: for
// month 12 that is 341 - 5 = 336. The date must be valid already; nothing is checked here.
qint64 shamsiToJulianDay(const ShamsiDate& d) {
  const YearInfo info = yearInfo(d.year);
  const qint64 nowruz = QDate(info.gregorianYear, 3, info.march).toJulianDay();
  return nowruz + (d.month - 1) * 31 - floorDiv(d.month, 7) * (d.month - 7) + d.day - 1;
}

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Reads a field of exactly len digits or throws. The digit loop is needed because toInt() alone
// would accept a sign or spaces, as in "+5" or " 5".
int fieldAt(const QString& text, int pos, int len) {
  bool ok = false;
  const QString part = text.mid(pos, len);
  const int v = part.size() == len ? latinDigits(part).toInt(&ok) : 0;
  for (QChar c : part)
    if (!c.isDigit()) ok = false;
  if (!ok) throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
  return v;
}
}  // namespace

bool isShamsiLeapYear(int year) {
  // Outside the table of break years the plain 33-year cycle stands in; no
  // date of this program reaches there, but a typed year may.
  if (!inTable(year)) return floorMod(25 * year + 11, 33) < 8;
  return yearInfo(year).leap == 0;
}

// The 0 for a month outside 1 to 12 makes shamsiToGregorian refuse every day of it.
int monthLength(int year, int month) {
  if (month < 1 || month > 12) return 0;
  if (month <= 6) return 31;
  if (month <= 11) return 30;
  return isShamsiLeapYear(year) ? 30 : 29;
}

// Takes the Shamsi year that begins in the same Gregorian year and counts the days k from its
// first day. The first 186 days fall in months of 31, the later ones in months of 30.
ShamsiDate gregorianToShamsi(const QDate& date) {
  const qint64 jdn = date.toJulianDay();
  int jy = date.year() - 621;
  YearInfo info = yearInfo(jy);
  qint64 k = jdn - QDate(info.gregorianYear, 3, info.march).toJulianDay();
  if (k >= 0) {
    if (k <= 185) return {jy, int(1 + k / 31), int(k % 31 + 1)};
    k -= 186;
  } else {
    // Before the new year the date belongs to the previous year, counted from its month 7. 20
    // March 2025 has k = -1; 1403 was leap, so k becomes 179 and the result is 1403/12/30. Without
    // the extra day it would be 12/29.
    jy -= 1;
    k += 179;
    if (info.leap == 1) k += 1;
  }
  return {jy, int(7 + k / 30), int(k % 30 + 1)};
}

// Gives an invalid QDate, not an exception, for a date that does not exist or lies outside the
// table.
QDate shamsiToGregorian(const ShamsiDate& date) {
  if (!inTable(date.year) || date.day < 1 || date.day > monthLength(date.year, date.month)) return {};
  return QDate::fromJulianDay(shamsiToJulianDay(date));
}

QString shamsiText(const ShamsiDate& d) {
  return QString::number(d.year) + QLatin1Char('/') + two(d.month) + QLatin1Char('/') + two(d.day);
}

QString shamsiFromGregorian(const QDate& date) { return shamsiText(gregorianToShamsi(date)); }

void setWorkingDate(const QString& date) { g_workingDate = date; }
QString workingDate() { return g_workingDate; }

QString todayShamsi() {
  if (!g_workingDate.isEmpty()) return g_workingDate;
  return shamsiFromGregorian(QDate::currentDate());
}

// With a working date the time of day stands still at the last second.
QString nowTime() {
  if (!g_workingDate.isEmpty()) return QStringLiteral("23:59:59");
  return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

// Reads the fields by position only: the separators and the day are not checked, and text after
// the tenth character is ignored.
ShamsiDate parseShamsi(const QString& text) {
  ShamsiDate d{fieldAt(text, 0, 4), fieldAt(text, 5, 2), fieldAt(text, 8, 2)};
  // A month outside 1-12 has no length; stepping through it would never end.
  if (d.month < 1 || d.month > 12) throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
  return d;
}

// Carries the surplus days over month by month. 1403/12/29 plus 5 starts with a = 34; the leap
// month's 30 days are taken off, giving 1404/01/04.
QString shamsiPlusDays(const QString& date, int days) {
  if (days < 0) return shamsiMinusDays(date, -days);
  ShamsiDate d = parseShamsi(date);
  int a = d.day + days;
  int e = monthLength(d.year, d.month);
  while (e < a) {
    if (d.month == 12) {
      d.month = 1;
      ++d.year;
    } else {
      ++d.month;
    }
    // e must still be the length of the month just left; it is renewed only after the subtraction.
    a -= e;
    e = monthLength(d.year, d.month);
  }
  d.day = a;
  return shamsiText(d);
}

QString shamsiMinusDays(const QString& date, int days) {
  if (days < 0) return shamsiPlusDays(date, -days);
  ShamsiDate d = parseShamsi(date);
  int b = d.day - days;
  while (b <= 0) {
    if (d.month == 1) {
      d.month = 12;
      --d.year;
    } else {
      --d.month;
    }
    // Here the month just entered counts, so its length is read after the step back: 1404/01/03
    // minus 5 gives -2 + 30, which is 1403/12/28.
    b += monthLength(d.year, d.month);
  }
  d.day = b;
  return shamsiText(d);
}

// The distance has no sign, so the order of the dates does not matter. Unlike parseShamsi, it
// refuses a day the month does not have.
int shamsiDaysBetween(const QString& first, const QString& second) {
  auto day = [](const QString& text) {
    const QDate d = text.size() == 10 ? shamsiToGregorian(parseShamsi(text)) : QDate();
    if (!d.isValid()) throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
  };
  return static_cast<int>(std::llabs(day(first).daysTo(day(second))));
}

namespace {
// The checks after the blanks: month, day, distance of the year, Esfand.
// `ask` puts the year question and gives whether to go on; `fail` shows an error.
template <typename Fail, typename Ask>
bool checkDateFields(const QString& text, int yearDistance, Fail fail, Ask ask) {
  int year = 0, month = 0, day = 0;
  if (text.size() != 10 || text[4] != QLatin1Char('/') || text[7] != QLatin1Char('/')) {
    fail(kBadDate);
    return false;
  }
  try {
    year = fieldAt(text, 0, 4);
    month = fieldAt(text, 5, 2);
    day = fieldAt(text, 8, 2);
  } catch (const ConversionError&) {
    fail(kBadDate);
    return false;
  }
  if (year < kFirstDateYear || year > kLastDateYear) {
    fail(kBadDate);
    return false;
  }
  if (month < 1 || month > 12) {
    fail(kBadMonth);
    return false;
  }
  // For month 12 only day 0 is refused here; its upper limit depends on the leap year and is
  // checked after the year question.
  if (day == 0 || (month <= 6 && day > 31) || (month >= 7 && month <= 11 && day > 30)) {
    fail(kBadDay);
    return false;
  }
  if (yearDistance > 0) {
    // "Today" may be the working date. With a distance of 5 and a current year of 1403, 1398
    // passes silently and 1397 brings the question.
    const int current = todayShamsi().left(4).toInt();
    if (qAbs(year - current) > yearDistance && !ask(year, current)) return false;
  }
  if (month == 12 && day > monthLength(year, 12)) {
    fail(kBadDay);
    return false;
  }
  return true;
}

QString yearQuestion(int year, int current, const QString& lineBreak) {
  return kYearFar1 + QString::number(year) + QLatin1Char(')') + kYearFar2 + QString::number(current) + kYearFar3 +
         lineBreak + kGoOnQuestion;
}
}  // namespace

bool validateShamsiDate(QString& text, bool yearCheck) {
  auto refuse = [](const QString& message) { fail(kCaption, message, {.fontSize = 12}); };
  const int blank = text.indexOf(QLatin1Char('_'));
  if (blank >= 0) {
    // Only the last digit is missing: "1403/05/7_" is offered as "1403/05/07". A "0_" is left out,
    // since it would become day 00.
    if (blank == 9 && text.size() == 10 && text[8] != QLatin1Char('0')) {
      const QString repaired = text.left(8) + QLatin1Char('0') + text[8];
      const QString question = kRepairDate + QLatin1Char('"') + text + QLatin1Char('"') + QLatin1Char('\r') +
                               kRepairAs + kRepairQuestion + QLatin1Char('\r') + QLatin1Char('"') + repaired +
                               QLatin1Char('"');
      if (!confirm(kCaption, question, DefaultAnswer::Yes, {.fontSize = 12, .errorPicture = true})) return false;
      // The caller's text is changed before the remaining checks, so it stays repaired even when
      // they refuse the date.
      text = repaired;
    } else {
      refuse(kBadDate);
      return false;
    }
  }
  auto askYear = [](int year, int current) {
    return confirm(kCaption, yearQuestion(year, current, QStringLiteral("\r")), DefaultAnswer::Yes,
                   {.errorPicture = true});
  };
  return checkDateFields(text, yearCheck ? 5 : 0, refuse, askYear);
}

// Unlike validateShamsiDate it never repairs: a "_" fails as a non-digit. An empty text is refused
// without a message.
bool isValidShamsiDate(const QString& text, int allowedYearDistance) {
  if (text.isEmpty()) return false;
  auto fail = [](const QString& message) {
    showDlg(0, kCaption, message, MB_OK, 12, QStringLiteral("tahoma"), 0, false, 1);
  };
  if (text.contains(QLatin1Char(' '))) {
    fail(kBadDate);
    return false;
  }
  auto ask = [](int year, int current) {
    return showDlg(0, kCaption, yearQuestion(year, current, QStringLiteral("\r\n")), MB_YESNO, 10,
                   QStringLiteral("tahoma"), 0, false, 1) == MR_YES;
  };
  return checkDateFields(text, allowedYearDistance, fail, ask);
}

// Runs the same checks silently: messages are dropped, and distance 0 skips the year question.
bool isWellFormedShamsiDate(const QString& text) {
  return !text.contains(QLatin1Char('_')) && checkDateFields(text, 0, [](const QString&) {}, [](int, int) { return true; });
}

QString badDateText() { return kBadDate; }
QString dateMessageCaption() { return kCaption; }

bool isValidTime(const QString& text) {
  if (text.size() != 5 || text.contains(QLatin1Char(' ')) || text[2] != QLatin1Char(':')) return false;
  bool okH = false, okM = false;
  const int h = latinDigits(text.left(2)).toInt(&okH);
  const int m = latinDigits(text.mid(3, 2)).toInt(&okM);
  return okH && okM && h >= 0 && h < 24 && m >= 0 && m < 60;
}

// The time is added only in the full HH:mm:ss form; with "12:30" or an empty time the date comes
// back alone.
QString storedRowMoment(const QString& date, const QString& time) {
  static const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
  return clock.match(time).hasMatch() ? date + QLatin1Char('-') + time : date;
}

// ---- masked date entry -------------------------------------------------------

QString emptyDateMask() { return QStringLiteral("____/__/__"); }

// Keeps the leading fields that are complete and stops at the first gap: "1403/05/1_" gives
// "1403/05", "1403/0_/12" gives "1403", and an unfinished year gives an empty text.
QString maskedDatePrefix(const QString& text) {
  auto allDigits = [&](int pos, int len) {
    if (text.size() < pos + len) return false;
    for (int i = pos; i < pos + len; ++i)
      if (!isDigits(text.mid(i, 1))) return false;
    return true;
  };
  if (!allDigits(0, 4)) return QString();
  QString out = text.left(4);
  if (!allDigits(5, 2)) return out;
  out += QLatin1Char('/') + text.mid(5, 2);
  if (!allDigits(8, 2)) return out;
  return out + QLatin1Char('/') + text.mid(8, 2);
}

// Only the length is tested, so a ten-character mask that still holds blanks is kept.
QString resetIncompleteDate(const QString& text) { return text.size() == 10 ? text : emptyDateMask(); }

namespace {
bool isSlashPos(int i) { return i == 4 || i == 7; }

// Blanks out the selected characters except the "/".
void blankSelection(QString& text, int start, int length) {
  for (int i = start; i < start + length && i < 10; ++i)
    if (!isSlashPos(i)) text[i] = QLatin1Char('_');
}
}  // namespace

// Applies one key to the mask by overwriting, so the text stays ten characters long and the "/"
// stay in place. Text of another length is replaced by the empty mask and its selection ignored.
// When something is selected, the caret must be at its start.
DateEditResult dateMaskKey(const EditState& state, DateMaskKey key, int digit) {
  QString text = state.text.size() == 10 ? state.text : emptyDateMask();
  int p = qBound(0, state.caret, 10);
  const int selection = state.text.size() == 10 ? state.selectionLength : 0;
  if (selection >= 10) {
    // A new date: typing starts again from the year.
    text = emptyDateMask();
    if (key != DateMaskKey::Digit) return {text, 0, false};
    p = 0;
  } else if (selection > 0) {
    blankSelection(text, p, selection);
    // Backspace and Delete are done once the selection is blank; a digit goes on and is written at
    // its start.
    if (key != DateMaskKey::Digit) return {text, p, false};
  }
  switch (key) {
    case DateMaskKey::Backspace:
      if (p == 0) return {text, p, false};
      --p;
      // Steps over the "/": Backspace with the caret at 5 clears the year's last digit at 3.
      if (isSlashPos(p)) --p;
      text[p] = QLatin1Char('_');
      return {text, p, false};
    case DateMaskKey::Delete:
      if (isSlashPos(p)) ++p;
      if (p >= 10) return {text, state.caret, false};
      text[p] = QLatin1Char('_');
      return {text, p, false};
    case DateMaskKey::Digit: {
      // An empty date, or a caret past the end of an unfinished one, takes the
      // digit at its first blank.
      if (p >= 10 || text == emptyDateMask()) p = text.contains(QLatin1Char('_')) ? int(text.indexOf(QLatin1Char('_'))) : 10;
      if (isSlashPos(p)) ++p;
      if (p >= 10) return {text, state.caret, false};  // a whole date ends the typing
      text[p] = QChar(u'0' + digit);
      ++p;
      if (isSlashPos(p)) ++p;  // on to the month, then the day
      return {text, p, false};
    }
  }
  return {text, p, false};
}

// Letter keys count from today, not from the text: W gives 5 days ahead, or 5 days back when
// future is false. Up and Down step the text itself whatever future says.
DateEditResult dateShortcut(const QString& text, DateShortcut key, bool future) {
  const int sign = future ? 1 : -1;
  auto fromToday = [&](int days) { return DateEditResult{shamsiPlusDays(todayShamsi(), sign * days), 0, true}; };
  switch (key) {
    case DateShortcut::SelectAll:
      return {text, 0, true};
    case DateShortcut::Up:
    case DateShortcut::Down: {
      if (text == emptyDateMask()) return {todayShamsi(), 0, true};
      try {
        return {shamsiPlusDays(text, key == DateShortcut::Up ? 1 : -1), 0, true};
      } catch (const ConversionError&) {
        // A text that cannot be parsed is cleared here, whereas stepDateText leaves it as it was.
        return {emptyDateMask(), 0, true};
      }
    }
    case DateShortcut::Q: return {todayShamsi(), 0, true};
    case DateShortcut::W: return fromToday(5);
    case DateShortcut::E: return fromToday(10);
    case DateShortcut::A: return fromToday(15);
    case DateShortcut::S: return fromToday(20);
    case DateShortcut::D: return fromToday(25);
    case DateShortcut::F: return fromToday(30);
  }
  return {text, 0, false};
}

QString stepDateText(const QString& text, int step) {
  if (text == emptyDateMask()) return todayShamsi();
  try {
    return shamsiPlusDays(text, step);
  } catch (const ConversionError&) {
    return text;
  }
}

QString dateHint(const QString& text, bool future) {
  if (text == emptyDateMask()) return future ? kHintFuture : kHintPast;
  return kHintSelect;
}
