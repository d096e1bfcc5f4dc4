// Several computers started at once on books that are not there yet (a new
// server database, a missing file): one makes the books, every start opens
// them, and no start removes what another made or ends another's session.
// The starts are this test program run again, one process each, let go at
// one moment (StartLine).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <cstdio>

#include "books/main_database.h"
#include "shell/main_connection.h"
#include "support/child_test.h"
#include "support/test_db.h"

namespace {

// The folder where the parent says "check" once every start has told how it
// went.
const char* kCheckFolderVar = "DAFTAR_STARTS_CHECK";

// One start: it waits at the start line, starts as the program does, says
// how it went, and keeps its session until the parent has heard every start;
// then it says whether its session still works and its books are whole.
TEST(StartsAtOnce, DISABLED_StartsAndKeepsItsSession) {
  waitAtStartLine();
  MainConnectResult started = connectMainDatabase(QString::fromLocal8Bit(qgetenv(kChildDatabaseVar)), false);
  if (!started.db) {
    std::printf("failed: %s\n", started.error.toUtf8().constData());
    std::fflush(stdout);
    return;
  }
  std::printf("started %s\n", started.created ? "made" : "opened");
  std::fflush(stdout);
  const QString check = QDir(QString::fromLocal8Bit(qgetenv(kCheckFolderVar))).filePath(QStringLiteral("check"));
  while (!QFile::exists(check) && parentRuns()) QThread::msleep(2);
  Database& db = *started.db;
  const bool alive = !db.connectionLost() && db.scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt() == 1;
  std::printf("%s\n", alive ? "alive" : "lost");
  std::fflush(stdout);
}

struct StartsOutcome {
  QStringList lines;  // what each start said, its lines joined by "|"
  int made = 0;
  int opened = 0;
  int alive = 0;
};

StartsOutcome startAtOnce(const QString& target, int count) {
  StartsOutcome outcome;
  StartLine line;
  QTemporaryDir checkFolder;
  QProcessEnvironment env;
  env.insert(QString::fromLatin1(kCheckFolderVar), checkFolder.path());
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < count; ++i)
    starts.push_back(startChildTest(QStringLiteral("StartsAtOnce.DISABLED_StartsAndKeepsItsSession"), target,
                                    line.environment(env)));
  EXPECT_TRUE(line.go(starts));
  // Every start tells how it went (or ends) before any is asked to check.
  std::vector<QByteArray> said(starts.size());
  for (size_t i = 0; i < starts.size(); ++i) {
    while (!said[i].contains("started") && !said[i].contains("failed")) {
      if (!starts[i]->waitForReadyRead(-1)) break;
      said[i] += starts[i]->readAll();
    }
  }
  QFile check(QDir(checkFolder.path()).filePath(QStringLiteral("check")));
  EXPECT_TRUE(check.open(QIODevice::WriteOnly));
  check.close();
  for (size_t i = 0; i < starts.size(); ++i) {
    EXPECT_TRUE(starts[i]->waitForFinished(-1));
    said[i] += starts[i]->readAll();
    // What the start said, without the test runner's own lines.
    QStringList own;
    for (const QString& l : QString::fromUtf8(said[i]).split(QLatin1Char('\n')))
      if (!l.trimmed().isEmpty() && !l.startsWith(QLatin1Char('[')) && !l.startsWith(QLatin1String("Note:"))) own << l;
    const QString text = own.join(QLatin1Char('\n'));
    outcome.lines << QString(text).replace(QLatin1Char('\n'), QLatin1Char('|'));
    outcome.made += text.contains(QStringLiteral("started made"));
    outcome.opened += text.contains(QStringLiteral("started opened"));
    outcome.alive += text.contains(QStringLiteral("alive"));
  }
  return outcome;
}

class StartsAtOnceTest : public ::testing::TestWithParam<Engine> {};

TEST_P(StartsAtOnceTest, FourStartsOnNewBooksAllStartAndKeepTheBooksAndEachOthersSessions) {
  constexpr int kStarts = 4;
  QTemporaryDir folder;
  ConnectionInfo info;
  if (GetParam() == Engine::SQLite) {
    info = ConnectionInfo::sqliteFile(folder.filePath(QStringLiteral("daftar.db")));
  } else {
    info = *ConnectionInfo::parse(testPostgresUrl());
    info.database = QStringLiteral("starts_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
  }
  const StartsOutcome outcome = startAtOnce(info.toString(), kStarts);
  const std::string said = outcome.lines.join(QStringLiteral(" / ")).toStdString();
  // Every start started, one made the books, and no session was cut.
  EXPECT_EQ(outcome.made, 1) << said;
  EXPECT_EQ(outcome.opened, kStarts - 1) << said;
  EXPECT_EQ(outcome.alive, kStarts) << said;
  // The books stay, whole, made once.
  auto books = Database::open(info);
  EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
  EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM asandooghs")).toInt(), 1);
  books.reset();
  if (GetParam() == Engine::SQLite) {
    // Nothing a start made for itself is left beside the file.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
      EXPECT_TRUE(name == QLatin1String("daftar.db") || name == QLatin1String("daftar.db-wal") ||
                  name == QLatin1String("daftar.db-shm"))
          << name.toStdString();
  } else {
    dropPostgresDatabase(info);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, StartsAtOnceTest, ::testing::ValuesIn(testEngines()), engineParamName);

}  // namespace
