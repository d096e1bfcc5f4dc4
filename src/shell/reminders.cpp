/*
 * Keeps dated notes in the table mes and finds the one to show next. Moments are stored as text
 * with the date first and the time after it, so plain text comparison in SQL sorts and filters
 * them by time as long as their parts keep a fixed width. The su column carries a note's state:
 * add and change set it to "u", and takeDue turns it to "s" as it hands the note out. Callers run
 * timeError first, since add and change store the time as given.
 */
#include "shell/reminders.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "shell/reminder_texts.h"

namespace reminders {

namespace {

// read takes the columns by position, in the order of ReminderNote's fields, so this list, read
// and the struct must change together.
const QString kSelect = QStringLiteral("SELECT key, tarikh, message, su FROM mes");
constexpr int kTimerRecord = 8;

QList<ReminderNote> read(QSqlQuery q) {
  QList<ReminderNote> notes;
  while (q.next())
    notes.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
  return notes;
}

// A note is cut to its column alike on both engines.
QString fittedMessage(const QString& message) {
  return cutToColumn(QStringLiteral("mes"), QStringLiteral("message"), message);
}

}  // namespace

QString moment(const QString& date, const QString& time) { return date + QLatin1Char('-') + time + QStringLiteral(":00"); }

QString timeError(const QString& time) {
  const QString t = time.trimmed();
  // The shape is checked before the digits are read: blanks and the mask's underscores are refused
  // anywhere, so "1_:30" stops here.
  if (time.contains(QLatin1Char(' ')) || time.contains(QLatin1Char('_')) || t.size() != 5 ||
      t.at(2) != QLatin1Char(':'))
    return remtext::badTime();
  bool okH = false, okM = false;
  const int hours = t.left(2).toInt(&okH);
  const int minutes = t.mid(3, 2).toInt(&okM);
  if (!okH || !okM) return remtext::badTime();
  if (hours > 23) return remtext::badHours();
  if (minutes > 59) return remtext::badMinutes();
  return QString();
}

QList<ReminderNote> list(Database& db) { return read(db.query(kSelect + QStringLiteral(" ORDER BY tarikh ASC"))); }

QList<ReminderNote> list(Database& db, const QString& from, const QString& to) {
  // The bounds are text too: with both dates 1403/01/15 the range runs from 1403/01/15-00:00:00 to
  // 1403/01/15-23:59:59, the whole day.
  return read(db.query(kSelect + QStringLiteral(" WHERE tarikh >= ? AND tarikh <= ? ORDER BY tarikh ASC"),
                       {from + QStringLiteral("-00:00:00"), to + QStringLiteral("-23:59:59")}));
}

void add(Database& db, const QString& date, const QString& time, const QString& message) {
  writeBooks(db, [&](TableWriter& w) {
    w.insert(QStringLiteral("mes"), QStringLiteral("tarikh,message,su"),
             {moment(date, time), fittedMessage(message), QStringLiteral("u")});
  });
}

void change(Database& db, qint64 key, const QString& date, const QString& time, const QString& message) {
  writeBooks(db, [&](TableWriter& w) {
    w.update(QStringLiteral("mes"),
             {setTo(QStringLiteral("tarikh"), moment(date, time)),
              setTo(QStringLiteral("message"), fittedMessage(message)),
              setTo(QStringLiteral("su"), QStringLiteral("u"))},
             {eq(QStringLiteral("key"), key)}, NoRow::ChangedOrDeleted);
  });
}

int remove(Database& db, const QList<qint64>& keys, const std::function<bool()>& cancelled) {
  int done = 0;
  for (qint64 key : keys) {
    BooksTransaction t(db);
    // The log row and the deletion share one transaction, so neither stays without the other if a
    // step fails.
    logDeletedRecord(db, QStringLiteral("mes"), QString::number(key));
    t.writer().remove(QStringLiteral("mes"), {eq(QStringLiteral("key"), key)}, true);
    t.commit();
    ++done;
    if (cancelled && cancelled()) break;
  }
  return done;
}

std::optional<ReminderNote> takeDue(Database& db, const QString& today, const QString& now) {
  // Another computer may mark the same note between the read and the mark;
  // the note is then its to show, and the next due one is looked for.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // The lower bound keeps to today's notes: one left unshown from yesterday is not found.
    const QList<ReminderNote> due =
        read(db.query(kSelect + QStringLiteral(" WHERE tarikh <= ? AND tarikh >= ? AND su = 'u' ORDER BY tarikh ASC"),
                      {today + QLatin1Char('-') + now, today + QStringLiteral("-00:00:00")}));
    if (due.isEmpty()) return std::nullopt;
    ReminderNote note = due.first();
    // The update asks for "u" again, so when two computers have read the same note, only one of
    // them changes a row and shows it.
    const int marked = writeBooks(db, [&](TableWriter& w) {
      return w.update(QStringLiteral("mes"), {setTo(QStringLiteral("su"), QStringLiteral("s"))},
                      {eq(QStringLiteral("key"), note.key), eq(QStringLiteral("su"), QStringLiteral("u"))});
    });
    if (marked == 1) {
      note.su = QStringLiteral("s");
      return note;
    }
  }
  return std::nullopt;
}

QString displayText(const QString& message) {
  if (message.size() <= 75) return message;
  // 80 characters become 74, the carriage return and the remaining 6.
  return message.left(74) + QLatin1Char('\r') + message.mid(74);
}

bool timerOn(Database& prefDb) {
  try {
    return settingTextToBool(readPref(prefDb, QStringLiteral("pref"), kTimerRecord));
  } catch (const AppError&) {
    return false;
  }
}

void setTimerOn(Database& prefDb, bool on) {
  writePref(prefDb, settingBoolText(on), QStringLiteral("pref"), kTimerRecord);
}

}  // namespace reminders
