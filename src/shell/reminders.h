#pragma once
// Reminder notes (`mes`): dated notes the user writes, and the due check the
// main window runs every 90 seconds, which shows the first note that fell due
// today and has not been shown yet. A note is "u" until shown, then "s"; a
// changed note is "u" again.
//
// Today and the time are arguments, so the due check runs on any clock.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Database;

struct ReminderNote {
  qint64 key = 0;
  QString tarikh;  // "1403/01/15-10:20:00"
  QString message;
  QString su;  // "u" not shown yet, "s" shown
  QString date() const { return tarikh.left(10); }
  QString time() const { return tarikh.mid(11, 5); }
};

namespace reminders {

// How often the main window looks for a due note.
constexpr int kDueCheckIntervalMs = 90 * 1000;
// The longest note the window takes.
constexpr int kMaxNoteLength = 150;

// The stored moment of a date and an "HH:MM" time: date + "-" + time + ":00".
QString moment(const QString& date, const QString& time);

// The refusal of a typed time ("HH:MM", as the masked box gives it), or an
// empty text when the time is valid.
QString timeError(const QString& time);

// All notes, or those due from `from` to `to` (dates, both included), by due moment.
QList<ReminderNote> list(Database& db);
QList<ReminderNote> list(Database& db, const QString& from, const QString& to);

void add(Database& db, const QString& date, const QString& time, const QString& message);
// Changes the note and makes it due again; raises the "changed by another
// user" error when the note is gone.
void change(Database& db, qint64 key, const QString& date, const QString& time, const QString& message);

// Deletes the notes one after the other, each in its own transaction with its
// deleted-records log row. `cancelled` is asked after each deletion (the wait
// window's cancel button); a true answer stops there. Gives the number
// deleted; a failure is raised after the ones before it stay deleted.
int remove(Database& db, const QList<qint64>& keys, const std::function<bool()>& cancelled = {});

// The due check: the first note due today from midnight up to `now` ("HH:mm:ss")
// that has not been shown, marked shown. Nothing when there is none.
std::optional<ReminderNote> takeDue(Database& db, const QString& today, const QString& now);

// The text the due check shows: a carriage return before the 75th character
// of a note longer than 75 characters.
QString displayText(const QString& message);

// Whether the due check runs: "pref" record 8 of the settings database.
bool timerOn(Database& prefDb);
void setTimerOn(Database& prefDb, bool on);

}  // namespace reminders
