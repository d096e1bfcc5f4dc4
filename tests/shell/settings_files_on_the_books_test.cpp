// Every settings file the program keeps in its data folder, made a link to a
// live books file (a symbolic link and a hard link, another name of the same
// file), is read and written by the program's own routine for it and leaves
// the books as they are: no routine reads the books (whose close would drop
// the connection's locks) nor writes over them, the link stays what it was,
// nothing appears beside the books, the connection's locks stay held as
// another program sees them, and a save made afterwards is read by the next
// connection.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "construction/item_lists.h"
#include "fiscal/backup_rules.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/window_state.h"
#include "invoicing/installment_book.h"
#include "invoicing/invoice_settings.h"
#include "photo/receipt_prefs.h"
#include "printing/column_choices.h"
#include "shell/feedback.h"
#include "shell/news.h"
#include "shell/query_tool.h"
#include "shell/setup_wizard.h"
#include "shell/sms.h"
#include "shell/update_check.h"
#include "shell/users.h"
#include "support/books_file_locks.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"

namespace {

TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

// Whether this process holds a lock on the file at `path` (/proc/locks lists
// every lock with its process and inode): SQLite's connection holds one as
// long as it is open, and loses it when any other descriptor of the file in
// the process is closed.
bool lockHeldOn(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly)) return false;
  const QString pid = QString::number(::getpid());
  const QString inode = QStringLiteral(":") + QString::number(st.st_ino);
  for (const QByteArray& line : locks.readAll().split('\n')) {
    const QStringList f = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "1: POSIX  ADVISORY  READ 1234 08:01:5678 1073741826 1073742335"
    if (f.size() >= 6 && f[1] == QLatin1String("POSIX") && f[4] == pid && f[5].endsWith(inode)) return true;
  }
  return false;
}

struct SettingsFile {
  // The file, in the data folder.
  const char* file;
  // Reads it and writes it as the program does; a write refused by the judge
  // may raise its refusal.
  std::function<void()> readAndWrite;
  // Where the file is when it is not in the data folder.
  std::function<QString()> elsewhere = nullptr;
};

// The user's home moved to a folder of the test's own while it lives: the
// program keeps a settings file in the user's configuration folder too.
class OwnHome {
 public:
  OwnHome() : previous_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(home_.path())); }
  ~OwnHome() { qputenv("HOME", previous_); }
  OwnHome(const OwnHome&) = delete;
  OwnHome& operator=(const OwnHome&) = delete;

 private:
  QTemporaryDir home_;
  QByteArray previous_;
};

std::vector<SettingsFile> settingsFiles() {
  return {
      // The columns chosen in a list: read as the list opens, written as the
      // cheque reminder, the VAT reports, the tax parties and the marketer
      // report close and at the column chooser's OK.
      {"GridColumns.ini",
       [] {
         EXPECT_TRUE(loadColumnChoices(QStringLiteral("GReminderCheck")).isEmpty());
         saveColumnChoices(QStringLiteral("GReminderCheck"), {ColumnChoice{true, 120}, ColumnChoice{false, 80}});
       }},
      {"formspos.ini",
       [] {
         EXPECT_FALSE(restoreChildWindowState(QStringLiteral("frmList")));
         storeChildWindowState(QStringLiteral("frmList"), ChildWindowState{QRect(10, 20, 300, 200), false});
       }},
      {"daftar.ini",
       [] {
         backupStartFolder(programIniPath());
         rememberBackupFolder(programIniPath(), QDir::tempPath());
       }},
      {"activationData.ini", [] { wizard::saveInventoryPage(wizard::loadInventoryPage()); }},
      {"newPref.config",
       [] {
         EXPECT_TRUE(readNewPrefBool(QStringLiteral("showWizard"), true));
         writeNewPrefBool(QStringLiteral("showWizard"), false);
       }},
      {"ghestinew.ini", [] { writeInterestChoices(readInterestChoices()); }},
      {"form2_shakhsh_ghymat.ini",
       [] {
         EXPECT_FALSE(rememberedPriceColumn(QStringLiteral("7")));
         rememberPriceColumn(QStringLiteral("7"), 2);
       }},
      {"comments.ini",
       [] {
         EXPECT_FALSE(getCommentGiven());
         setCommentGiven();
       }},
      {"promotion.ini",
       [] {
         getLastNewsDate();
         setLastNewsDate(QStringLiteral("1403/01/01"));
       }},
      {"messConfig.ini",
       [] {
         SmsAccount account = loadSmsAccount();
         account.user = QStringLiteral("shop");
         saveSmsAccount(account);
       }},
      {"messPrefix.txt",
       [] {
         bool present = false;
         loadSmsPrefixes(&present);
         saveSmsPrefixes({QStringLiteral("0912")});
       }},
      {"messText.txt",
       [] {
         bool present = false;
         loadSmsText(&present);
         saveSmsText(QStringLiteral("سلام"));
       }},
      {"Aks.ini",
       [] {
         EXPECT_TRUE(photoAutoShowPicture());
         savePhotoAutoShowPicture(false);
       }},
      {"BU/ZaminV.itm",
       [] {
         EXPECT_TRUE(readItemList(unitListFile()).isEmpty());
         EXPECT_FALSE(writeItemList(unitListFile(), {QStringLiteral("متر")}));
       }},
      {"tmp_auto_up.txt",
       [] { parseUpdateDetails(QStringLiteral("[gen]\r\nfullDLPath=https://updates.invalid/a.zip\r\n"), QStringLiteral("13.0")); }},
      {"updateInfo.ini", [] { EXPECT_EQ(lastDownloadedVersion(), QStringLiteral("0")); }},
      {"new_programs/1.dlq",
       [] {
         const QString path = savedQueryPath(1);
         readSavedQuery(path);
         writeSavedQuery(path, SavedQuery{});
       }},
      {"user_pictures/su1.bmp",
       [] { EXPECT_TRUE(UsersAdmin::readPicture(dataPath(QStringLiteral("user_pictures/su1.bmp"))).isNull()); }},
      // The data folder's place, for the programs beside this one.
      {"shared.ini", [] { EXPECT_FALSE(writeSharedAppFolder()); }, [] { return sharedConfigPath(); }},
  };
}

TEST(SettingsFilesOnTheBooks, LeaveTheBooksTheirLocksAndTheirLaterSaves) {
  const OwnHome home;
  for (const char* kind : {"symbolic", "hard"}) {
    SCOPED_TRACE(kind);
    TempDataFolder data;
    QTemporaryDir dir;
    const QString books = dir.filePath(QStringLiteral("daftar.db"));
    auto db = Database::open(ConnectionInfo::sqliteFile(books));
    plantKeptRow(*db);
    const ino_t inode = inodeAt(books);
    const QStringList besideBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_TRUE(lockHeldOn(books));

    for (const SettingsFile& settings : settingsFiles()) {
      SCOPED_TRACE(settings.file);
      const QString file = settings.elsewhere ? settings.elsewhere() : dataPath(QString::fromLatin1(settings.file));
      ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
      if (std::string(kind) == "symbolic")
        ASSERT_TRUE(QFile::link(books, file));
      else
        ASSERT_EQ(::link(QFile::encodeName(books).constData(), QFile::encodeName(file).constData()), 0);
      {
        ScriptedMessages messages;
        try {
          settings.readAndWrite();
        } catch (const AppError&) {
          // A write the judge refused says so.
        }
      }
      EXPECT_TRUE(lockHeldOn(books)) << "the connection's lock was dropped";
      EXPECT_EQ(inodeAt(books), inode) << "the books' file was replaced";
      if (std::string(kind) == "symbolic")
        EXPECT_TRUE(QFileInfo(file).isSymLink()) << "the link was replaced";
      else
        EXPECT_EQ(inodeAt(file), inode) << "the link was replaced";
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), besideBefore)
          << "a file was made beside the books";
      ASSERT_TRUE(QFile::remove(file));
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM kept")).toInt(), 1);
    expectBooksHeldAndLaterSaveSeen(books, QStringLiteral("kept"), 1,
                                    [&] { db->exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2}); });
  }
}

}  // namespace
