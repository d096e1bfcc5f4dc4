// A restore given the live books themselves (the database's file, a link to
// it named as a backup or a container, a hard link that is another name of
// the same file) would copy the file without the saves still in its WAL, and
// its close of the file would drop the connection's locks. Every road refuses
// it in Persian before anything opens it: the whole-file restore itself,
// below the window, the backup window's restore, the container's reads and
// restore, and the container window's click, restore and copy. The books keep
// their rows, the connection its locks, and a save made afterwards is seen by
// another program. A FIFO or a device given to a restore is refused at once,
// on both engines.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "fiscal/container_format.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/ui/backup_window.h"
#include "fiscal/ui/container_window.h"
#include "foundation/db/books_files.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"
#include "support/books_file_locks.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/test_transactions.h"
#include "support/ui/widget_test_helper.h"

namespace {

// The other program's part (support/books_file_locks.h) is defined once in
// this test program, by container_window_test.cpp.

int groupsIn(Database& db) { return db.scalar(QStringLiteral("SELECT count(*) FROM gooroh")).toInt(); }

void addGroupTo(Database& db, const QString& name) {
  db.exec(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES (?, ?)"), {QStringLiteral("کالا"), name});
}

// Runs `work`, which must raise AppError; gives its text.
QString restoreRefusalOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const AppError& e) {
    return e.text();
  }
  ADD_FAILURE() << "not refused";
  return QString();
}

// Clicks the file of that name in the container window's list.
void clickListed(QListWidget* list, const QString& name) {
  const auto found = list->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << name.toStdString();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

class LiveBooksRestore : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh = std::make_unique<FreshDatabase>(Engine::SQLite);
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    books = fresh->info().path;
    for (const QString& extension : {QStringLiteral(".acd"), QStringLiteral(".smz")}) {
      ASSERT_TRUE(QFile::link(books, files.filePath(QStringLiteral("link") + extension)));
      ASSERT_EQ(::link(QFile::encodeName(books).constData(),
                       QFile::encodeName(files.filePath(QStringLiteral("twin") + extension)).constData()),
                0);
    }
  }
  void TearDown() override {
    Session::instance().reset();
    fresh.reset();
  }
  Database& db() { return fresh->db(); }
  // Whether a refusal of `chosen` names it as one of the books' files.
  static void expectBooksRefused(const QString& text, const QString& chosen) {
    EXPECT_TRUE(text.contains(dbtext::booksFileRefused())) << text.toStdString();
    EXPECT_TRUE(text.contains(ltrIsolate(chosen))) << text.toStdString();
  }

  TempDataFolder data;
  QTemporaryDir files;
  std::unique_ptr<FreshDatabase> fresh;
  QString books;
};

TEST_F(LiveBooksRestore, IsRefusedOnEveryRoadAndTheBooksAndALaterSaveAreKept) {
  addGroupTo(db(), QStringLiteral("یک"));
  const int groups = groupsIn(db());
  ASSERT_TRUE(QFile::exists(books + QStringLiteral("-wal")));
  OtherProgramSaw saw = otherProgramOnTheBooks(books, QStringLiteral("gooroh"));
  ASSERT_EQ(saw.lockHolder, ::getpid()) << "the connection's lock is not seen at all";
  ASSERT_EQ(saw.rows, groups);

  // The whole-file restore, from any caller.
  for (const QString& chosen : {books, files.filePath(QStringLiteral("link.acd")), files.filePath(QStringLiteral("twin.acd"))}) {
    SCOPED_TRACE(chosen.toStdString());
    const QString text = restoreRefusalOf([&] { makeDatabaseBackup(db())->loadFrom(chosen); });
    EXPECT_TRUE(text.startsWith(fiscaltext::wrongFileSelected())) << text.toStdString();
    expectBooksRefused(text, chosen);
  }

  // The backup window's restore of the link, then of the hard link, each
  // chosen in its list.
  {
    BackupWindow window(db());
    showActive(&window);
    ASSERT_TRUE(window.openFolder(files.path()));
    ASSERT_EQ(window.ShellListView1->count(), 2);
    focusOn(window.ShellListView1);
    for (const char* name : {"link.acd", "twin.acd"}) {
      SCOPED_TRACE(name);
      pressKey(std::string(name) == "link.acd" ? Qt::Key_Home : Qt::Key_Down);
      ASSERT_EQ(window.ShellListView1->currentItem()->text(), QString::fromLatin1(name));
      ScriptedMessages m;
      m.expect(fiscaltext::restoreQuestion(), MR_YES);
      m.expect(fiscaltext::restoreSecondQuestion(), MR_YES);
      pressButton(window.Button1);
      EXPECT_TRUE(m.last().startsWith(fiscaltext::wrongFileSelected())) << m.last().toStdString();
      expectBooksRefused(m.last(), files.filePath(QString::fromLatin1(name)));
      EXPECT_FALSE(m.wasShown(fiscaltext::restored()));
      focusOn(window.ShellListView1);
    }
  }

  // The container's reads and its restore.
  for (const QString& chosen : {files.filePath(QStringLiteral("link.smz")), files.filePath(QStringLiteral("twin.smz"))}) {
    SCOPED_TRACE(chosen.toStdString());
    expectBooksRefused(restoreRefusalOf([&] { readContainerHeader(chosen); }), chosen);
    expectBooksRefused(restoreRefusalOf([&] { readContainerFile(chosen); }), chosen);
    ScriptedMessages m;
    EXPECT_FALSE(runContainerRestore(db(), chosen, data.path(QStringLiteral("safety.smz"))));
    expectBooksRefused(m.last(), chosen);
  }

  // The container window: a click shows no header, its restore asks nothing
  // (a question would fail here) and refuses, and its paste copies nothing.
  {
    QTemporaryDir elsewhere;
    ContainerWindow window(db(), ContainerWindow::Mode::Restore);
    window.setFolder(files.path());
    showActive(&window);
    for (const char* name : {"link.smz", "twin.smz"}) {
      SCOPED_TRACE(name);
      const QString chosen = files.filePath(QString::fromLatin1(name));
      {
        ScriptedMessages m;
        clickListed(window.fl, QString::fromLatin1(name));
        TRY_EXPECT_EQ(m.shown().size(), 1);
        expectBooksRefused(m.last(), chosen);
        EXPECT_EQ(window.lvinfo->topLevelItemCount(), 0);
      }
      ScriptedMessages m;
      window.actload->trigger();
      ASSERT_EQ(m.shown().size(), 1) << m.shown().join(u'\n').toStdString();
      expectBooksRefused(m.last(), chosen);
      // Nor is it copied elsewhere: a copy would read it.
      window.actcopy->trigger();
      window.setFolder(elsewhere.path());
      m.clear();
      window.actpaste->trigger();
      ASSERT_EQ(m.shown().size(), 1) << m.shown().join(u'\n').toStdString();
      expectBooksRefused(m.last(), chosen);
      EXPECT_FALSE(QFile::exists(elsewhere.filePath(QString::fromLatin1(name))));
      window.setFolder(files.path());
    }
  }

  // The books as they were, their locks still held for another program to
  // see, and a save made now is where every connection reads it.
  EXPECT_EQ(groupsIn(db()), groups);
  expectBooksHeldAndLaterSaveSeen(books, QStringLiteral("gooroh"), groups,
                                  [&] { addGroupTo(db(), QStringLiteral("دو")); });
}

class RestoreFromNoPlainFile : public EngineTest {};

// A FIFO's open waits for a writer and a device reads without end: a restore
// given either under a backup's or a container's name is refused at once,
// naming it, and the books are as they were.
TEST_P(RestoreFromNoPlainFile, IsRefusedAtOnce) {
  Session::instance().logIn(sessiontext::administrator(), fullRights());
  addGroupTo(db(), QStringLiteral("یک"));
  const int groups = groupsIn(db());
  QTemporaryDir dir;
  const QString extension = backupExtension(db());
  ASSERT_TRUE(makeTestFifo(dir.filePath(QStringLiteral("pipe") + extension)));
  ASSERT_TRUE(makeTestFifo(dir.filePath(QStringLiteral("pipe.smz"))));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero") + extension)));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.smz"))));
  const auto expectNotPlain = [](const QString& text, const QString& chosen) {
    EXPECT_TRUE(text.contains(pickedtext::notPlainFile() + QStringLiteral("\r\n") + ltrIsolate(chosen)))
        << text.toStdString();
  };
  QElapsedTimer clock;
  clock.start();
  for (const char* name : {"pipe", "zero"}) {
    SCOPED_TRACE(name);
    const QString backup = dir.filePath(QString::fromLatin1(name) + extension);
    expectNotPlain(restoreRefusalOf([&] { makeDatabaseBackup(db())->loadFrom(backup); }), backup);
    const QString container = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".smz"));
    expectNotPlain(restoreRefusalOf([&] { readContainerHeader(container); }), container);
    ScriptedMessages m;
    EXPECT_FALSE(runContainerRestore(db(), container, dir.filePath(QStringLiteral("safety.smz"))));
    expectNotPlain(m.last(), container);
  }
  EXPECT_LT(clock.elapsed(), 10000) << "a restore waited on the file";
  EXPECT_EQ(groupsIn(db()), groups);
  Session::instance().reset();
}

INSTANTIATE_ENGINES(RestoreFromNoPlainFile);

// What another program may do to a chosen file while the restore works: put
// the live books (a file the program holds: the books themselves on SQLite,
// the settings database beside a server's books) or a FIFO under its name.
// The restore reads the file it judged, whatever the name leads to
// afterwards: it gives back the backup's rows, never those of the live
// file, never waits, and the file the program holds keeps its locks and
// sees a later save. The swap happens at the judged read's hook, between the
// judgement and the first byte read, every time.
class RestoreSwappedAfterItsJudgement : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    if (GetParam() == Engine::SQLite) {
      held = fresh().info().path;
      heldTable = QStringLiteral("gooroh");
    } else {
      // The settings database the program keeps open beside a server's books.
      held = dir.filePath(QStringLiteral("pref.db"));
      heldDb = Database::open(ConnectionInfo::sqliteFile(held));
      plantKeptRow(*heldDb);
      heldTable = QStringLiteral("kept");
    }
  }
  void TearDown() override {
    setJudgedReadHook(nullptr);
    heldDb.reset();
    Session::instance().reset();
    EngineTest::TearDown();
  }
  int heldRows() {
    return GetParam() == Engine::SQLite ? groupsIn(db())
                                        : heldDb->scalar(QStringLiteral("SELECT count(*) FROM kept")).toInt();
  }
  void addToHeld() {
    if (GetParam() == Engine::SQLite)
      addGroupTo(db(), QStringLiteral("بعد از همه"));
    else
      heldDb->exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2});
  }
  // `link` made anew, leading to `target`: a link beside it renamed over it,
  // as another program would put it there in one step.
  QTemporaryDir dir;
  QString held;
  QString heldTable;
  std::unique_ptr<Database> heldDb;
};

TEST_P(RestoreSwappedAfterItsJudgement, ReadsWhatWasJudgedNeverTheLiveBooksNorAFifo) {
  const QString backedUp = QStringLiteral("در پشتیبان");
  const QString later = QStringLiteral("پس از پشتیبان");
  addGroupTo(db(), backedUp);
  const QString backup = dir.filePath(QStringLiteral("judged") + backupExtension(db()));
  makeDatabaseBackup(db())->saveTo(backup);
  const QString container = dir.filePath(QStringLiteral("judged.smz"));
  saveContainer(db(), container, containerHeader(QStringLiteral("1403/05/06-11:12:13"), QStringLiteral("مدیر")),
                ContainerLevel::Fastest);
  const QString fifo = dir.filePath(QStringLiteral("pipe"));
  ASSERT_TRUE(makeTestFifo(fifo));

  struct Road {
    const char* name;
    QString judged;
    QString chosen;
    // Gives whether the road told the restore done.
    std::function<bool(const QString& chosen)> run;
  };
  const Road roads[] = {
      {"whole_file", backup, dir.filePath(QStringLiteral("chosen") + backupExtension(db())),
       [&](const QString& chosen) {
         try {
           makeDatabaseBackup(db())->loadFrom(chosen);
           return true;
         } catch (const AppError&) {
           return false;
         }
       }},
      {"container", container, dir.filePath(QStringLiteral("chosen.smz")),
       [&](const QString& chosen) { return runContainerRestore(db(), chosen, dir.filePath(QStringLiteral("safety.smz"))); }},
  };
  for (const Road& road : roads) {
    for (const QString& swapped : {held, fifo}) {
      SCOPED_TRACE(std::string(road.name) + " swapped to " + swapped.toStdString());
      // The live books differ from the backup: its row gone, another there.
      db().exec(planted, QStringLiteral("DELETE FROM gooroh WHERE esm = ?"), {backedUp});
      addGroupTo(db(), later);
      pointLink(road.chosen, road.judged);
      bool restored = false;
      QElapsedTimer clock;
      clock.start();
      {
        const SwapAfterJudgement swap(road.chosen, swapped);
        ScriptedMessages m;
        restored = road.run(road.chosen);
        EXPECT_EQ(swap.swaps(), 1) << "the file was not read through the judge";
      }
      EXPECT_LT(clock.elapsed(), 10000) << "the restore waited on the file";
      const bool hasBackedUp =
          db().scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE esm = ?"), {backedUp}).toInt() == 1;
      const bool hasLater = db().scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE esm = ?"), {later}).toInt() == 1;
      if (restored) {
        EXPECT_TRUE(hasBackedUp && !hasLater) << "restored from another file than the one judged";
      } else {
        EXPECT_TRUE(!hasBackedUp && hasLater) << "refused, yet the books changed";
      }
      db().exec(planted, QStringLiteral("DELETE FROM gooroh WHERE esm = ?"), {later});
    }
  }

  // The file the program holds keeps its locks, and a save made now is where
  // every connection reads it.
  expectBooksHeldAndLaterSaveSeen(held, heldTable, heldRows(), [&] { addToHeld(); });
}

INSTANTIATE_ENGINES(RestoreSwappedAfterItsJudgement);

}  // namespace
