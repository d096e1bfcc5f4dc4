// The program's start while another computer holds the books: the wait
// window shows from the first second, says why the start waits and that it
// goes on by itself, and the start goes on once the other computer lets go,
// its key counters settled. Its waits share one bound, the seconds counting on
// through all of them; past it the user is told that another computer still
// holds the books and chooses to wait on or to end the start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "books/key_counters.h"
#include "books/main_database.h"
#include "books/schema/default_rows.h"
#include "books/session_texts.h"
#include "foundation/settings/settings_pref_mng.h"
#include "shell/login.h"
#include "shell/main_connection.h"
#include "shell/shell_texts.h"
#include "shell/ui/held_books_wait.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

class HeldBooksWaitTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    waits_ = keyCounterWaits();
  }
  void TearDown() override {
    keyCounterWaits() = waits_;
    BooksTest::TearDown();
  }
  KeyCounterWaits waits_;
};

TEST_P(HeldBooksWaitTest, TheStartSaysWhyItWaitsAndGoesOnWhenTheBooksAreLetGo) {
  // A counter behind its column, so that the start must write it; another
  // computer holding the books (the file on SQLite, a table on the server
  // that the reading of the columns waits for).
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode) VALUES (40)"));
  ASSERT_TRUE(keyCountersLag(db(), KeyCounterScope::Start));
  auto other = openAnother();
  execBehindTheGuards(*other, db().isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
  if (db().isPostgres()) other->execRaw(QStringLiteral("LOCK TABLE faktor01 IN ACCESS EXCLUSIVE MODE"));
  keyCounterWaits().atStartMs = 20000;
  keyCounterWaits().sliceMs = 100;

  // While the start waits: the window as the user sees it, and then the
  // other computer ending its work.
  QStringList seen;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QLatin1String("HeldBooksWait") || !w->isVisible()) continue;
      for (const QLabel* l : w->findChildren<QLabel*>()) seen << l->text();
      execBehindTheGuards(*other, QStringLiteral("ROLLBACK"));
      watch.stop();
    }
  });
  watch.start();
  MainConnectResult started;
  {
    HeldBooksWait wait;
    started = connectMainDatabase(fresh().info().toString(), false);
    // The window goes as soon as the wait ends, while the start goes on (its
    // structure update, its settings): it no longer says the start waits.
    EXPECT_EQ(wait.window(), nullptr);
  }
  ASSERT_TRUE(started.db) << started.error.toStdString();
  EXPECT_TRUE(seen.contains(shelltext::heldBooksWait())) << seen.join('|').toStdString();
  EXPECT_FALSE(started.db->keyCountersInDoubt());
  EXPECT_FALSE(keyCountersLag(*started.db, KeyCounterScope::Start));
  EXPECT_EQ(keyCounterWaits().whileHeld, nullptr);
}

// SQLite's readers pass a file another computer is writing, so a start with
// no counter behind reads on; its first writes (the settings) would then wait
// for the file in silence. The start waits for the file with its window
// shown, and goes on once the other computer lets go.
TEST_P(HeldBooksWaitTest, TheStartWaitsForAFileAnotherComputerIsWritingWithItsWindowShown) {
  if (!db().isSQLite()) GTEST_SKIP() << "a server's readers and writers of other rows wait for no one";
  ASSERT_FALSE(keyCountersLag(db(), KeyCounterScope::Start));
  auto other = openAnother();
  execBehindTheGuards(*other, QStringLiteral("BEGIN IMMEDIATE"));
  keyCounterWaits().atStartMs = 20000;
  keyCounterWaits().sliceMs = 100;

  bool shown = false;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QLatin1String("HeldBooksWait") || !w->isVisible()) continue;
      shown = true;
      execBehindTheGuards(*other, QStringLiteral("ROLLBACK"));
      watch.stop();
    }
  });
  watch.start();
  MainConnectResult started;
  {
    HeldBooksWait wait;
    started = connectMainDatabase(fresh().info().toString(), false);
  }
  ASSERT_TRUE(started.db) << started.error.toStdString();
  EXPECT_TRUE(shown);
  // The file is free: the start's first write (a setting) goes at once.
  started.db->execRaw(QStringLiteral("PRAGMA busy_timeout = 0"));
  EXPECT_NO_THROW(PrefMngStore(*started.db).writeBoolean(QStringLiteral("LIVRE_COMPTE"), false));
}

// Another computer holding the books, as another program: this test program
// run again (HeldBooksHolder below) holds the file on SQLite, or the invoices'
// table on the server, from the moment it says so until it is let go.
class BooksHolder {
 public:
  explicit BooksHolder(const ConnectionInfo& info,
                       const QString& child = QStringLiteral("HeldBooksHolder.DISABLED_HoldsTheBooksUntilLetGo")) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("DAFTAR_HOLDER_LET_GO"), letGo_.filePath(QStringLiteral("go")));
    process_ = startChildTest(child, info.toString(), env);
  }
  ~BooksHolder() { letGo(); }
  // Waits until it holds them; false when it ended first.
  bool holding() {
    while (!output_.contains("holding")) {
      if (!process_->waitForReadyRead(-1)) return false;
      output_ += process_->readAll();
    }
    return true;
  }
  // Lets go and waits until it has.
  void letGo() {
    if (let_) return;
    let_ = true;
    QFile go(letGo_.filePath(QStringLiteral("go")));
    EXPECT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    process_->waitForFinished(-1);
  }

 private:
  QTemporaryDir letGo_;
  std::unique_ptr<QProcess> process_;
  QByteArray output_;
  bool let_ = false;
};

TEST(HeldBooksHolder, DISABLED_HoldsTheBooksUntilLetGo) {
  auto db = childDatabase();
  ASSERT_TRUE(db);
  execBehindTheGuards(*db, db->isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
  if (db->isPostgres()) db->execRaw(QStringLiteral("LOCK TABLE faktor01 IN ACCESS EXCLUSIVE MODE"));
  std::fputs("holding\n", stdout);
  std::fflush(stdout);
  const QString letGo = QString::fromLocal8Bit(qgetenv("DAFTAR_HOLDER_LET_GO"));
  while (!QFile::exists(letGo) && parentRuns()) QThread::msleep(10);
  execBehindTheGuards(*db, QStringLiteral("ROLLBACK"));
}

// The row another computer's start writes before it holds the books.
const QString kOtherStartsRow = QStringLiteral("کالای کامپیوتر دیگر");

// Another computer's start on books that may not be there yet: it starts as
// the program does (making the books when they are missing), writes a row,
// then holds the file until it is let go.
TEST(HeldBooksHolder, DISABLED_StartsWritesAndHoldsTheBooksUntilLetGo) {
  const MainConnectResult started = connectMainDatabase(QString::fromLocal8Bit(qgetenv(kChildDatabaseVar)), false);
  ASSERT_TRUE(started.db) << started.error.toStdString();
  Database& db = *started.db;
  db.exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES (?, '0')"), {kOtherStartsRow});
  execBehindTheGuards(db, QStringLiteral("BEGIN IMMEDIATE"));
  std::fputs("holding\n", stdout);
  std::fflush(stdout);
  const QString letGo = QString::fromLocal8Bit(qgetenv("DAFTAR_HOLDER_LET_GO"));
  while (!QFile::exists(letGo) && parentRuns()) QThread::msleep(10);
  execBehindTheGuards(db, QStringLiteral("ROLLBACK"));
}

// What the start's wait window shows while it waits: the seconds of every
// window it opens, in order.
class SecondsSeen {
 public:
  SecondsSeen() {
    watch_.setInterval(10);
    QObject::connect(&watch_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("HeldBooksWait") || !w->isVisible()) continue;
        for (const QLabel* l : w->findChildren<QLabel*>()) {
          const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+) ")).match(l->text());
          if (m.hasMatch() && (seconds.isEmpty() || seconds.last() != m.captured(1).toInt()))
            seconds << m.captured(1).toInt();
        }
        if (onSeen) onSeen();
      }
    });
    watch_.start();
  }
  // Counted on: never back to an earlier second.
  bool countedOn() const { return std::is_sorted(seconds.begin(), seconds.end()); }
  QList<int> seconds;
  std::function<void()> onSeen;

 private:
  QTimer watch_;
};

std::string secondsText(const QList<int>& seconds) {
  QStringList t;
  for (int s : seconds) t << QString::number(s);
  return t.join(QLatin1Char(',')).toStdString();
}

// The question past the bound, whatever seconds it names.
QString stillHeldQuestion() {
  const QString text = shelltext::heldBooksStill(0);
  return text.mid(text.indexOf(QStringLiteral("\r\n")));
}

// A counter behind its column, so that the start must write it, and another
// computer holding the books longer than the start's bound: the file on
// SQLite (the counters' settling, then the wait for the file), a table on the
// server. The start waits once, the seconds counting on, then says so; the
// user ends the start: nothing is opened, nothing is written, no "try again".
TEST_P(HeldBooksWaitTest, PastItsOneBoundTheStartSaysTheBooksAreStillHeldAndEndsAtTheUsersWord) {
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode) VALUES (40)"));
  ASSERT_TRUE(keyCountersLag(db(), KeyCounterScope::Start));
  BooksHolder holder(fresh().info());
  ASSERT_TRUE(holder.holding());
  keyCounterWaits().atStartMs = 3500;
  keyCounterWaits().sliceMs = 100;
  ScriptedMessages messages;
  messages.expect(stillHeldQuestion(), MR_NO);
  SecondsSeen seen;
  MainConnectResult started;
  {
    HeldBooksWait wait;
    started = connectMainDatabase(fresh().info().toString(), false);
  }
  EXPECT_TRUE(started.givenUp);
  EXPECT_FALSE(started.db);
  EXPECT_TRUE(started.error.isEmpty()) << started.error.toStdString();
  ASSERT_EQ(messages.shown().size(), 1) << messages.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(messages.last().contains(stillHeldQuestion()));
  EXPECT_TRUE(seen.countedOn()) << secondsText(seen.seconds);
  // A busy machine may draw a second too briefly to be seen: the count went
  // on to the bound's last seconds.
  EXPECT_TRUE(!seen.seconds.isEmpty() && seen.seconds.last() >= 2) << secondsText(seen.seconds);
  holder.letGo();
  EXPECT_TRUE(keyCountersLag(db(), KeyCounterScope::Start));
}

// The same, and the user waits on: the window counts on past the bound, and
// once the other computer lets go the start goes on, its counters settled.
TEST_P(HeldBooksWaitTest, PastItsBoundTheStartWaitsOnAtTheUsersWordUntilTheBooksAreLetGo) {
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode) VALUES (40)"));
  BooksHolder holder(fresh().info());
  ASSERT_TRUE(holder.holding());
  keyCounterWaits().atStartMs = 1500;
  keyCounterWaits().sliceMs = 100;
  ScriptedMessages messages;
  messages.expect(stillHeldQuestion(), MR_YES);
  SecondsSeen seen;
  // Once the window has counted past the bound, the other computer lets go.
  seen.onSeen = [&] {
    if (!messages.shown().isEmpty() && !seen.seconds.isEmpty() && seen.seconds.last() >= 2) holder.letGo();
  };
  MainConnectResult started;
  {
    HeldBooksWait wait;
    started = connectMainDatabase(fresh().info().toString(), false);
  }
  ASSERT_TRUE(started.db) << started.error.toStdString();
  EXPECT_EQ(messages.shown().size(), 1) << messages.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(seen.countedOn()) << secondsText(seen.seconds);
  EXPECT_FALSE(started.db->keyCountersInDoubt());
  EXPECT_FALSE(keyCountersLag(*started.db, KeyCounterScope::Start));
}

// The start's writes after its wait draw on the same bound: the login's row
// in the day book, begun while another computer has taken the file again,
// waits under the window, the seconds going on from the wait before; past the
// bound the user ends the start, and the row is not written.
TEST_P(HeldBooksWaitTest, TheLoginsRowWaitsWithinTheStartsOneBound) {
  if (!db().isSQLite()) GTEST_SKIP() << "a server's writers of other rows wait for no one";
  keyCounterWaits().atStartMs = 2500;
  keyCounterWaits().sliceMs = 100;
  ScriptedMessages messages;
  MainConnectResult started;
  SecondsSeen seen;
  {
    BooksHolder first(fresh().info());
    ASSERT_TRUE(first.holding());
    // The other computer lets go once the window has counted a second.
    seen.onSeen = [&] {
      if (!seen.seconds.isEmpty() && seen.seconds.last() >= 1) first.letGo();
    };
    HeldBooksWait wait;
    started = connectMainDatabase(fresh().info().toString(), false);
  }
  ASSERT_TRUE(started.db) << started.error.toStdString();
  ASSERT_FALSE(seen.seconds.isEmpty());
  seen.onSeen = nullptr;
  const int before = static_cast<int>(seen.seconds.size());
  const qint64 waitedBefore = keyCounterWaits().startWaitedMs;
  EXPECT_GT(waitedBefore, 0);
  BooksHolder again(fresh().info());
  ASSERT_TRUE(again.holding());
  messages.expect(stillHeldQuestion(), MR_NO);
  Session::instance().logIn(sessiontext::administrator(), Rights{});
  {
    HeldBooksWait wait;
    EXPECT_THROW(writeLoginRow(*started.db, sessiontext::administrator()), BooksHeldAtStart);
  }
  Session::instance().reset();
  ASSERT_EQ(messages.shown().size(), 1) << messages.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(seen.countedOn()) << secondsText(seen.seconds);
  EXPECT_GT(seen.seconds.size(), before) << secondsText(seen.seconds);
  again.letGo();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh LIKE ?"),
                        {shelltext::userLoginPrefix() + QLatin1Char('%')})
                .toInt(),
            0);
}

// The seconds a question past the bound names.
int secondsNamed(const QString& question) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+) ثانیه")).match(question);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// On the server another computer's year switch holds the year (`NYYearInfo`
// in EXCLUSIVE mode) for its whole run: reads pass, writes wait. The start's
// writes (here the login's row in the day book) wait for it under the start's
// window, counting, within the start's one bound; past it the user is asked,
// as on SQLite; the window goes as soon as the wait ends. Waited on, the row
// is written once the switch ends; ended, nothing is written.
TEST_P(HeldBooksWaitTest, TheStartsWritesWaitForAYearSwitchOnTheServerUnderTheWindow) {
  if (!db().isPostgres()) GTEST_SKIP() << "SQLite's file is held as a whole: the tests above";
  struct Case {
    const char* what;
    int answer;
  };
  for (const Case& c : {Case{"the user waits on", MR_YES}, Case{"the user ends the start", MR_NO}}) {
    SCOPED_TRACE(c.what);
    keyCounterWaits() = waits_;
    keyCounterWaits().atStartMs = 1500;
    keyCounterWaits().sliceMs = 100;
    const int rowsBefore = db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh")).toInt();
    auto other = openAnother();
    execBehindTheGuards(*other, QStringLiteral("BEGIN"));
    other->execRaw(QStringLiteral("LOCK TABLE NYYearInfo IN EXCLUSIVE MODE"));
    bool switchEnded = false;
    const auto endSwitch = [&] {
      if (switchEnded) return;
      switchEnded = true;
      execBehindTheGuards(*other, QStringLiteral("ROLLBACK"));
    };

    ScriptedMessages messages;
    messages.expect(stillHeldQuestion(), c.answer);
    SecondsSeen seen;
    QList<int> secondsAtQuestion;
    messages.whileShown(stillHeldQuestion(), [&] { secondsAtQuestion = seen.seconds; });
    // Waited on: the switch ends once the window has counted past the question.
    seen.onSeen = [&] {
      if (c.answer == MR_YES && !secondsAtQuestion.isEmpty() && seen.seconds.last() > secondsAtQuestion.last()) endSwitch();
    };
    bool ended = false;
    {
      HeldBooksWait wait;
      const MainConnectResult started = connectMainDatabase(fresh().info().toString(), false);
      ASSERT_TRUE(started.db) << started.error.toStdString();
      // Reads pass: the start has waited for nothing yet.
      EXPECT_EQ(wait.window(), nullptr);
      // A write that waited in silence would fail here rather than hold the test.
      started.db->execRaw(QStringLiteral("SET statement_timeout = 20000"));
      Session::instance().logIn(sessiontext::administrator(), Rights{});
      try {
        writeLoginRow(*started.db, sessiontext::administrator());
      } catch (const BooksHeldAtStart&) {
        ended = true;
      }
      Session::instance().reset();
      // The wait has ended: its window has gone.
      EXPECT_EQ(wait.window(), nullptr);
      const QWidgetList windows = QApplication::topLevelWidgets();
      EXPECT_FALSE(std::any_of(windows.begin(), windows.end(), [](QWidget* w) {
        return w->objectName() == QLatin1String("HeldBooksWait") && w->isVisible();
      }));
    }
    endSwitch();
    EXPECT_EQ(ended, c.answer == MR_NO);
    // The window counted up to the bound, and the question came then.
    ASSERT_EQ(messages.shown().size(), 1) << messages.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_GE(secondsNamed(messages.last()), 1) << messages.last().toStdString();
    ASSERT_FALSE(secondsAtQuestion.isEmpty());
    EXPECT_GE(secondsAtQuestion.last(), 1) << secondsText(secondsAtQuestion);
    EXPECT_TRUE(seen.countedOn()) << secondsText(seen.seconds);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh LIKE ?"),
                          {shelltext::userLoginPrefix() + QLatin1Char('%')})
                  .toInt(),
              c.answer == MR_YES ? 1 : 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh")).toInt(), rowsBefore + (c.answer == MR_YES ? 1 : 0));
    if (c.answer == MR_YES) db().exec(planted, QStringLiteral("DELETE FROM sandoogh WHERE sharh LIKE ?"),
                                      {shelltext::userLoginPrefix() + QLatin1Char('%')});
  }
}

// Two computers start at once on books that are not there yet (SQLite).
// While this start makes its file, the other makes its own, puts it at its
// place first, writes in it and holds it: this start opens the other's file
// and waits; past the bound the user ends this start. The other's file stays,
// with what it wrote, and nothing of this start's is left beside it.
TEST_P(HeldBooksWaitTest, AFirstStartEndedByTheUserLeavesTheFileAnotherStartMadeAndWrote) {
  if (!db().isSQLite()) GTEST_SKIP() << "the server's databases: the starts-at-once test";
  const QDir folder(fresh().dir());
  const QString path = folder.filePath(QStringLiteral("first.db"));
  ASSERT_FALSE(QFile::exists(path));
  keyCounterWaits().atStartMs = 1500;
  keyCounterWaits().sliceMs = 100;
  ScriptedMessages messages;
  messages.expect(stillHeldQuestion(), MR_NO);
  std::unique_ptr<BooksHolder> other;
  const NewDatabaseFill meanwhile = [&](Database& made) {
    other = std::make_unique<BooksHolder>(ConnectionInfo::sqliteFile(path),
                                          QStringLiteral("HeldBooksHolder.DISABLED_StartsWritesAndHoldsTheBooksUntilLetGo"));
    EXPECT_TRUE(other->holding());
    rebuildDefaultRows(made, DefaultRowsOptions{});
  };
  MainConnectResult started;
  {
    HeldBooksWait wait;
    started = connectMainDatabase(path, false, meanwhile);
    EXPECT_EQ(wait.window(), nullptr);
  }
  ASSERT_TRUE(other);
  EXPECT_TRUE(started.givenUp);
  EXPECT_FALSE(started.db);
  EXPECT_FALSE(started.created);
  ASSERT_EQ(messages.shown().size(), 1) << messages.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(messages.last().contains(stillHeldQuestion()));
  // Held by the other computer, its file is as it left it.
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
  other->letGo();
  auto books = Database::open(ConnectionInfo::sqliteFile(path));
  EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala = ?"), {kOtherStartsRow}).toInt(), 1);
  EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
  for (const QString& name : folder.entryList(QDir::Files))
    EXPECT_TRUE(!name.startsWith(QLatin1String("first.db")) || name == QLatin1String("first.db") ||
                name == QLatin1String("first.db-wal") || name == QLatin1String("first.db-shm"))
        << name.toStdString();
}

INSTANTIATE_ENGINES(HeldBooksWaitTest);

}  // namespace
