// The file dialogs on the folder of a live SQLite books file: they list it
// and read nothing of it, so the locks of the program's connection stay
// held and a later save stays where every other connection finds it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>
#include <QTreeView>
#include <functional>
#include <memory>
#include <ostream>

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/program_folders.h"
#include "foundation/text/bidi_text.h"
#include "foundation/ui/file_dialog_texts.h"
#include "foundation/ui/file_dialogs.h"
#include "support/books_file_locks.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/ui/widget_test_helper.h"

namespace {

TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

// Whether the model has listed `folder` with each file's kind: the marker
// file, which the dialog's filter shows, is listed with the others at once.
bool listedWithKinds(const QFileSystemModel& model, const QString& folder, const QString& marker) {
  const QModelIndex root = model.index(folder);
  for (int r = 0; r < model.rowCount(root); ++r) {
    const QModelIndex i = model.index(r, 0, root);
    if (model.fileName(i) == marker && !model.type(i).isEmpty()) return true;
  }
  return false;
}

struct DialogCase {
  const char* name;
  // Opens the dialog on the folder; gives what was chosen.
  std::function<QString(const QString& folder)> open;
  friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }
};

class FileDialogOnTheBooksFolder : public ::testing::TestWithParam<DialogCase> {
 protected:
  void SetUp() override {
    path_ = dir_.filePath(QStringLiteral("daftar.db"));
    books_ = Database::open(ConnectionInfo::sqliteFile(path_));
    plantKeptRow(*books_);
    QFile marker(dir_.filePath(kMarker));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  }

  const QString kMarker = QStringLiteral("note.txt");
  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<Database> books_;
};

TEST_P(FileDialogOnTheBooksFolder, LeavesTheBooksLocksAndTheirLaterSaves) {
  ASSERT_TRUE(QFile::exists(path_ + QStringLiteral("-wal")));
  ASSERT_TRUE(QFile::exists(path_ + QStringLiteral("-shm")));
  OtherProgramSaw saw = otherProgramOnTheBooks(path_, QStringLiteral("kept"));
  ASSERT_EQ(saw.lockHolder, ::getpid()) << "the connection's lock is not seen at all";
  ASSERT_EQ(saw.rows, 1);

  bool listed = false;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(dialog->directory(), QDir(dir_.path()));
    listed = waitUntil([&] { return listedWithKinds(*model, dir_.path(), kMarker); });
    pressKey(Qt::Key_Escape);
  });
  EXPECT_TRUE(GetParam().open(dir_.path()).isEmpty());
  EXPECT_TRUE(listed) << "the dialog did not list the folder";

  // Another program looks, reads and closes its connection: the program's
  // lock is still there for it to see, so it leaves the WAL alone.
  saw = otherProgramOnTheBooks(path_, QStringLiteral("kept"));
  EXPECT_EQ(saw.lockHolder, ::getpid()) << "the dialog dropped the connection's lock";
  EXPECT_EQ(saw.rows, 1);
  EXPECT_TRUE(QFile::exists(path_ + QStringLiteral("-wal")));

  // A save made afterwards is seen by the next connection.
  books_->exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2});
  EXPECT_EQ(books_->scalar(QStringLiteral("SELECT count(*) FROM kept")).toInt(), 2);
  EXPECT_EQ(otherProgramOnTheBooks(path_, QStringLiteral("kept")).rows, 2) << "the save went into a WAL no other connection reads";
}

const QString kFilter = QStringLiteral("متن (*.txt)");

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileDialogOnTheBooksFolder,
    ::testing::Values(DialogCase{"save",
                                 [](const QString& folder) {
                                   return chooseSaveFile(nullptr, QStringLiteral("ذخیره"), kFilter,
                                                         QDir(folder).filePath(QStringLiteral("export.txt")));
                                 }},
                      DialogCase{"open",
                                 [](const QString& folder) {
                                   return chooseOpenFile(nullptr, QStringLiteral("باز کردن"), kFilter, folder);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt's own settings file and the dialogs' own (`filedialogs.ini`), each made
// a link to a live books file (symbolic or hard, as the parent says): save
// and open dialogs opened and closed leave the books the same file with
// their rows, the links as they were, the connection's locks held and a
// later save where every connection reads it. Qt's file lies in the user's
// configuration folder: the child runs with a home of its own.
const char* const kLinkKindVar = "DAFTAR_CHILD_LINK_KIND";

TEST(QtSettingsOnTheBooks, DISABLED_DialogsOpenAndClose) {
  const QByteArray kind = qgetenv(kLinkKindVar);
  ASSERT_TRUE(kind == "symbolic" || kind == "hard");
  QTemporaryDir dir;
  const QString books = dir.filePath(QStringLiteral("daftar.db"));
  auto db = Database::open(ConnectionInfo::sqliteFile(books));
  plantKeptRow(*db);
  const ino_t inode = inodeAt(books);
  const QString qtSettings =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/QtProject.conf");
  ASSERT_TRUE(qtSettings.startsWith(QDir::homePath() + QLatin1Char('/'))) << qtSettings.toStdString();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(qtSettings).absolutePath()));
  const QStringList links = {qtSettings, dataPath(QStringLiteral("filedialogs.ini"))};
  for (const QString& link : links) {
    if (kind == "symbolic")
      ASSERT_TRUE(QFile::link(books, link));
    else
      ASSERT_EQ(::link(QFile::encodeName(books).constData(), QFile::encodeName(link).constData()), 0);
  }

  for (int i = 0; i < 2; ++i) {
    onNextModal([](QWidget* w) {
      ASSERT_NE(qobject_cast<QFileDialog*>(w), nullptr);
      pressKey(Qt::Key_Escape);
    });
    EXPECT_TRUE(chooseSaveFile(nullptr, QStringLiteral("ذخیره"), kFilter, dir.filePath(QStringLiteral("export.txt"))).isEmpty());
    onNextModal([](QWidget* w) {
      ASSERT_NE(qobject_cast<QFileDialog*>(w), nullptr);
      pressKey(Qt::Key_Escape);
    });
    EXPECT_TRUE(chooseOpenFile(nullptr, QStringLiteral("باز کردن"), kFilter, dir.path()).isEmpty());
  }

  EXPECT_EQ(inodeAt(books), inode) << "the books' file was replaced";
  for (const QString& link : links) {
    SCOPED_TRACE(link.toStdString());
    if (kind == "symbolic")
      EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link was replaced";
    else
      EXPECT_EQ(inodeAt(link), inode) << "the link was replaced";
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
            "daftar.db daftar.db-shm daftar.db-wal")
      << "a file was made beside the books";
  expectBooksHeldAndLaterSaveSeen(books, QStringLiteral("kept"), 1,
                                  [&] { db->exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2}); });
}

TEST(QtSettingsOnTheBooks, LeaveTheBooksTheirLocksAndTheirLaterSaves) {
  for (const char* kind : {"symbolic", "hard"}) {
    SCOPED_TRACE(kind);
    QTemporaryDir home;
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QString::fromLatin1(kLinkKindVar), QString::fromLatin1(kind));
    std::unique_ptr<QProcess> child =
        startChildTest(QStringLiteral("QtSettingsOnTheBooks.DISABLED_DialogsOpenAndClose"), QString(), env);
    ASSERT_TRUE(child->waitForStarted(-1));
    ASSERT_TRUE(child->waitForFinished(-1));
    const QString out = QString::fromUtf8(child->readAllStandardOutput());
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
  }
}

// What Qt kept of its dialogs in its own settings file the program keeps in
// its data folder: a view and a column's width chosen in one dialog come
// back in the next, and Qt's file is never made.
TEST(FileDialogState, IsKeptInTheProgramsOwnFile) {
  TempDataFolder data;
  QTemporaryDir dir;
  const QString qtSettings =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/QtProject.conf");
  const bool qtSettingsThere = QFile::exists(qtSettings);
  onNextModal([](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->setViewMode(QFileDialog::List);
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    view->header()->resizeSection(0, 333);
    pressKey(Qt::Key_Escape);
  });
  EXPECT_TRUE(chooseOpenFile(nullptr, QStringLiteral("باز کردن"), kFilter, dir.path()).isEmpty());
  EXPECT_TRUE(QFile::exists(data.path(QStringLiteral("filedialogs.ini"))));

  bool checked = false;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->viewMode(), QFileDialog::List);
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->header()->sectionSize(0), 333);
    // It starts where its caller says, whatever the last one showed.
    EXPECT_EQ(dialog->directory(), QDir(documentsFolder()));
    checked = true;
    pressKey(Qt::Key_Escape);
  });
  EXPECT_TRUE(chooseSaveFile(nullptr, QStringLiteral("ذخیره"), kFilter, QStringLiteral("export.txt")).isEmpty());
  EXPECT_TRUE(checked);
  EXPECT_EQ(QFile::exists(qtSettings), qtSettingsThere) << "Qt's own settings file was written";
}

// A suggested name is one file's name, offered in the documents folder: the
// slashes of a date in it are no folders, and the working folder plays no
// part, wherever it is.
TEST(ChooseSaveFile, OffersANameInTheDocumentsFolderWhateverTheWorkingFolder) {
  QTemporaryDir elsewhere;
  const TempWorkingFolder movedTo(elsewhere.path());
  ASSERT_TRUE(movedTo.isSet());
  const struct {
    QString suggested;
    QString offered;
  } cases[] = {
      {QStringLiteral("حسابداری دفتر-1405/09/26 - مدیر سیستم"), QStringLiteral("حسابداری دفتر-1405-09-26 - مدیر سیستم")},
      {QStringLiteral("a\\b.xlsx"), QStringLiteral("a-b.xlsx")},
      {QStringLiteral("لیست اشخاص"), QStringLiteral("لیست اشخاص")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suggested.toStdString());
    QString startedIn;
    QString offered;
    onNextModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      startedIn = dialog->directory().absolutePath();
      offered = dialog->selectedFiles().value(0);
      pressKey(Qt::Key_Escape);
    });
    EXPECT_TRUE(chooseSaveFile(nullptr, QStringLiteral("ذخیره"), kFilter, c.suggested).isEmpty());
    EXPECT_EQ(startedIn.toStdString(), QDir(documentsFolder()).absolutePath().toStdString());
    EXPECT_EQ(offered.toStdString(), QDir(documentsFolder()).filePath(c.offered).toStdString());
  }
}

// A file's size in Persian units, from bytes up, rounded as it is shown.
TEST(FileSizeText, InPersianUnitsWithSeparators) {
  const struct {
    qint64 bytes;
    const char* shown;
  } cases[] = {
      {0, "0 بایت"},
      {1000, "1,000 بایت"},
      {1023, "1,023 بایت"},
      {1024, "1 کیلوبایت"},
      {1536, "1.5 کیلوبایت"},
      {12 * 1024 + 300, "12 کیلوبایت"},
      {1023 * 1024, "1,023 کیلوبایت"},
      // 1023.96 KB rounds to 1024: it is shown as the next unit.
      {1024 * 1024 - 40, "1 مگابایت"},
      {qint64(5) * 1024 * 1024 * 1024 + qint64(300) * 1024 * 1024, "5.3 گیگابایت"},
      {qint64(2048) * 1024 * 1024 * 1024 * 1024, "2,048 ترابایت"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileSizeText(c.bytes).toStdString(), std::string(c.shown)) << c.bytes;
}

// The texts a dialog's detail view shows for the file `name`: its size and
// its modification time, "|"; "" while it is not listed yet.
std::string shownColumns(const QTreeView& view, const QString& name) {
  const QAbstractItemModel* model = view.model();
  const QModelIndex root = view.rootIndex();
  for (int r = 0; r < model->rowCount(root); ++r) {
    if (model->index(r, 0, root).data().toString() != name) continue;
    return (model->index(r, 1, root).data().toString() + QLatin1Char('|') + model->index(r, 3, root).data().toString())
        .toStdString();
  }
  return {};
}

// The detail view of both dialogs shows a file's size in Persian units and
// its modification time as a Solar Hijri date and time, each whole in its
// column; a folder has no size.
TEST(FileDialogDetailView, ShowsSizesAndTimesAsTheProgramWritesThem) {
  QTemporaryDir dir;
  const struct {
    QString name;
    qint64 bytes;
    QDateTime modified;
    std::string shown;
  } files[] = {
      {QStringLiteral("empty.txt"), 0, QDateTime(QDate(2026, 12, 17), QTime(9, 50, 25)), "0 بایت|1405/09/26-09:50:25"},
      {QStringLiteral("twelve.txt"), 12 * 1024, QDateTime(QDate(2026, 3, 20), QTime(23, 5, 0)),
       "12 کیلوبایت|1404/12/29-23:05:00"},
  };
  for (const auto& f : files) {
    QFile file(dir.filePath(f.name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(f.bytes, 'x')), f.bytes);
    // Written out first: a write at the close would set the time anew.
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(f.modified, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
  const QDateTime folderTime = QFileInfo(dir.filePath(QStringLiteral("folder"))).lastModified();

  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "save" : "open");
    onNextModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->setViewMode(QFileDialog::List);
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      ASSERT_NE(view, nullptr);
      for (const auto& f : files) {
        SCOPED_TRACE(f.name.toStdString());
        TRY_EXPECT_EQ(shownColumns(*view, f.name), f.shown);
      }
      const QString folderMoment = fileMomentText(folderTime);
      EXPECT_TRUE(folderMoment.startsWith(QStringLiteral("14"))) << folderMoment.toStdString();
      TRY_EXPECT_EQ(shownColumns(*view, QStringLiteral("folder")), "|" + folderMoment.toStdString());
      // Each column is as wide as the widest text it shows, and the view
      // shows them all without a scroll.
      for (int c = 1; c < 4; ++c)
        EXPECT_LE(static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(c), view->columnWidth(c))
            << "column " << c << " cuts its texts off";
      EXPECT_LE(view->header()->length(), view->viewport()->width()) << "the last columns lie past the view's edge";
      pressKey(Qt::Key_Escape);
    });
    const QString filter = QStringLiteral("متن (*.txt)");
    EXPECT_TRUE((save ? chooseSaveFile(nullptr, QStringLiteral("ذخیره"), filter, dir.path() + QLatin1Char('/'))
                      : chooseOpenFile(nullptr, QStringLiteral("باز کردن"), filter, dir.path()))
                    .isEmpty());
  }
}

// The folder in the "Look in" box, and in the list it drops down, reads left
// to right as a path does: drawn in this right-to-left program it looks as
// in a left-to-right one, its leading slash in front.
TEST(FileDialogLookIn, ShowsThePathLeftToRight) {
  QTemporaryDir dir;
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("Documents"));
  ASSERT_TRUE(QDir().mkpath(folder));
  struct Direction {
    ~Direction() { QApplication::setLayoutDirection(Qt::RightToLeft); }
  } restored;
  onNextModal([&](QWidget* w) {
    auto* lookIn = w->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    ASSERT_NE(lookIn, nullptr);
    TRY_ASSERT_EQ(lookIn->currentText(), QDir::toNativeSeparators(folder));
    ASSERT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    const auto drawn = [](QWidget* widget, Qt::LayoutDirection program) {
      QApplication::setLayoutDirection(program);
      const QImage image = widget->grab().toImage();
      QApplication::setLayoutDirection(Qt::RightToLeft);
      return image;
    };
    EXPECT_TRUE(drawn(lookIn, Qt::RightToLeft) == drawn(lookIn, Qt::LeftToRight)) << "the path is drawn turned round";
    lookIn->showPopup();
    QWidget* list = lookIn->view()->viewport();
    TRY_ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(drawn(list, Qt::RightToLeft) == drawn(list, Qt::LeftToRight)) << "the paths of the list are drawn turned round";
    lookIn->hidePopup();
    pressKey(Qt::Key_Escape);
  });
  EXPECT_TRUE(chooseOpenFile(nullptr, QStringLiteral("باز کردن"), QStringLiteral("متن (*.txt)"), folder).isEmpty());
}

// A pattern typed for a name in a save dialog is no file's name: the dialog
// says so in Persian and stays open; the name typed next is saved.
TEST(FileDialogSave, RefusesAWildcardForAName) {
  QTemporaryDir dir;
  ScriptedMessages messages;
  QStringList stillOpen;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    for (const QString& typed : {QStringLiteral("*"), QStringLiteral("*.xlsx"), QStringLiteral("a?.xlsx")}) {
      pressKey(Qt::Key_A, Qt::ControlModifier);
      typeAndEnter(typed);
      if (dialog->isVisible()) stillOpen << typed;
    }
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeAndEnter(QStringLiteral("kept.xlsx"));
  });
  const QString chosen =
      chooseSaveFile(nullptr, QStringLiteral("ذخیره"), QStringLiteral("اکسل (*.xlsx)"), dir.path() + QLatin1Char('/'));
  EXPECT_EQ(chosen, QDir(dir.path()).filePath(QStringLiteral("kept.xlsx")));
  EXPECT_EQ(stillOpen, QStringList({QStringLiteral("*"), QStringLiteral("*.xlsx"), QStringLiteral("a?.xlsx")}));
  const ScriptedMessages::ShownBox refusal{QLatin1Char('w'), QStringLiteral("ذخیره"), filetext::wildcardInName(), 10};
  EXPECT_EQ(messages.boxes(), std::vector<ScriptedMessages::ShownBox>(3, refusal));
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("*"))));
}

// The name a dialog's list shows at `name`, once listed: where to click.
QModelIndex listedAt(QAbstractItemView& view, const QString& name) {
  const QAbstractItemModel* model = view.model();
  const QModelIndex root = view.rootIndex();
  for (int r = 0; r < model->rowCount(root); ++r)
    if (model->index(r, 0, root).data().toString() == name) return model->index(r, 0, root);
  return QModelIndex();
}

// One of the books' files, typed or double-clicked, is no file to open or
// save: the dialog names it in Persian and stays open, whatever name reaches
// it (another spelling of its folder, a link to it, the name the chosen
// filter's extension makes of what was typed); a file that is not one, or a
// name that is not there yet, is taken.
TEST(FileDialogOnTheBooksFiles, RefusesThemNamingThemAndStaysOpen) {
  QTemporaryDir dir;
  const QString books = dir.filePath(QStringLiteral("daftar.db"));
  std::unique_ptr<Database> db = Database::open(ConnectionInfo::sqliteFile(books));
  db->execRaw(QStringLiteral("CREATE TABLE kept (x INTEGER)"));
  ASSERT_TRUE(QFile::link(books, dir.filePath(QStringLiteral("picture.png"))));
  // A link to the journal SQLite would write beside the books, not there yet.
  ASSERT_TRUE(QFile::link(books + QStringLiteral("-journal"), dir.filePath(QStringLiteral("journal.db"))));
  ASSERT_TRUE(writeTestFile(dir.filePath(QStringLiteral("note.txt")), "note"));
  const QString otherSpelling =
      QStringLiteral("../") + QFileInfo(dir.path()).fileName() + QStringLiteral("/daftar.db-shm");
  ScriptedMessages messages;
  QStringList stillOpen;
  const auto typed = [&](QFileDialog* dialog, const QString& name) {
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeAndEnter(name);
    if (dialog->isVisible()) stillOpen << name;
  };

  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    for (const QString& name : {QStringLiteral("daftar.db"), otherSpelling, QStringLiteral("picture.png")})
      typed(dialog, name);
    // The list or the detail view, whichever the dialog shows.
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!list || !list->isVisible()) list = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    TRY_ASSERT_TRUE(listedAt(*list, QStringLiteral("daftar.db-wal")).isValid());
    list->scrollTo(listedAt(*list, QStringLiteral("daftar.db-wal")));
    // Laid out in its own time after it is listed.
    TRY_ASSERT_TRUE(
        list->viewport()->rect().contains(list->visualRect(listedAt(*list, QStringLiteral("daftar.db-wal")))));
    const QPoint at = list->visualRect(listedAt(*list, QStringLiteral("daftar.db-wal"))).center();
    // A double click: the first click chooses the file, the second opens it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (dialog->isVisible()) stillOpen << QStringLiteral("daftar.db-wal");
    typed(dialog, QStringLiteral("note.txt"));
  });
  EXPECT_EQ(chooseOpenFile(nullptr, QStringLiteral("باز کردن"), QStringLiteral("همه (*)"), dir.path()).toStdString(),
            dir.filePath(QStringLiteral("note.txt")).toStdString());
  EXPECT_EQ(stillOpen.join(u'|').toStdString(),
            QStringList({QStringLiteral("daftar.db"), otherSpelling, QStringLiteral("picture.png"),
                         QStringLiteral("daftar.db-wal")})
                .join(u'|')
                .toStdString());

  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // A caller adds the filter's extension to "daftar" and would write the
    // books; a journal written beside them would be played back into them.
    for (const QString& name : {QStringLiteral("daftar"), QStringLiteral("daftar.db-wal"),
                                QStringLiteral("daftar.db-journal"), QStringLiteral("journal.db")})
      typed(dialog, name);
    typed(dialog, QStringLiteral("new"));
  });
  EXPECT_EQ(chooseSaveFile(nullptr, QStringLiteral("ذخیره"), QStringLiteral("پایگاه (*.db)"), dir.path() + QLatin1Char('/'))
                .toStdString(),
            dir.filePath(QStringLiteral("new")).toStdString());
  EXPECT_EQ(stillOpen.mid(4).join(u'|').toStdString(), "daftar|daftar.db-wal|daftar.db-journal|journal.db");

  // Each refusal names the file as it was chosen (with the extension that
  // would have been added) and, for another name of it, the books' file it
  // is.
  const QStringList refused = {books,
                               books + QStringLiteral("-shm"),
                               dir.filePath(QStringLiteral("picture.png")),
                               books + QStringLiteral("-wal"),
                               books,
                               books + QStringLiteral("-wal"),
                               books + QStringLiteral("-journal"),
                               dir.filePath(QStringLiteral("journal.db"))};
  ASSERT_EQ(messages.shown().size(), refused.size()) << messages.shown().join(u'\n').toStdString();
  for (qsizetype i = 0; i < refused.size(); ++i) {
    SCOPED_TRACE(refused[i].toStdString());
    const QString& shown = messages.shown()[i];
    EXPECT_TRUE(shown.startsWith(dbtext::booksFileRefused())) << shown.toStdString();
    EXPECT_TRUE(shown.contains(ltrIsolate(refused[i]))) << shown.toStdString();
    EXPECT_EQ(shown.contains(dbtext::sameFileAs(ltrIsolate(books))), i == 2) << shown.toStdString();
    EXPECT_EQ(shown.contains(dbtext::sameFileAs(ltrIsolate(books + QStringLiteral("-journal")))), i == 7)
        << shown.toStdString();
  }
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM kept")).toInt(), 0);
  EXPECT_FALSE(QFile::exists(books + QStringLiteral("-journal")));
}

// What is no plain file is no file to open: its caller's reader would wait
// for ever on a FIFO and read a device without end. Typed by its name or by
// a link to it, it is refused at once in Persian naming it, and the dialog
// stays open; a plain file typed next is taken.
TEST(FileDialogOpen, RefusesAFifoAndADeviceAtOnce) {
  QTemporaryDir dir;
  ASSERT_TRUE(makeTestFifo(dir.filePath(QStringLiteral("pipe.txt"))));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("pipe.txt")), dir.filePath(QStringLiteral("to-pipe.png"))));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.txt"))));
  ASSERT_TRUE(writeTestFile(dir.filePath(QStringLiteral("note.txt")), "note"));
  const QStringList refused = {QStringLiteral("pipe.txt"), QStringLiteral("to-pipe.png"), QStringLiteral("zero.txt")};
  ScriptedMessages messages;
  QStringList stillOpen;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    for (const QString& typed : refused) {
      pressKey(Qt::Key_A, Qt::ControlModifier);
      typeAndEnter(typed);
      if (dialog->isVisible()) stillOpen << typed;
    }
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeAndEnter(QStringLiteral("note.txt"));
  });
  EXPECT_EQ(chooseOpenFile(nullptr, QStringLiteral("باز کردن"), QStringLiteral("همه (*)"), dir.path()).toStdString(),
            dir.filePath(QStringLiteral("note.txt")).toStdString());
  EXPECT_EQ(stillOpen.join(u'|').toStdString(), refused.join(u'|').toStdString());
  ASSERT_EQ(messages.shown().size(), refused.size()) << messages.shown().join(u'\n').toStdString();
  for (qsizetype i = 0; i < refused.size(); ++i)
    EXPECT_EQ(messages.shown()[i].toStdString(),
              (pickedtext::notPlainFile() + QStringLiteral("\r\n") + ltrIsolate(dir.filePath(refused[i]))).toStdString());
}

}  // namespace

namespace {

// Nor is a FIFO a file to save: the export written to it would wait for a
// reader for ever. Typed by its name, by a link to it or without the
// extension the filter adds, it is refused at once in Persian naming it, and
// the dialog stays open; a new name typed next is taken.
TEST(FileDialogSave, RefusesAFifoAtOnce) {
  QTemporaryDir dir;
  ASSERT_TRUE(makeTestFifo(dir.filePath(QStringLiteral("pipe.pdf"))));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("pipe.pdf")), dir.filePath(QStringLiteral("to-pipe.pdf"))));
  const QStringList typedNames = {QStringLiteral("pipe.pdf"), QStringLiteral("to-pipe.pdf"), QStringLiteral("pipe")};
  const QStringList refused = {QStringLiteral("pipe.pdf"), QStringLiteral("to-pipe.pdf"), QStringLiteral("pipe.pdf")};
  ScriptedMessages messages;
  QStringList stillOpen;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    for (const QString& typed : typedNames) {
      pressKey(Qt::Key_A, Qt::ControlModifier);
      typeAndEnter(typed);
      if (dialog->isVisible()) stillOpen << typed;
    }
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeAndEnter(QStringLiteral("new.pdf"));
  });
  EXPECT_EQ(chooseSaveFile(nullptr, QStringLiteral("ذخیره"), QStringLiteral("PDF (*.pdf)"), dir.path() + QLatin1Char('/'))
                .toStdString(),
            dir.filePath(QStringLiteral("new.pdf")).toStdString());
  EXPECT_EQ(stillOpen.join(u'|').toStdString(), typedNames.join(u'|').toStdString());
  ASSERT_EQ(messages.shown().size(), refused.size()) << messages.shown().join(u'\n').toStdString();
  for (qsizetype i = 0; i < refused.size(); ++i)
    EXPECT_EQ(messages.shown()[i].toStdString(),
              (pickedtext::notPlainFileToWrite() + QStringLiteral("\r\n") + ltrIsolate(dir.filePath(refused[i])))
                  .toStdString());
}

}  // namespace
