#pragma once
// Solar Hijri dates as the program keeps them: texts "1403/01/15", compared as
// strings, read from fixed positions. The calendar is the real one (33-year
// arithmetic with its break years), not a fixed table of month offsets.

#include <QDate>
#include <QString>

#include "foundation/text/values.h"

struct ShamsiDate {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const ShamsiDate&) const = default;
};

// True when Esfand of the year has 30 days.
bool isShamsiLeapYear(int year);
// 31 for months 1-6, 30 for 7-11, 29 or 30 for 12; 0 outside 1-12.
int monthLength(int year, int month);

ShamsiDate gregorianToShamsi(const QDate& date);
// An invalid QDate for a day that does not exist.
QDate shamsiToGregorian(const ShamsiDate& date);
// "yyyy/mm/dd"; the year as a plain number.
QString shamsiText(const ShamsiDate& date);
QString shamsiFromGregorian(const QDate& date);

// The working date the administrator may fix; empty means the real date.
void setWorkingDate(const QString& date);
QString workingDate();
// Today's date text, the working date when one is set.
QString todayShamsi();
// "HH:mm:ss", or "23:59:59" while a working date is set.
QString nowTime();

// Reads year, month and day from the fixed positions 1-4, 6-7 and 9-10.
// Throws ConversionError when they are not numbers or the month is not 1-12.
ShamsiDate parseShamsi(const QString& text);
QString shamsiPlusDays(const QString& date, int days);
QString shamsiMinusDays(const QString& date, int days);
// The number of days between two dates of the real calendar, never negative,
// whichever comes first; 0 for the same day. Throws ConversionError when
// either text is no date that exists ("1403/02/31", "", "1403/13/01").
int shamsiDaysBetween(const QString& first, const QString& second);

// The typed date checked, with the system's messages. A one-digit day
// ("1403/05/7_") is offered as "1403/05/07" and, on Yes, written back into
// `text`. With `yearCheck` a year more than 5 away from this year is asked about.
bool validateShamsiDate(QString& text, bool yearCheck);
// The same check for a date text without repair; a year further than
// `allowedYearDistance` (0: no check) from this year is asked about.
bool isValidShamsiDate(const QString& text, int allowedYearDistance);
// The years a date may have: a typed "0925/05/14" or "1340/05/14" is a slip
// of the keyboard, not a date of the books.
constexpr int kFirstDateYear = 1300;
constexpr int kLastDateYear = 1499;
// The checks of validateShamsiDate without a message or question.
bool isWellFormedShamsiDate(const QString& text);
// The system's message for a date that is no date, and the caption of date messages.
QString badDateText();
QString dateMessageCaption();
// "HH:MM": false for a blank, hours from 24 or minutes from 60.
bool isValidTime(const QString& text);
// The moment a stored row was written from its date and time columns:
// "date-HH:MM:SS", or the date alone when the time is not one (an automatic
// row's "__:__:__", an empty time).
QString storedRowMoment(const QString& date, const QString& time);

// ---- masked date entry ---------------------------------------------------

// The text of a date edit that holds no date.
QString emptyDateMask();
// The filled-in leading part of a masked date: the year, then "/" and the
// month, then "/" and the day, as far as they are all digits.
QString maskedDatePrefix(const QString& text);
// A text that is not exactly 10 characters long becomes the empty mask.
QString resetIncompleteDate(const QString& text);

struct DateEditResult {
  QString text;
  int caret = 0;
  bool selectAll = false;
};

enum class DateMaskKey { Backspace, Delete, Digit };

// Typing into the masked edit, as a date is written: the four digits of the
// year, the month and the day; the caret jumps over the "/". A digit takes the
// place at the caret, Backspace and Delete blank the place before or after it;
// with the whole text selected the typing starts again from the year.
DateEditResult dateMaskKey(const EditState& state, DateMaskKey key, int digit = 0);

// The shortcut keys of a date edit: Space selects all, Up and Down step a day
// (today on the empty mask), and Q, W, E, A, S, D, F set today and 5, 10, 15,
// 20, 25, 30 days ahead (future) or back (past).
enum class DateShortcut { SelectAll, Up, Down, Q, W, E, A, S, D, F };
DateEditResult dateShortcut(const QString& text, DateShortcut key, bool future);

// The step of an up-down spinner beside a date edit: a day later (+1) or
// earlier (-1); the empty mask gets today; an error leaves the text.
QString stepDateText(const QString& text, int step);

// The hint of a date edit: the shortcut list on the empty mask, else how to
// select the date.
QString dateHint(const QString& text, bool future);
