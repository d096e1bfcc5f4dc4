// The books' files are the SQLite files the program's connections hold, each
// with its "-wal", "-shm" and "-journal", judged as the same file by device
// and inode whatever name reaches them; a name that is not there is none.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "foundation/db/books_files.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"
#include "support/temp_data_folder.h"

namespace {

TEST(BooksFiles, AreTheConnectionsFilesByDeviceAndInodeNeverByName) {
  QTemporaryDir dir;
  const QString books = dir.filePath(QStringLiteral("daftar.db"));
  auto db = Database::open(ConnectionInfo::sqliteFile(books));
  db->execRaw(QStringLiteral("CREATE TABLE kept (x INTEGER)"));
  ASSERT_TRUE(QFile::link(books + QStringLiteral("-shm"), dir.filePath(QStringLiteral("index.png"))));
  const QByteArray twin = QFile::encodeName(dir.filePath(QStringLiteral("twin")));
  ASSERT_EQ(::link(QFile::encodeName(books).constData(), twin.constData()), 0);
  ASSERT_TRUE(writeTestFile(dir.filePath(QStringLiteral("note.txt")), "note"));
  const QString folderName = QFileInfo(dir.path()).fileName();
  const struct {
    QString path;
    QString booksFile;  // "" for none
  } cases[] = {
      {books, books},
      {books + QStringLiteral("-wal"), books + QStringLiteral("-wal")},
      {books + QStringLiteral("-shm"), books + QStringLiteral("-shm")},
      {dir.path() + QStringLiteral("/../") + folderName + QStringLiteral("/./daftar.db"), books},
      {dir.filePath(QStringLiteral("index.png")), books + QStringLiteral("-shm")},  // a link
      {dir.filePath(QStringLiteral("twin")), books},  // another name of the file itself
      {dir.filePath(QStringLiteral("DAFTAR.DB")), QString()},  // another file's name, and none is there
      {books + QStringLiteral("-journal"), QString()},  // none in WAL mode
      {dir.filePath(QStringLiteral("note.txt")), QString()},
      {dir.path(), QString()},
      {QString(), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(booksFileAt(c.path).toStdString(), c.booksFile.toStdString());
    EXPECT_EQ(booksFileRefusal(c.path).isEmpty(), c.booksFile.isEmpty());
  }

  // The refusal names the path as chosen and, for another name, the file.
  const QString link = dir.filePath(QStringLiteral("index.png"));
  EXPECT_EQ(booksFileRefusal(link).toStdString(),
            (dbtext::booksFileRefused() + QStringLiteral("\r\n") + ltrIsolate(link) + QStringLiteral("\r\n") +
             dbtext::sameFileAs(ltrIsolate(books + QStringLiteral("-shm"))))
                .toStdString());
  try {
    refuseFile(books, FileUse::Read);
    ADD_FAILURE() << "the books' file was not refused";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text().toStdString(),
              (dbtext::booksFileRefused() + QStringLiteral("\r\n") + ltrIsolate(books)).toStdString());
  }
  EXPECT_NO_THROW(refuseFile(dir.filePath(QStringLiteral("note.txt")), FileUse::Read));

  // Two connections hold the file; it is one of the books' while either is open.
  auto second = Database::open(ConnectionInfo::sqliteFile(books));
  db.reset();
  EXPECT_EQ(booksFileAt(books).toStdString(), books.toStdString());
  second.reset();
  EXPECT_TRUE(booksFileAt(books).isEmpty()) << "a file no connection holds is no books' file";
}

}  // namespace
