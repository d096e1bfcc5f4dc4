// A settings or list file of the data folder that is a link to the books (or
// to a name beside them that SQLite would take for theirs), symbolic or hard
// (another name of the same file), is neither read
// nor written: the books stay the same file with their rows, no file appears
// beside them, the connection's locks stay held as another program sees
// them, and a save made afterwards is read by the next connection.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "foundation/db/books_files.h"
#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/grid_utils.h"
#include "foundation/list_routines.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/window_state.h"
#include "support/books_file_locks.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"

namespace {

TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

struct SettingsWrite {
  const char* name;
  // The file of the data folder, made a link to the books' file or to the
  // name beside them given by `companion`.
  const char* file;
  const char* companion;
  std::function<void(const QString& file)> run;
};

std::vector<SettingsWrite> settingsWrites() {
  const QList<int> widths{120, 80, 64};
  return {
      // A child window's place, read when it opens and kept at its close.
      {"window_place", "formspos.ini", "",
       [](const QString&) {
         EXPECT_FALSE(restoreChildWindowState(QStringLiteral("frmList")));
         storeChildWindowState(QStringLiteral("frmList"), ChildWindowState{QRect(10, 20, 300, 200), false});
       }},
      {"window_place_to_journal", "formspos.ini", "-journal",
       [](const QString&) {
         storeChildWindowState(QStringLiteral("frmList"), ChildWindowState{QRect(10, 20, 300, 200), false});
       }},
      {"ini_file_to_index", "Daftar.ini", "-shm",
       [](const QString& file) {
         IniFile ini(file);
         EXPECT_TRUE(ini.readString(QStringLiteral("other"), QStringLiteral("x"), QString()).isEmpty());
         ini.writeString(QStringLiteral("other"), QStringLiteral("x"), QStringLiteral("1"));
         EXPECT_THROW(ini.save(), AppError);
       }},
      {"column_widths_whole", "lstw.wdt", "",
       [widths](const QString& file) {
         QList<int> read;
         EXPECT_FALSE(readWidthFile(file, 0, 3, &read));
         QString error;
         EXPECT_FALSE(writeWidthFile(file, 0, widths, true, &error));
         EXPECT_FALSE(error.isEmpty());
       }},
      {"column_widths_in_place", "lstw.wdt", "-wal",
       [widths](const QString& file) { EXPECT_FALSE(writeWidthFile(file, 2, widths, false)); }},
      {"grid_columns", "grid.json", "",
       [](const QString& file) {
         EXPECT_TRUE(loadGridColumns(file).isEmpty());
         EXPECT_FALSE(saveGridColumns(file, {GridColumn{QStringLiteral("esm"), QStringLiteral("نام"), 100, true}}));
       }},
  };
}

TEST(JudgedFiles, ASettingsFileLinkedToTheBooksLeavesThemAsTheyAre) {
  for (const bool hard : {false, true}) {
    for (const SettingsWrite& write : settingsWrites()) {
      SCOPED_TRACE(write.name);
      SCOPED_TRACE(hard ? "hard link" : "symbolic link");
      TempDataFolder data;
      FreshDatabase fresh(Engine::SQLite);
      Database& books = fresh.db();
      plantKeptRow(books);
      const QString path = fresh.info().path;
      const QString target = path + QLatin1String(write.companion);
      // A hard link is another name of a file that is there.
      if (hard && !QFile::exists(target)) continue;
      const ino_t inode = inodeAt(target);
      const QStringList besideBefore = QDir(fresh.dir()).entryList(QDir::Files | QDir::Hidden);
      const QString file = dataPath(QLatin1String(write.file));
      if (hard)
        ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()), 0);
      else
        ASSERT_TRUE(QFile::link(target, file));

      write.run(file);

      if (hard)
        EXPECT_EQ(inodeAt(file), inode) << "the link was replaced";
      else
        EXPECT_TRUE(QFileInfo(file).isSymLink()) << "the link was replaced";
      EXPECT_EQ(inodeAt(target), inode) << "the books' file was replaced";
      EXPECT_EQ(QDir(fresh.dir()).entryList(QDir::Files | QDir::Hidden), besideBefore)
          << "a file was made beside the books";
      expectBooksHeldAndLaterSaveSeen(path, QStringLiteral("kept"), 1, [&] {
        books.exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2});
      });
    }
  }
}

// The judgement of a write: the last target of the links, and a name not
// there yet by its folder and its name.
TEST(JudgedFiles, AWriteIsJudgedWhereItWouldLand) {
  QTemporaryDir dir;
  const QString books = dir.filePath(QStringLiteral("daftar.db"));
  auto db = Database::open(ConnectionInfo::sqliteFile(books));
  db->execRaw(QStringLiteral("CREATE TABLE kept (x INTEGER)"));
  const QString journal = books + QStringLiteral("-journal");
  ASSERT_TRUE(QFile::link(books, dir.filePath(QStringLiteral("first.ini"))));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("first.ini")), dir.filePath(QStringLiteral("second.ini"))));
  ASSERT_TRUE(QFile::link(journal, dir.filePath(QStringLiteral("dangling.ini"))));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("loop.ini")), dir.filePath(QStringLiteral("loop.ini"))));
  const QString folderName = QFileInfo(dir.path()).fileName();
  const struct {
    QString path;
    QString written;  // the books' file a write would reach, "" for none
  } cases[] = {
      {books, books},
      {dir.filePath(QStringLiteral("second.ini")), books},   // a link to a link
      {journal, journal},                                    // not there yet
      {dir.path() + QStringLiteral("/../") + folderName + QStringLiteral("/daftar.db-journal"), journal},
      {dir.filePath(QStringLiteral("dangling.ini")), journal},
      {dir.filePath(QStringLiteral("loop.ini")), QString()},  // written as the name itself
      {dir.filePath(QStringLiteral("daftar.db-journal2")), QString()},
      {dir.filePath(QStringLiteral("report.pdf")), QString()},
      {QString(), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(booksFileWrittenAt(c.path).toStdString(), c.written.toStdString());
    EXPECT_EQ(booksFileWriteRefusal(c.path).isEmpty(), c.written.isEmpty());
    JudgedSaveFile save(c.path);
    if (!c.written.isEmpty()) {
      EXPECT_FALSE(save.open(QIODevice::WriteOnly));
      EXPECT_EQ(save.errorString(), booksFileWriteRefusal(c.path));
      JudgedFile file(c.path);
      EXPECT_FALSE(file.open(QIODevice::WriteOnly | QIODevice::Append));
      EXPECT_EQ(file.errorString(), booksFileWriteRefusal(c.path));
    }
  }
  EXPECT_FALSE(QFile::exists(journal));
  // A read of a name not there opens nothing, and is not refused.
  JudgedFile absent(journal);
  EXPECT_FALSE(absent.open(QIODevice::ReadOnly));
  EXPECT_TRUE(booksFileRefusal(journal).isEmpty());
  JudgedFile readBooks(dir.filePath(QStringLiteral("second.ini")));
  EXPECT_FALSE(readBooks.open(QIODevice::ReadOnly));
  EXPECT_EQ(readBooks.errorString(), booksFileRefusal(dir.filePath(QStringLiteral("second.ini"))));
  // Any other file is written as QSaveFile writes it.
  JudgedSaveFile other(dir.filePath(QStringLiteral("report.pdf")));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("%PDF");
  EXPECT_TRUE(other.commit());
}

}  // namespace
