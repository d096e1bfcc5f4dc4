// The container window offscreen on a real database: its file list, the
// header of a clicked container, the save under a typed name, the restore
// with its closing message only after success, and names that must be one
// component of a path.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <unistd.h>

#include "books/menu_texts.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "fiscal/container_format.h"
#include "fiscal/ui/container_window.h"
#include "fiscal/ui/files_outside_backup.h"
#include "fiscal/ui/fiscal_installer.h"
#include "foundation/settings/data_folder.h"
#include "foundation/window_registry.h"
#include "support/books_file_locks.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

// Works the container window through its actions and real mouse clicks, on each engine the suite
// is instantiated for. The fixture saves one real container and puts two small files beside it;
// each test then opens the window on that folder in Save or Restore mode, and most select a file
// by a click before triggering an action. Results are checked in three places: the messages shown,
// the files on disk and the rows in the database. The last test leaves the fixture aside and
// watches the SQLite locks of an open database from another program's side.
const QString kUser = QStringLiteral("مدیر سیستم");
const QString kDone = QStringLiteral("عملیات بازیابی به پایان رسید");
// Only the opening part of the question, enough for the script to recognise it and answer.
const QString kReplace = QStringLiteral("در صورت ادامه دادن ، كلیه اطلاعات با اطلاعات فایل  انتخاب شده");

// Keeps two temporary folders apart, one as the program's data folder and one as the folder the
// window lists, so what a restore writes into the data folder does not show up in the list. The
// base SetUp comes first because saving the container needs its database. TearDown resets the
// session, which is shared by the whole process, so the login does not reach the next test.
class ContainerWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(setDataFolder(data.path()));
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    saveContainer(db(), files.filePath(QStringLiteral("books.SMZ")),
                  containerHeader(QStringLiteral("1403/05/06-11:12:13"), kUser), ContainerLevel::Default);
    for (const char* name : {"notes.txt", "old.s02"}) {
      QFile f(files.filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      // The length is given because the text holds a zero byte: '0', the zero and four 'x' make 6
      // bytes, while without it writing would stop after the first.
      f.write("0\0xxxx", 6);
    }
  }
  void TearDown() override {
    Session::instance().reset();
    EngineTest::TearDown();
  }
  // Selects the file of that name in the list with a click.
  void click(ContainerWindow& w, const QString& name) {
    // The ASSERT below ends this helper only, so a missing name is reported but the calling test
    // goes on without a click.
    const auto found = w.fl->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    const QRect rect = w.fl->visualItemRect(found.first());
    // Item rectangles are in viewport coordinates and the viewport receives the mouse events, so
    // the click goes there and not to the list itself. With no modifier key it selects this file
    // alone.
    QTest::mouseClick(w.fl->viewport(), Qt::LeftButton, {}, rect.center());
  }
  // Names in the order shown, so comparing with a whole list checks the sorting and the absence of
  // other files too.
  QStringList listed(ContainerWindow& w) {
    QStringList names;
    for (int i = 0; i < w.fl->count(); ++i) names << w.fl->item(i)->text();
    return names;
  }
  // The folder is set before the window is shown. The caller owns the window, and as a local of
  // the test it is gone before TearDown closes the database it refers to.
  std::unique_ptr<ContainerWindow> open(ContainerWindow::Mode mode) {
    auto w = std::make_unique<ContainerWindow>(db(), mode);
    w->setFolder(files.path());
    w->show();
    EXPECT_TRUE(activate(w.get()));
    return w;
  }

  QTemporaryDir data;
  QTemporaryDir files;
};

TEST_P(ContainerWindowTest, ListsContainersAndShowsTheHeaderOfTheClickedOne) {
  auto w = open(ContainerWindow::Mode::Restore);
  // notes.txt is in the folder as well but is filtered out.
  EXPECT_EQ(listed(*w), (QStringList{QStringLiteral("books.SMZ"), QStringLiteral("old.s02")}));
  EXPECT_FALSE(w->ACTsave->isEnabled());
  EXPECT_TRUE(w->actload->isEnabled());
  // Nothing has been copied or cut yet, so there is nothing to paste.
  EXPECT_FALSE(w->actpaste->isEnabled());
  click(*w, QStringLiteral("books.SMZ"));
  TRY_EXPECT_EQ(w->lvinfo->topLevelItemCount(), 1);
  // Columns 1 and 2 show the user and the date given to containerHeader in SetUp, where the date
  // came first.
  EXPECT_EQ(w->lvinfo->topLevelItem(0)->text(1), kUser);
  EXPECT_EQ(w->lvinfo->topLevelItem(0)->text(2), QStringLiteral("1403/05/06-11:12:13"));
  EXPECT_EQ(w->lvinfo->topLevelItem(0)->text(3), QStringLiteral(" "));
  EXPECT_TRUE(w->lblincorrectext->isHidden());
  // A later volume is listed, but its header is refused.
  click(*w, QStringLiteral("old.s02"));
  TRY_EXPECT_TRUE(w->lblincorrectext->isVisible());
  // The row of the container clicked before must go, or its header would seem to belong to the
  // refused file.
  EXPECT_EQ(w->lvinfo->topLevelItemCount(), 0);
}

TEST_P(ContainerWindowTest, RestoreEndsWithItsMessageOnlyWhenItSucceeded) {
  // Added after SetUp saved the container, so it exists in the database but not in the file; a
  // restore that really replaces the data makes it disappear.
  db().exec(planted, QStringLiteral("INSERT INTO gooroh (kind,esm) VALUES (?,?)"), {QStringLiteral("کالا"), QStringLiteral("بعدی")});
  auto w = open(ContainerWindow::Mode::Restore);
  {
    // Each block has its own ScriptedMessages, so last() and wasShown() see the messages of that
    // one action. Here no question is scripted: without a selection the user is told at once.
    ScriptedMessages m;
    w->actload->trigger();
    EXPECT_EQ(m.last(), QStringLiteral("هیچ فایلی انتخاب نشده"));
  }
  click(*w, QStringLiteral("books.SMZ"));
  {
    ScriptedMessages m;
    m.expect(kReplace, MR_YES);
    w->actload->trigger();
    // The container holds the tables only: the files of the data folder it
    // leaves out are named too.
    EXPECT_TRUE(m.last().startsWith(kDone)) << m.last().toStdString();
    expectFilesOutsideBackupNamed(m.last());
  }
  // Zero proves the table was replaced and not merely added to.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE esm=?"), {QStringLiteral("بعدی")}).toInt(), 0);
  EXPECT_TRUE(QFile::exists(QDir(dataFolder()).filePath(QStringLiteral("decomp/Backup.smz"))));
  // A damaged container: the error, and no closing message.
  QFile::resize(files.filePath(QStringLiteral("books.SMZ")), 100);
  {
    // The file was cut to 100 bytes with no new click, so the restore runs on books.SMZ, which is
    // still selected.
    ScriptedMessages m;
    m.expect(kReplace, MR_YES);
    w->actload->trigger();
    EXPECT_FALSE(m.wasShown(kDone));
    EXPECT_TRUE(m.last().contains(QStringLiteral("فایل انتخاب شده سالم نیست"))) << m.last().toStdString();
  }
  // A set is restored from its smz or s01 file. A later volume such as s02 is refused by its
  // extension, before the question about replacing the data.
  click(*w, QStringLiteral("old.s02"));
  {
    ScriptedMessages m;
    w->actload->trigger();
    EXPECT_EQ(m.last(), QStringLiteral("فایل انتخاب شده اشتباه است\r\nپسوند فایل باید smz یا s01 باشد"));
  }
}

TEST_P(ContainerWindowTest, SavesUnderATypedNameThatIsOneComponent) {
  auto w = open(ContainerWindow::Mode::Save);
  {
    ScriptedMessages m;
    // With the extension added this name would land in the parent of the listed folder, which is
    // the path checked below.
    m.expectInput(QStringLiteral("نام فایل را وارد كنید"), QStringLiteral("../escape"));
    w->ACTsave->trigger();
    EXPECT_FALSE(QFile::exists(QDir(files.path()).filePath(QStringLiteral("../escape.SMZ"))));
    EXPECT_FALSE(m.wasShown(QStringLiteral("عملیات ذخیره سازی به پایان رسید")));
  }
  {
    ScriptedMessages m;
    m.expectInput(QStringLiteral("نام فایل را وارد كنید"), QStringLiteral("روز"));
    w->ACTsave->trigger();
    EXPECT_EQ(m.last(), QStringLiteral("عملیات ذخیره سازی به پایان رسید"));
  }
  // The typed name had no extension; the window added .SMZ and refreshed its list.
  EXPECT_TRUE(listed(*w).contains(QStringLiteral("روز.SMZ")));
  // Header fields are separated by line ends, and field 1, counted from 0, is the user: here the
  // one logged in by SetUp.
  EXPECT_EQ(readContainerHeader(files.filePath(QStringLiteral("روز.SMZ"))).section(QStringLiteral("\r\n"), 1, 1),
            sessiontext::administrator());
  click(*w, QStringLiteral("روز.SMZ"));
  {
    ScriptedMessages m;
    // A rename must not move the file to another folder, so a name with a slash is refused and the
    // old name stays listed.
    m.expectInput(QStringLiteral("نام جدید فایل را وارد كنید"), QStringLiteral("sub/other"));
    w->actrename->trigger();
    EXPECT_TRUE(m.wasShown(QStringLiteral("خطایی در روند برنامه پیش آمد")));
  }
  EXPECT_TRUE(listed(*w).contains(QStringLiteral("روز.SMZ")));
  {
    ScriptedMessages m;
    m.expectInput(QStringLiteral("نام پوشه را وارد كنید"), QStringLiteral(".."));
    w->actnewfolder->trigger();
    // Only the beginning is compared, since the details of the error follow after the line break.
    EXPECT_TRUE(m.last().startsWith(QStringLiteral("خطایی در روند برنامه پیش آمد\r\n")));
  }
}

TEST_P(ContainerWindowTest, CopiesMovesAndDeletesFilesAndFolders) {
  auto w = open(ContainerWindow::Mode::Restore);
  const QString sub = QDir(files.path()).filePath(QStringLiteral("sub"));
  {
    ScriptedMessages m;
    m.expectInput(QStringLiteral("نام پوشه را وارد كنید"), QStringLiteral("sub"));
    w->actnewfolder->trigger();
  }
  ASSERT_TRUE(QFileInfo(sub).isDir());
  // A copy pasted into the new folder leaves the original.
  click(*w, QStringLiteral("books.SMZ"));
  w->actcopy->trigger();
  EXPECT_TRUE(w->actpaste->isEnabled());
  // Paste works on the folder shown at that moment, so changing folder between copy and paste
  // chooses the destination.
  w->setFolder(sub);
  w->actpaste->trigger();
  // One paste uses up the copied selection, so a second paste needs a new copy or cut.
  EXPECT_FALSE(w->actpaste->isEnabled());
  EXPECT_EQ(listed(*w), QStringList{QStringLiteral("books.SMZ")});
  EXPECT_TRUE(QFile::exists(files.filePath(QStringLiteral("books.SMZ"))));
  // Moved back over the original, after the question.
  click(*w, QStringLiteral("books.SMZ"));
  w->actcut->trigger();
  w->setFolder(files.path());
  {
    ScriptedMessages m;
    // The script matches on the end of the question; the check after the paste makes sure it named
    // the right file.
    m.expect(QStringLiteral("در این مسیر موجود است"), MR_YES);
    w->actpaste->trigger();
    EXPECT_TRUE(m.wasShown(QStringLiteral("فایل books.SMZ در این مسیر موجود است")));
  }
  // A cut removes the source once pasted, unlike the copy above, and leaves "sub" empty for the
  // folder deletion at the end.
  EXPECT_FALSE(QFile::exists(QDir(sub).filePath(QStringLiteral("books.SMZ"))));
  EXPECT_TRUE(listed(*w).contains(QStringLiteral("books.SMZ")));
  // Delete: No keeps the file, Yes removes it.
  click(*w, QStringLiteral("old.s02"));
  {
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا فایل(های) انتخاب شده حذف شود؟"), MR_NO);
    w->actdel->trigger();
  }
  EXPECT_TRUE(listed(*w).contains(QStringLiteral("old.s02")));
  {
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا فایل(های) انتخاب شده حذف شود؟"), MR_YES);
    w->actdel->trigger();
  }
  // The folder "sub" still exists here, but the list holds files only.
  EXPECT_EQ(listed(*w), QStringList{QStringLiteral("books.SMZ")});
  // A folder that is not empty stays; an empty one goes and its parent shows.
  w->setFolder(files.path());
  {
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا پوشه انتخاب شده حذف شود؟"), MR_YES);
    // The folder still holds books.SMZ, notes.txt and "sub", so even after Yes the deletion must
    // fail and lose nothing.
    w->actdelfolder->trigger();
    EXPECT_TRUE(m.last().contains(QStringLiteral("پوشه خالی نیست یا حذف نشد"))) << m.last().toStdString();
  }
  EXPECT_TRUE(QFile::exists(files.filePath(QStringLiteral("books.SMZ"))));
  w->setFolder(sub);
  {
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا پوشه انتخاب شده حذف شود؟"), MR_YES);
    w->actdelfolder->trigger();
  }
  EXPECT_FALSE(QFileInfo::exists(sub));
  // Compared as QDir objects and not as strings, so a different spelling of the same path, such as
  // a trailing slash, does not matter.
  EXPECT_EQ(QDir(w->currentFolder()), QDir(files.path()));
}

TEST_P(ContainerWindowTest, TheFileMenuOpensTheWindowInItsMode) {
  TestHost host(db(), nullptr);
  installFiscal(host);
  QMenu* file = host.menu(menutext::fileMenu());
  // After the whole-database backup's two commands.
  const qsizetype save = file->actions().indexOf(host.action(QStringLiteral("actsave")));
  // indexOf gives -1 for an action that is not in the menu, while the right side is at least 0, so
  // a missing save command fails here too.
  EXPECT_EQ(save, file->actions().indexOf(host.action(QStringLiteral("actloadcopy"))) + 1);
  EXPECT_EQ(file->actions().indexOf(host.action(QStringLiteral("actload"))), save + 1);
  ScriptedMessages m;
  // Cancel at the warning about other users ends the command, so this one message is all that
  // appears and no window opens.
  m.expect(QStringLiteral("هنگام بازیابی اطلاعات هیچ كاربری به جز خود شما"), MR_CANCEL);
  host.action(QStringLiteral("actload"))->trigger();
  EXPECT_EQ(m.shown().size(), 1);
  // The registry is reached through static calls and outlives the test, while the host and its
  // database do not, so its entries are dropped here.
  WindowRegistry::clear();
}

// GoogleTest skips a DISABLED_ test unless it is started with --gtest_also_run_disabled_tests, so
// an ordinary run passes over this one.
TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

// The folder tree opened on the data folder, where the books' SQLite file
// lives, reads none of its files: the connection's locks stay held, so
// another program's connection that closes leaves the WAL alone, and a save
// made afterwards is seen by the next connection.
TEST(ContainerWindowOnTheDataFolder, LeavesTheBooksLocksAndTheirLaterSaves) {
  TempDataFolder data;
  const QString path = data.path(QStringLiteral("daftar.db"));
  std::unique_ptr<Database> books = Database::open(ConnectionInfo::sqliteFile(path));
  plantKeptRow(*books);
  // Gives the folder tree exactly one row to show, which the test later waits for as the sign that
  // the folder has been read.
  ASSERT_TRUE(QDir(dataFolder()).mkdir(QStringLiteral("sub")));
  // A first look before any window exists. POSIX does not report a process's own locks to itself,
  // so another process has to ask who holds them. If this process were not named here, the later
  // check would prove nothing.
  OtherProgramSaw saw = otherProgramOnTheBooks(path, QStringLiteral("kept"));
  ASSERT_EQ(saw.lockHolder, ::getpid()) << "the connection's lock is not seen at all";
  {
    // POSIX drops all of a process's locks on a file as soon as it closes any descriptor of that
    // file. Merely opening and closing the database file while filling the tree would therefore
    // release the locks SQLite relies on. The block also closes the window before the second look.
    ContainerWindow w(*books, ContainerWindow::Mode::Restore);
    w.setFolder(dataFolder());
    w.show();
    ASSERT_TRUE(activate(&w));
    auto* model = qobject_cast<QFileSystemModel*>(w.dl->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex folder = model->index(dataFolder());
    w.dl->expand(folder);  // as the user opens it
    // Its folder listed, its files gathered with it.
    TRY_ASSERT_EQ(model->rowCount(folder), 1);
  }
  saw = otherProgramOnTheBooks(path, QStringLiteral("kept"));
  EXPECT_EQ(saw.lockHolder, ::getpid()) << "the folder tree dropped the connection's lock";
  EXPECT_EQ(saw.rows, 1);
  books->exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2});
  // The last connection to close deletes the WAL. Had the other program taken itself for the last,
  // this insert would have gone into a deleted file and it would still count 1 row.
  EXPECT_EQ(otherProgramOnTheBooks(path, QStringLiteral("kept")).rows, 2)
      << "the save went into a WAL no other connection reads";
}

}  // namespace

// TEST_P cases run only for the parameters given here; the two plain TEST cases above do not
// depend on it.
INSTANTIATE_ENGINES(ContainerWindowTest);
