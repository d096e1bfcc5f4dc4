// The file dialogs on the folder of a live SQLite books file: they list it
// and read nothing of it, so the locks of the program's connection stay
// held and a later save stays where every other connection finds it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>

#include "foundation/db/database.h"
#include "foundation/settings/program_folders.h"
#include "foundation/ui/file_dialogs.h"
#include "support/books_file_locks.h"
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
    books_->execRaw(QStringLiteral("CREATE TABLE kept (x INTEGER)"));
    books_->exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {1});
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

// A suggested name is one file's name, offered in the documents folder: the
// slashes of a date in it are no folders, and the working folder plays no
// part, wherever it is.
TEST(ChooseSaveFile, OffersANameInTheDocumentsFolderWhateverTheWorkingFolder) {
  QTemporaryDir elsewhere;
  struct WorkingFolder {
    const QString before = QDir::currentPath();
    ~WorkingFolder() { QDir::setCurrent(before); }
  } kept;
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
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

}  // namespace
