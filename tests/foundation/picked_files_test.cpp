// A file the program reads from a user's pick or a stored setting is judged
// before anything opens it: one of the books' files, what is no plain file
// (a FIFO, a device, a folder, a link to one of them) and a file larger than
// its reader can use are refused in Persian naming it; a plain file, and a
// name that is not there (its reader's open says so), pass. The whole-file
// reader never waits on a FIFO and never reads past its bound.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "foundation/db/books_files.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/judged_files.h"
#include "foundation/picked_files.h"
#include "foundation/settings/ini_file.h"
#include "foundation/text/bidi_text.h"
#include "support/books_file_locks.h"
#include "support/temp_data_folder.h"

namespace {

TEST(PickedFiles, AreJudgedByWhatTheyAreBeforeAnythingOpensThem) {
  QTemporaryDir dir;
  const QString books = dir.filePath(QStringLiteral("daftar.db"));
  auto db = Database::open(ConnectionInfo::sqliteFile(books));
  db->execRaw(QStringLiteral("CREATE TABLE kept (x INTEGER)"));
  const QString plain = dir.filePath(QStringLiteral("note.txt"));
  ASSERT_TRUE(writeTestFile(plain, QByteArray(100, 'x')));
  const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
  ASSERT_TRUE(makeTestFifo(fifo));
  ASSERT_TRUE(QFile::link(fifo, dir.filePath(QStringLiteral("to-pipe.png"))));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.dlq"))));
  ASSERT_TRUE(QFile::link(books, dir.filePath(QStringLiteral("books.acd"))));

  enum Verdict { Passes, Books, NotPlain, TooLarge };
  const struct {
    QString path;
    qint64 largest;
    Verdict verdict;
  } cases[] = {
      {plain, 0, Passes},
      {plain, 100, Passes},  // as large as its reader can use
      {plain, 99, TooLarge},
      {dir.filePath(QStringLiteral("missing.txt")), 10, Passes},  // its reader's open tells
      {QString(), 0, Passes},
      {fifo, 0, NotPlain},
      {dir.filePath(QStringLiteral("to-pipe.png")), 0, NotPlain},
      {QStringLiteral("/dev/zero"), 0, NotPlain},
      {dir.filePath(QStringLiteral("zero.dlq")), 1 << 20, NotPlain},
      {dir.path(), 0, NotPlain},
      {books, 0, Books},
      {dir.filePath(QStringLiteral("books.acd")), 1, Books},  // the books first, whatever their size
      {books + QStringLiteral("-wal"), 0, Books},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const QString refusal = fileRefusal(c.path, FileUse::Read, c.largest);
    switch (c.verdict) {
      case Passes:
        EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        EXPECT_NO_THROW(refuseFile(c.path, FileUse::Read, c.largest));
        continue;
      case Books:
        EXPECT_EQ(refusal.toStdString(), booksFileRefusal(c.path).toStdString());
        break;
      case NotPlain:
        EXPECT_EQ(refusal.toStdString(),
                  (pickedtext::notPlainFile() + QStringLiteral("\r\n") + ltrIsolate(c.path)).toStdString());
        break;
      case TooLarge:
        EXPECT_EQ(refusal.toStdString(), (pickedtext::tooLarge(pickedtext::kilobytes(1)) + QStringLiteral("\r\n") +
                                          ltrIsolate(c.path))
                                             .toStdString());
        break;
    }
    try {
      refuseFile(c.path, FileUse::Read, c.largest);
      ADD_FAILURE() << "not refused";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text().toStdString(), refusal.toStdString());
    }
  }
}

TEST(PickedFiles, TheWholeFileIsReadWithinItsBoundAndNothingElseIsWaitedOn) {
  QTemporaryDir dir;
  const QString plain = dir.filePath(QStringLiteral("text.txt"));
  const QByteArray bytes = QByteArray("سلام\r\n") + QByteArray(3000, 'a');
  ASSERT_TRUE(writeTestFile(plain, bytes));
  EXPECT_EQ(readPickedFile(plain, bytes.size()), bytes);
  EXPECT_EQ(readPickedFile(plain, 0), bytes);
  const QString empty = dir.filePath(QStringLiteral("empty"));
  ASSERT_TRUE(writeTestFile(empty, QByteArray()));
  EXPECT_EQ(readPickedFile(empty, 10), QByteArray());

  const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
  ASSERT_TRUE(makeTestFifo(fifo));
  const struct {
    QString path;
    qint64 largest;
    QString lead;
  } refused[] = {
      {plain, bytes.size() - 1, pickedtext::tooLarge(pickedtext::kilobytes(3))},
      {fifo, 1 << 20, pickedtext::notPlainFile()},
      {QStringLiteral("/dev/zero"), 1 << 20, pickedtext::notPlainFile()},
      {dir.filePath(QStringLiteral("missing.txt")), 10, fileErrorText(dir.filePath(QStringLiteral("missing.txt")),
                                                                       QString::fromLocal8Bit(strerror(ENOENT)))},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.path.toStdString());
    QElapsedTimer clock;
    clock.start();
    try {
      readPickedFile(r.path, r.largest);
      ADD_FAILURE() << "read";
    } catch (const AppError& e) {
      EXPECT_TRUE(e.text().startsWith(r.lead)) << e.text().toStdString();
      EXPECT_TRUE(e.text().contains(ltrIsolate(r.path))) << e.text().toStdString();
    }
    EXPECT_LT(clock.elapsed(), 5000) << "waited on the file";
  }
}

TEST(PickedFiles, BoundsAreNamedInMegabytesOrKilobytes) {
  const struct {
    qint64 bytes;
    QString text;
  } cases[] = {
      {qint64(1) << 20, pickedtext::megabytes(1)},
      {qint64(32) << 20, pickedtext::megabytes(32)},
      {qint64(64) << 10, pickedtext::kilobytes(64)},
      {100, pickedtext::kilobytes(1)},
      {(qint64(1) << 20) + 1, pickedtext::kilobytes(1025)},
  };
  for (const auto& c : cases) EXPECT_EQ(pickedSizeText(c.bytes).toStdString(), c.text.toStdString()) << c.bytes;
}

// A file to read is judged by what its name led to when it was opened, and
// read from there: another program that puts the live books or a FIFO under
// the name after the judgement (the hook stands for it) is never read, and
// the books keep their locks. Every reader of the program's own files reads
// so: the whole-file reader, a settings file (JudgedFile) and a picture.
TEST(PickedFiles, AreReadAsJudgedWhateverComesUnderTheirNameAfterwards) {
  QTemporaryDir dir;
  const QString books = dir.filePath(QStringLiteral("daftar.db"));
  auto db = Database::open(ConnectionInfo::sqliteFile(books));
  plantKeptRow(*db);
  const QString judged = dir.filePath(QStringLiteral("judged.ini"));
  ASSERT_TRUE(writeTestFile(judged, "[gen]\r\nkey=judged\r\n"));
  const QString fifo = dir.filePath(QStringLiteral("pipe"));
  ASSERT_TRUE(makeTestFifo(fifo));
  const QString chosen = dir.filePath(QStringLiteral("chosen.ini"));

  const std::function<QByteArray()> readers[] = {
      [&] { return readPickedFile(chosen, 0); },
      [&] { return IniFile(chosen).readString(QStringLiteral("gen"), QStringLiteral("key")).toUtf8(); },
      [&] {
        JudgedFile f(chosen);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return QByteArray();
        EXPECT_EQ(f.fileName(), chosen);
        return f.readAll();
      },
  };
  const QByteArray expected[] = {"[gen]\r\nkey=judged\r\n", "judged", "[gen]\nkey=judged\n"};
  for (const QString& swapped : {books, fifo}) {
    for (size_t i = 0; i < std::size(readers); ++i) {
      SCOPED_TRACE(swapped.toStdString() + " reader " + std::to_string(i));
      pointLink(chosen, judged);
      const SwapAfterJudgement swap(chosen, swapped);
      QElapsedTimer clock;
      clock.start();
      QByteArray read;
      EXPECT_NO_THROW(read = readers[i]());
      EXPECT_EQ(swap.swaps(), 1);
      EXPECT_EQ(read, expected[i]);
      EXPECT_LT(clock.elapsed(), 5000) << "waited on the file";
    }
  }
  // A picture, and the refusal of the books themselves, named as chosen.
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("red.png"))));
  EXPECT_EQ(readJudgedPicture(dir.filePath(QStringLiteral("red.png"))).pixelColor(1, 1), QColor(Qt::red));
  QFile::remove(chosen);
  ASSERT_TRUE(QFile::link(books, chosen));
  QString refusal;
  EXPECT_TRUE(readJudgedPicture(chosen, 0, &refusal).isNull());
  EXPECT_EQ(refusal.toStdString(), booksFileRefusal(chosen).toStdString());
  expectBooksHeldAndLaterSaveSeen(books, QStringLiteral("kept"), 1,
                                  [&] { db->exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2}); });
}

}  // namespace
