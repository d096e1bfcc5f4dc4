// Reminder notes and the due check, on a fixed clock, on both engines.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/db/database.h"
#include "foundation/settings/settings_pref_db.h"
#include "shell/reminder_texts.h"
#include "shell/reminders.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Exercises storing, listing, changing and deleting reminder notes, picking the one that is due,
// and the time check, text layout and on/off setting around them. The fixture queries table mes
// directly, so stored state is checked apart from what the reminders calls report. A note's su
// column ties the flow together: it holds "u" until takeDue returns the note and sets "s", and
// change puts it back to "u". Date and time are passed in as text, so no result hangs on the
// system clock. The plain tests at the end work without the engine database.
class RemindersTest : public EngineTest {
 protected:
  // The argument is appended as it stands, so a condition has to bring its own leading space and
  // WHERE.
  int rows(const QString& where = QString()) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM mes") + where).toInt();
  }
  QString su(qint64 key) { return db().scalar(QStringLiteral("SELECT su FROM mes WHERE key = ?"), {key}).toString(); }
  // Looks a note up by its text, so notes within one test need distinct messages.
  qint64 keyOf(const QString& message) {
    return db().scalar(QStringLiteral("SELECT key FROM mes WHERE message = ?"), {message}).toLongLong();
  }
};

const QString kToday = QStringLiteral("1403/05/10");

}  // namespace

TEST_P(RemindersTest, ANoteDueEarlierTodayShowsAtTheNextTickOnceAndYesterdaysNever) {
  reminders::add(db(), QStringLiteral("1403/05/09"), QStringLiteral("10:00"), QStringLiteral("دیروز"));
  // Written at 11:00 for 10:00 today.
  reminders::add(db(), kToday, QStringLiteral("10:00"), QStringLiteral("امروز"));
  reminders::add(db(), kToday, QStringLiteral("18:30"), QStringLiteral("عصر"));

  // At 11:00:00 the 10:00 note has passed and the 18:30 one has not, so just one of today's two
  // qualifies.
  const auto first = reminders::takeDue(db(), kToday, QStringLiteral("11:00:00"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->message, QStringLiteral("امروز"));
  EXPECT_EQ(su(keyOf(QStringLiteral("امروز"))), QStringLiteral("s"));
  // Shown once; yesterday's unshown note and the evening's are not due.
  EXPECT_FALSE(reminders::takeDue(db(), kToday, QStringLiteral("11:01:30")));
  // Still "u": the old note was passed over, not marked as shown.
  EXPECT_EQ(su(keyOf(QStringLiteral("دیروز"))), QStringLiteral("u"));
  // The evening's at its minute.
  const auto evening = reminders::takeDue(db(), kToday, QStringLiteral("18:30:00"));
  ASSERT_TRUE(evening);
  EXPECT_EQ(evening->message, QStringLiteral("عصر"));
}

TEST_P(RemindersTest, NotesOfOneMinuteShowOnePerTickInOrderAndAChangedNoteIsDueAgain) {
  // Inserted out of time order, so returning notes by insertion would give the first 09:15 note
  // before the 09:14 one.
  reminders::add(db(), kToday, QStringLiteral("09:15"), QStringLiteral("دوم"));
  reminders::add(db(), kToday, QStringLiteral("09:14"), QStringLiteral("اول"));
  reminders::add(db(), kToday, QStringLiteral("09:15"), QStringLiteral("سوم"));
  QStringList shown;
  QString now = QStringLiteral("09:20:00");
  // Four ticks for three notes: the last finds nothing, which proves that no note comes back
  // twice.
  for (int tick = 0; tick < 4; ++tick) {
    if (auto n = reminders::takeDue(db(), kToday, now)) shown << n->message;
  }
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown.first(), QStringLiteral("اول"));

  // The key is fetched before the change, because the change replaces the text it is looked up by.
  const qint64 key = keyOf(QStringLiteral("اول"));
  reminders::change(db(), key, kToday, QStringLiteral("09:16"), QStringLiteral("اول، تغییر کرد"));
  EXPECT_EQ(su(key), QStringLiteral("u"));
  const auto again = reminders::takeDue(db(), kToday, now);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->message, QStringLiteral("اول، تغییر کرد"));
  // The stored moment is date, hyphen and time, with ":00" seconds added to the 09:16 that was
  // given.
  EXPECT_EQ(again->tarikh, QStringLiteral("1403/05/10-09:16:00"));

  // A note another user deleted cannot be changed.
  db().exec(planted, QStringLiteral("DELETE FROM mes WHERE key = ?"), {key});
  EXPECT_THROW(reminders::change(db(), key, kToday, QStringLiteral("09:17"), QStringLiteral("x")), DbError);
}

TEST_P(RemindersTest, TheRangeListsTheNotesOfItsDaysInOrder) {
  // The notes sit on the edges of the range 05/11 to 05/12: "b" and "c" are its first and last
  // minutes, "a" and "d" lie one minute outside.
  reminders::add(db(), QStringLiteral("1403/05/12"), QStringLiteral("23:59"), QStringLiteral("c"));
  reminders::add(db(), QStringLiteral("1403/05/11"), QStringLiteral("00:00"), QStringLiteral("b"));
  reminders::add(db(), QStringLiteral("1403/05/13"), QStringLiteral("00:00"), QStringLiteral("d"));
  reminders::add(db(), QStringLiteral("1403/05/10"), QStringLiteral("23:59"), QStringLiteral("a"));
  QStringList got;
  for (const auto& n : reminders::list(db(), QStringLiteral("1403/05/11"), QStringLiteral("1403/05/12")))
    got << n.message;
  EXPECT_EQ(got, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
  EXPECT_EQ(reminders::list(db()).size(), 4);
  // Without bounds the earliest note, "a", still leads although it was added last.
  EXPECT_EQ(reminders::list(db()).first().time(), QStringLiteral("23:59"));
}

TEST_P(RemindersTest, DeletingStopsWhenCancelledAndLogsEachRow) {
  for (const char* m : {"1", "2", "3"}) reminders::add(db(), kToday, QStringLiteral("08:00"), QString::fromLatin1(m));
  QList<qint64> keys;
  for (const auto& n : reminders::list(db())) keys << n.key;
  // Cancelled in the wait window after the first.
  EXPECT_EQ(reminders::remove(db(), keys, [] { return true; }), 1);
  // The callback says cancel from the start, yet one row is gone: cancelling takes effect only
  // after the first deletion.
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'mes' AND FKey = ?"),
                        {QString::number(keys.first())})
                .toInt(),
            1);
  // Deleted before by another user: refused, the rest stays.
  EXPECT_THROW(reminders::remove(db(), {keys.first()}), AppError);
  // Skips the key already deleted, which would be refused again.
  EXPECT_EQ(reminders::remove(db(), keys.mid(1)), 2);
  EXPECT_EQ(rows(), 0);
}

INSTANTIATE_ENGINES(RemindersTest);

TEST(Reminders, TimesAreCheckedAsTheBoxGivesThem) {
  struct Case {
    const char* time;
    QString error;
  };
  // An empty error means the time is accepted. An unfilled place, underscore or space, makes the
  // whole time malformed, so " 9:30" is not read as 09:30.
  const Case cases[] = {
      {"23:59", QString()},         {"00:00", QString()},          {"24:00", remtext::badHours()},
      {"12:60", remtext::badMinutes()}, {"1_:30", remtext::badTime()}, {"__:__", remtext::badTime()},
      {" 9:30", remtext::badTime()},
  };
  for (const Case& c : cases) EXPECT_EQ(reminders::timeError(QString::fromLatin1(c.time)), c.error) << c.time;
  EXPECT_EQ(remtext::badHours(),
            QStringLiteral("ساعت وارد شده صحیح نمی باشد\rباید عددی بین 0 تا 23 را وارد كنید"));
}

TEST(Reminders, ALongNoteIsShownOnTwoLines) {
  const QString note(100, QChar(0x0628));
  const QStringList lines = reminders::displayText(note).split(QLatin1Char('\r'));
  // 74 and 26 add up to the full 100, so the break is inserted without replacing a character.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines.at(0).size(), 74);
  EXPECT_EQ(lines.at(1).size(), 26);
  // A note of 75 characters stays on one line, though a split one breaks after 74.
  EXPECT_EQ(reminders::displayText(QString(75, QLatin1Char('a'))), QString(75, QLatin1Char('a')));
}

TEST(Reminders, TheCheckBoxIsRecordEightOfTheSettings) {
  QTemporaryDir dir;
  // Declared after dir and so destroyed before it, ahead of the directory's removal.
  auto pref = openSettingsDatabase(dir.filePath(QStringLiteral("pref.db")));
  EXPECT_FALSE(reminders::timerOn(*pref));
  reminders::setTimerOn(*pref, true);
  // On is stored as "-1" and off as "0", so the raw text is compared as well as the value read
  // back.
  EXPECT_EQ(readPref(*pref, QStringLiteral("pref"), 8), QStringLiteral("-1"));
  EXPECT_TRUE(reminders::timerOn(*pref));
  reminders::setTimerOn(*pref, false);
  EXPECT_EQ(readPref(*pref, QStringLiteral("pref"), 8), QStringLiteral("0"));
}
