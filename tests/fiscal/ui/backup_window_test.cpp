// The backup window offscreen on a real SQLite database and real folders,
// used through the focus widget: it lists the folders and the engine's backup
// files only, saves under a typed name (refusing the reserved ones, asking
// before it overwrites), restores after its two questions and only a single
// chosen file, makes a folder of one name, remembers its folder, and is
// walked by Enter and Shift+Enter as the entry dialogs are. The file
// menu's commands ask the backup password, and the exit button ends the
// program.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include "books/menu_texts.h"
#include "fiscal/backup_windows.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/ui/backup_window.h"
#include "fiscal/ui/files_outside_backup.h"
#include "fiscal/ui/fiscal_installer.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_password.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/window_registry.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

class BackupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(setDataFolder(data.path()));
    fresh = std::make_unique<FreshDatabase>(Engine::SQLite);
    root = QDir(folder.path()).absolutePath() + QLatin1Char('/');
    for (const char* name : {"a.acd", "b.ACD", "c.dvb", "d.acd.bak"}) touch(root + QString::fromLatin1(name));
    QDir(root).mkdir(QStringLiteral("sub"));
    IniFile::write(programIniPath(), QStringLiteral("explorerNew2"), QStringLiteral("path"), root);
  }
  void TearDown() override {
    window.reset();
    closeHost(host);
    fresh.reset();
  }
  Database& db() { return fresh->db(); }
  static void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  BackupWindow& open() {
    window = std::make_unique<BackupWindow>(db());
    showActive(window.get());
    return *window;
  }
  QStringList listed() const {
    QStringList names;
    for (int i = 0; i < window->ShellListView1->count(); ++i) names << window->ShellListView1->item(i)->text();
    return names;
  }
  int persons() { return db().scalar(QStringLiteral("SELECT count(*) FROM mashkhas")).toInt(); }
  void addPerson(const QString& name) {
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (esm, mondeh) VALUES (?, 0)"), {name});
  }

  QTemporaryDir data;
  QTemporaryDir folder;
  QString root;
  std::unique_ptr<FreshDatabase> fresh;
  std::unique_ptr<BackupWindow> window;
  std::unique_ptr<TestHost> host;
};

TEST_F(BackupWindowTest, ListsTheFoldersAndTheEnginesOwnFilesOfTheRememberedFolder) {
  BackupWindow& w = open();
  EXPECT_EQ(w.folder(), root);
  EXPECT_EQ(w.Label2->text(), root);
  EXPECT_EQ(w.windowTitle(), fiscaltext::windowCaption());
  // Another letter case, the other engine's files and longer names are not listed.
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("sub"), QStringLiteral("a.acd")}));
  // Enter on a folder opens it, Backspace and the up button go back.
  focusOn(w.ShellListView1);
  pressKey(Qt::Key_Home);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(w.folder(), root + QStringLiteral("sub/"));
  EXPECT_EQ(listed(), QStringList());
  pressKey(Qt::Key_Backspace);
  TRY_EXPECT_EQ(w.folder(), root);
  w.openFolder(root + QStringLiteral("sub"));
  pressButton(w.SpeedButton1);
  TRY_EXPECT_EQ(w.folder(), root);
  // A folder typed into the path box is opened.
  focusOn(w.ShellComboBox1);
  pressKey(Qt::Key_End);
  typeText(QStringLiteral("sub"));
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(w.folder(), root + QStringLiteral("sub/"));
}

// Enter moves on as in the other dialogs, Shift+Enter back: the path box
// opens the folder typed and goes on to the list (a path that is no folder
// keeps the box), a file in the list goes on to the button that confirms,
// and Enter on that button presses it.
TEST_F(BackupWindowTest, EnterMovesFromThePathBoxToTheListAndOnToTheConfirmButton) {
  BackupWindow& w = open();
  w.allowRestore(false);  // as the save command opens it
  focusOn(w.ShellComboBox1);
  pressKey(Qt::Key_End);
  typeText(QStringLiteral("sub"));
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(w.folder(), root + QStringLiteral("sub/"));
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.ShellListView1);
  // Back to the path box; the folder it shows goes on to the list again.
  pressKey(Qt::Key_Return, Qt::ShiftModifier);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.ShellComboBox1);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.ShellListView1);
  EXPECT_EQ(w.folder(), root + QStringLiteral("sub/"));
  // No folder of that name: the box shows the folder listed and keeps the focus.
  pressKey(Qt::Key_Return, Qt::ShiftModifier);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w.ShellComboBox1);
  pressKey(Qt::Key_End);
  typeText(QStringLiteral("none"));
  pressKey(Qt::Key_Return);
  EXPECT_EQ(w.ShellComboBox1->currentText(), root + QStringLiteral("sub/"));
  EXPECT_EQ(QApplication::focusWidget(), w.ShellComboBox1);

  // In the list a folder opens and a file goes on to the save button.
  focusOn(w.ShellListView1);
  pressKey(Qt::Key_Backspace);
  TRY_ASSERT_EQ(w.folder(), root);
  ASSERT_EQ(listed(), (QStringList{QStringLiteral("sub"), QStringLiteral("a.acd")}));
  pressKey(Qt::Key_Home);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(w.folder(), root + QStringLiteral("sub/"));
  EXPECT_EQ(QApplication::focusWidget(), w.ShellListView1);
  pressKey(Qt::Key_Backspace);
  TRY_ASSERT_EQ(w.folder(), root);
  pressKey(Qt::Key_Home);
  pressKey(Qt::Key_End);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.Button2);
  ScriptedMessages m;
  m.expectInput(fiscaltext::fileNamePrompt(), QStringLiteral("keys"));
  pressKey(Qt::Key_Return);
  EXPECT_EQ(m.last(), fiscaltext::saved());
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("keys.acd")).size() > 0);
  pressKey(Qt::Key_Return, Qt::ShiftModifier);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.ShellListView1);

  // Opened for a restore, a file goes on to the restore button, chosen.
  w.allowSave(false);
  w.allowRestore(true);
  pressKey(Qt::Key_Home);
  pressKey(Qt::Key_Down);
  ASSERT_EQ(w.ShellListView1->currentItem()->text(), QStringLiteral("a.acd"));
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.Button1);
  ASSERT_EQ(w.ShellListView1->selectedItems().size(), 1);
  EXPECT_EQ(w.ShellListView1->selectedItems().first()->text(), QStringLiteral("a.acd"));
}

TEST_F(BackupWindowTest, SaveRefusesReservedNamesAsksBeforeOverwritingAndRemembersTheFolder) {
  BackupWindow& w = open();
  ScriptedMessages m;
  const QString own = QFileInfo(fresh->info().path).completeBaseName();
  for (const QString& name : {QStringLiteral("db"), QStringLiteral("dB"), own.toUpper(), QStringLiteral("x/y")}) {
    SCOPED_TRACE(name.toStdString());
    m.expectInput(fiscaltext::fileNamePrompt(), name);
    pressButton(w.Button2);
    EXPECT_EQ(m.last(), fiscaltext::fileNameRefused());
  }
  EXPECT_EQ(QDir(root).entryList(QDir::Files).size(), 4);

  m.clear();
  m.expectInput(fiscaltext::fileNamePrompt(), QStringLiteral("db1"));
  pressButton(w.Button2);
  EXPECT_EQ(m.last(), fiscaltext::saved());
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("db1.acd")).size() > 0);
  EXPECT_TRUE(listed().contains(QStringLiteral("db1.acd")));
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("explorerNew2"), QStringLiteral("path")), root);

  // The same name again: asked, and No keeps the file.
  addPerson(QStringLiteral("بعدی"));
  m.clear();
  m.expectInput(fiscaltext::fileNamePrompt(), QStringLiteral("db1"));
  m.expect(fiscaltext::overwriteQuestion(), MR_NO);
  pressButton(w.Button2);
  EXPECT_FALSE(m.wasShown(fiscaltext::saved()));
  // A save that fails is told, and the window stays.
  m.clear();
  QDir(root).mkdir(QStringLiteral("taken.acd"));
  m.expectInput(fiscaltext::fileNamePrompt(), QStringLiteral("taken"));
  m.expect(fiscaltext::overwriteQuestion(), MR_YES);
  pressButton(w.Button2);
  EXPECT_TRUE(m.last().startsWith(fiscaltext::windowError() + fiscaltext::copySaveFailed())) << m.last().toStdString();
  EXPECT_TRUE(w.isVisible());
}

TEST_F(BackupWindowTest, RestoreAsksTwiceThenTakesOneChosenFileOnly) {
  addPerson(QStringLiteral("یک"));
  const int backedUp = persons();
  makeDatabaseBackup(db())->saveTo(root + QStringLiteral("b.acd"));
  addPerson(QStringLiteral("دو"));
  BackupWindow& w = open();
  ASSERT_EQ(listed(), (QStringList{QStringLiteral("sub"), QStringLiteral("a.acd"), QStringLiteral("b.acd")}));
  ScriptedMessages m;
  const auto restoreWith = [&](int first, int second) {
    m.clear();
    m.expect(fiscaltext::restoreQuestion(), first);
    if (first == MR_YES) m.expect(fiscaltext::restoreSecondQuestion(), second);
    pressButton(w.Button1);
  };
  // Nothing chosen: told only after both questions.
  restoreWith(MR_NO, 0);
  EXPECT_EQ(m.shown().size(), 1);
  restoreWith(MR_YES, MR_NO);
  EXPECT_EQ(m.shown().size(), 2);
  restoreWith(MR_YES, MR_YES);
  EXPECT_EQ(m.last(), fiscaltext::noFileSelected());
  // A folder, then two files, then the backup alone.
  focusOn(w.ShellListView1);
  pressKey(Qt::Key_Space);
  restoreWith(MR_YES, MR_YES);
  EXPECT_EQ(m.last(), fiscaltext::wrongFileSelected());
  focusOn(w.ShellListView1);
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_Down, Qt::ShiftModifier);
  restoreWith(MR_YES, MR_YES);
  EXPECT_EQ(m.last(), fiscaltext::oneFileOnly());
  EXPECT_EQ(persons(), backedUp + 1);
  focusOn(w.ShellListView1);
  pressKey(Qt::Key_Up);
  pressKey(Qt::Key_Down);
  restoreWith(MR_YES, MR_YES);
  // The success names the files of the data folder the backup does not hold
  // and the folder to copy them into: the edition and its switches too.
  EXPECT_TRUE(m.last().startsWith(fiscaltext::restored()));
  expectFilesOutsideBackupNamed(m.last());
  EXPECT_EQ(persons(), backedUp);
  // A file that is no backup: the database is as it was, and the user is told twice.
  focusOn(w.ShellListView1);
  pressKey(Qt::Key_Home);
  pressKey(Qt::Key_Down);
  restoreWith(MR_YES, MR_YES);
  EXPECT_TRUE(m.wasShown(fiscaltext::previousRestored()));
  EXPECT_TRUE(m.last().startsWith(fiscaltext::windowError() + fiscaltext::copyLoadFailed())) << m.last().toStdString();
  EXPECT_EQ(persons(), backedUp);
}

TEST_F(BackupWindowTest, ANewFolderNameIsOnePathComponent) {
  BackupWindow& w = open();
  ScriptedMessages m;
  for (const QString& name : {QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("/tmp")}) {
    m.expectInput(fiscaltext::newFolderPrompt(), name);
    pressButton(w.SpeedButton2);
    EXPECT_EQ(m.last(), fiscaltext::folderNameRefused()) << name.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("a")));
  m.expectInput(fiscaltext::newFolderPrompt(), QStringLiteral("پشتیبان"));
  pressButton(w.SpeedButton2);
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("پشتیبان")).isDir());
  ASSERT_NE(w.ShellListView1->currentItem(), nullptr);
  EXPECT_EQ(w.ShellListView1->currentItem()->text(), QStringLiteral("پشتیبان"));
}

TEST_F(BackupWindowTest, TheFileMenusCommandsAskThePasswordAndTheExitButtonEndsTheProgram) {
  auto prefs = openSettingsDatabase(data.filePath(QStringLiteral("pref.db")));
  setBackupPassword(*prefs, QStringLiteral("Ramz"));
  host = std::make_unique<TestHost>(db(), prefs.get());
  installFiscal(*host);
  QMenu* file = host->menu(menutext::fileMenu());
  ASSERT_GE(file->actions().size(), 2);
  EXPECT_EQ(file->actions().at(0), host->action(QStringLiteral("actcopy")));
  EXPECT_EQ(file->actions().at(1), host->action(QStringLiteral("actloadcopy")));
  int ended = 0;
  WindowRegistry::provide(kEndProgramCommand, [&] { ++ended; });

  ScriptedMessages m;
  m.expectInput(fiscaltext::passwordPrompt(), QStringLiteral("ramz"));
  host->action(QStringLiteral("actcopy"))->trigger();
  EXPECT_EQ(m.last(), fiscaltext::wrongPassword());

  // Saving only; its exit button ends the program.
  bool saveOnly = false;
  m.expectInput(fiscaltext::passwordPrompt(), QStringLiteral("Ramz"));
  onNextModal([&](QWidget* shown) {
    auto* w = qobject_cast<BackupWindow*>(shown);
    ASSERT_NE(w, nullptr);
    saveOnly = w->Button2->isEnabled() && !w->Button1->isEnabled();
    pressButton(w->Button4);
  });
  host->action(QStringLiteral("actcopy"))->trigger();
  EXPECT_TRUE(saveOnly);
  EXPECT_EQ(ended, 1);

  // Restoring only; its back button only closes it.
  bool restoreOnly = false;
  m.expectInput(fiscaltext::passwordPrompt(), QStringLiteral("Ramz"));
  onNextModal([&](QWidget* shown) {
    auto* w = qobject_cast<BackupWindow*>(shown);
    ASSERT_NE(w, nullptr);
    restoreOnly = !w->Button2->isEnabled() && w->Button1->isEnabled();
    pressButton(w->Button3);
  });
  host->action(QStringLiteral("actloadcopy"))->trigger();
  EXPECT_TRUE(restoreOnly);
  EXPECT_EQ(ended, 1);
}

}  // namespace
