/*
 * Runs the test program again as a child that looks at a live SQLite file from outside, and
 * compares what it saw with what this process should hold. The child takes the path and the table
 * from its environment, probes the locks, counts the rows through its own connection and prints
 * the results, which the parent parses back. The check does this twice, before and after a save.
 * The remaining helpers swap links under a reader and tell files apart by inode.
 */
#include "support/books_file_locks.h"

#include "foundation/db/database.h"
#include "foundation/picked_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cstdio>
#include <memory>

#include "support/child_test.h"

namespace {

// The bytes of an SQLite database file an open connection holds a shared
// lock on (SQLite's SHARED_FIRST and SHARED_SIZE).
constexpr off_t kSharedFirst = 0x40000000 + 2;
constexpr off_t kSharedSize = 510;

const char* const kTableVar = "DAFTAR_CHILD_TABLE";

// The process holding a lock on `length` bytes of the file from `first` (0:
// to its end) that a write lock would meet; 0 for none, -1 when the file
// cannot be looked at.
long lockHolderOf(const QByteArray& path, off_t first, off_t length) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  long holder = -1;
  struct flock probe = {};
  // A write lock conflicts with shared and exclusive locks alike, so asking for one finds either.
  // F_GETLK only asks and places nothing, which is why a read-only descriptor is enough.
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = first;
  probe.l_len = length;
  if (::fcntl(fd, F_GETLK, &probe) == 0) holder = probe.l_type == F_UNLCK ? 0 : long(probe.l_pid);
  ::close(fd);
  return holder;
}

}  // namespace

OtherProgramSaw otherProgramOnTheBooks(const QString& path, const QString& table) {
  OtherProgramSaw saw;
  QProcessEnvironment env;
  env.insert(QString::fromLatin1(kTableVar), table);
  std::unique_ptr<QProcess> child =
      startChildTest(QStringLiteral("OtherProgramOnTheBooks.DISABLED_LooksReadsAndCloses"), path, env);
  EXPECT_TRUE(child->waitForStarted(-1));
  EXPECT_TRUE(child->waitForFinished(-1));
  const QString out = QString::fromUtf8(child->readAllStandardOutput());
  // The line break in front keeps this pattern from matching inside "shmholder=". The child prints
  // a line break first, so its results stand apart from the test framework's output.
  const QRegularExpressionMatch holder = QRegularExpression(QStringLiteral("\nholder=(-?\\d+)\n")).match(out);
  const QRegularExpressionMatch rows = QRegularExpression(QStringLiteral("\nrows=(-?\\d+)\n")).match(out);
  const QRegularExpressionMatch shmHolder = QRegularExpression(QStringLiteral("\nshmholder=(-?\\d+)\n")).match(out);
  EXPECT_TRUE(holder.hasMatch() && rows.hasMatch() && shmHolder.hasMatch()) << out.toStdString();
  if (holder.hasMatch()) saw.lockHolder = holder.captured(1).toLongLong();
  if (shmHolder.hasMatch()) saw.shmLockHolder = shmHolder.captured(1).toLongLong();
  if (rows.hasMatch()) saw.rows = rows.captured(1).toInt();
  return saw;
}

void otherProgramLooksReadsAndCloses() {
  const QByteArray path = qgetenv(kChildDatabaseVar);
  const QByteArray table = qgetenv(kTableVar);
  ASSERT_FALSE(path.isEmpty());
  ASSERT_FALSE(table.isEmpty());
  // A process sees only the locks of the others: the test program's.
  const long holder = lockHolderOf(path, kSharedFirst, kSharedSize);
  // Any lock on the index: every connection holds one while it is open.
  const long shmHolder = lockHolderOf(path + "-shm", 0, 0);
  // Opened only after the probes: closing any descriptor of a file drops all the POSIX locks the
  // process has on it, so a later probe would take this connection's own locks away.
  sqlite3* books = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.constData(), &books, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(books, 15000);
  sqlite3_stmt* st = nullptr;
  int rows = -1;
  const QByteArray sql = "SELECT count(*) FROM \"" + table + "\"";
  if (sqlite3_prepare_v2(books, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    rows = sqlite3_column_int(st, 0);
  // Must come before the close, which fails with SQLITE_BUSY while a statement is open.
  sqlite3_finalize(st);
  EXPECT_EQ(sqlite3_close(books), SQLITE_OK);
  printf("\nholder=%ld\nshmholder=%ld\nrows=%d\n", holder, shmHolder, rows);
  fflush(stdout);
}

void expectBooksHeldAndLaterSaveSeen(const QString& path, const QString& table, int rows,
                                     const std::function<void()>& save) {
  const OtherProgramSaw saw = otherProgramOnTheBooks(path, table);
  EXPECT_EQ(saw.lockHolder, ::getpid()) << "the connection's lock was dropped";
  EXPECT_EQ(saw.shmLockHolder, ::getpid()) << "the connection's lock on its index was dropped";
  EXPECT_EQ(saw.rows, rows);
  EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal"))) << "the WAL was deleted";
  save();
  // With `rows` 1, the second child must count 2.
  EXPECT_EQ(otherProgramOnTheBooks(path, table).rows, rows + 1) << "the save went into a WAL no other connection reads";
}

void plantKeptRow(Database& books) {
  books.execRaw(QStringLiteral("CREATE TABLE kept (x INTEGER)"));
  books.exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {1});
}

void pointLink(const QString& link, const QString& target) {
  const QString beside = link + QStringLiteral(".new");
  // A link left by an earlier run would make QFile::link fail.
  QFile::remove(beside);
  ASSERT_TRUE(QFile::link(target, beside));
  ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(link).constData()), 0);
}

SwapAfterJudgement::SwapAfterJudgement(const QString& chosen, const QString& swapped) {
  setJudgedReadHook([this, chosen, swapped](const QString& path) {
    // The first read of `chosen` finds 0 and swaps; later ones find more and return. Other paths
    // are not counted.
    if (path != chosen || swaps_++ > 0) return;
    pointLink(chosen, swapped);
  });
}

// The hook holds `this`, so it must not outlive the object.
SwapAfterJudgement::~SwapAfterJudgement() { setJudgedReadHook(nullptr); }

ino_t inodeAt(const QString& path) {
  struct stat st {};
  // stat follows links, so for a link this is its target's inode.
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
