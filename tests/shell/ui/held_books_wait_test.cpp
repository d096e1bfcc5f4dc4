// The program's start while another computer holds the books: the wait
// window shows from the first second, says why the start waits and that it
// goes on by itself, and the start goes on once the other computer lets go,
// its key counters settled.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "books/key_counters.h"
#include "books/main_database.h"
#include "foundation/settings/settings_pref_mng.h"
#include "shell/main_connection.h"
#include "shell/shell_texts.h"
#include "shell/ui/held_books_wait.h"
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
  QPointer<QWidget> window;
  {
    HeldBooksWait wait;
    started = connectMainDatabase(fresh().info().toString(), false);
    window = wait.window();
    EXPECT_NE(window, nullptr);
  }
  ASSERT_TRUE(started.db) << started.error.toStdString();
  EXPECT_TRUE(seen.contains(shelltext::heldBooksWait())) << seen.join('|').toStdString();
  EXPECT_FALSE(started.db->keyCountersInDoubt());
  EXPECT_FALSE(keyCountersLag(*started.db, KeyCounterScope::Start));
  // The window goes with the wait.
  EXPECT_EQ(window, nullptr);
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

INSTANTIATE_ENGINES(HeldBooksWaitTest);

}  // namespace
