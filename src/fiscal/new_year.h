#pragma once
// The new fiscal year: the active year is closed and the next one opened.
// Nothing is moved or deleted; the fiscal-year guard refuses from then on any
// document dated before the new year's start, and the snapshots written here
// are what the profit-and-loss statement and the year totals read for the
// closed year (reports/profit_calc.h).
//
// The switch is one transaction: the closing year's stock from its
// opening-stock invoice rows (whose party becomes "سال مالی جدید_", so that
// they count in no later year), its cash and bank openings where missing, its
// totals computed by the profit calculator and the year totals; then the year
// is deactivated and the new one made with its stock, cash and bank snapshots
// and opening totals. An error anywhere inside leaves every row as it was.

#include <QString>
#include <functional>

#include "foundation/db/database.h"

// What the window reads after the command: nothing tried, the checks passed
// the name but no year was made, or the new year made.
enum class NewYearResult { NotTried = 101, Checked = 100, Created = 102 };

// The progress positions 0 to kNewYearSteps as the command moves on.
constexpr int kNewYearSteps = 20;

// The current year's start as a date-time: the first login while the first
// year is active, else the active year's start. AppError without one.
QString currentYearStartDateTime(Database& db);

// The backup's proposed name: "sale_", the closing year's name, "_" and the
// new date's eight digits.
QString newYearBackupName(const QString& closingYearName, const QString& newDate);

// The switch refused by the checks before a new year, asked again under its
// hold: what another computer saved while the window asked its questions and
// wrote the backup. The text is the check's own message.
class NewYearCheckRefusal : public AppError {
 public:
  using AppError::AppError;
};

// The switch alone, inside its own transaction (a savepoint within the
// caller's): `yearName` and `startDateTime` name the new year. `step` gets the
// positions 3 to 18. Under the year's hold, before it writes anything, the
// checks before a new year run again (a document at or after the start,
// negative stock, cash box or bank) and raise NewYearCheckRefusal. Gives the new
// year's key; raises on any error after rolling back.
QString switchFiscalYear(Database& db, const QString& yearName, const QString& startDateTime,
                         const std::function<void(int position)>& step = {});

struct NewYearHooks {
  // The backup file chosen for the proposed file name ("" cancels).
  std::function<QString(const QString& proposedName)> chooseBackup;
  // The progress position.
  std::function<void(int position)> step;
  // The window is busy (hourglass) while true; every message comes after it
  // became false.
  std::function<void(bool on)> busy;
};

// The whole command as the window runs it with the name and date typed:
// only the administrator (before anything else); a date after the current
// start; the questions for a year younger than 330 and 180 days in the same
// Solar year; a name not taken; no document at or after the new start and
// no negative stock, cash box or bank; the backup; then the switch, whose
// own asking of those checks may still refuse it (with the check's message,
// the backup kept), and after the commit the success message. Every refusal
// and error is shown.
NewYearResult runNewYear(Database& db, const QString& yearName, const QString& newDate, const NewYearHooks& hooks);
