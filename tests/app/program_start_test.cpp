// The program started as a user starts it: a fresh data folder, then a second
// instance on another data folder sharing the same server database.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include "books/main_database.h"
#include "foundation/db/database.h"
#include "support/test_db.h"

namespace {

// Runs the program once: it logs the administrator in (no password on a new
// installation), saves its windows as pictures and ends.
void runProgram(const QString& dataFolder, const QString& shots) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(QStringLiteral(DAFTAR_PROGRAM), {QStringLiteral("--data"), dataFolder, QStringLiteral("--screenshot"), shots});
  ASSERT_TRUE(p.waitForStarted(-1));
  ASSERT_TRUE(p.waitForFinished(-1)) << "the program did not end";
  ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_TRUE(QFile::exists(QDir(shots).filePath(QStringLiteral("login.png"))));
  EXPECT_TRUE(QFile::exists(QDir(shots).filePath(QStringLiteral("main.png"))));
}

int loginRows(Database& db) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh = ?"),
                   {QStringLiteral("ورود کاربر ") + QStringLiteral("مدیر سیستم")})
      .toInt();
}

}  // namespace

TEST(ProgramStart, FreshDataFolderGetsItsDatabasesAndFirstYear) {
  QTemporaryDir dir;
  const QString data = dir.filePath(QStringLiteral("data"));
  runProgram(data, dir.filePath(QStringLiteral("shots")));
  for (const char* file : {"daftar.db", "pref.db", "pref_u.db"})
    EXPECT_TRUE(QFile::exists(QDir(data).filePath(QString::fromLatin1(file)))) << file;
  // The users database holds password hashes: its owner's eyes only.
  EXPECT_EQ(QFile::permissions(QDir(data).filePath(QStringLiteral("pref_u.db"))) &
                (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  auto db = Database::open(ConnectionInfo::sqliteFile(QDir(data).filePath(QStringLiteral("daftar.db"))));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM NYYearInfo")).toInt(), 1);
  EXPECT_EQ(loginRows(*db), 1);
}

TEST(ProgramStart, SecondInstanceOnAnotherDataFolderSeesTheSameBooks) {
  if (testPostgresUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
  auto info = *ConnectionInfo::parse(testPostgresUrl());
  info.database = QStringLiteral("e2e_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
  QTemporaryDir dir;
  for (int i = 0; i < 2; ++i) {
    const QString data = dir.filePath(QStringLiteral("computer%1").arg(i));
    QDir().mkpath(data);
    QFile f(QDir(data).filePath(QStringLiteral("DataBase.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(info.toString().toUtf8() + "\n");
    f.close();
    runProgram(data, dir.filePath(QStringLiteral("shots%1").arg(i)));
    EXPECT_FALSE(QFile::exists(QDir(data).filePath(QStringLiteral("daftar.db"))));
  }
  {
    auto db = Database::open(info);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM NYYearInfo")).toInt(), 1);
    EXPECT_EQ(loginRows(*db), 2);
  }
  dropPostgresDatabase(info);
}

// The background picture the settings chose (`backg.sad` names it) fills the
// main window's area behind the child windows.
TEST(ProgramStart, TheChosenBackgroundPictureIsShown) {
  QTemporaryDir dir;
  const QString data = dir.filePath(QStringLiteral("data"));
  ASSERT_TRUE(QDir().mkpath(data));
  const QColor green(0x12, 0xab, 0x34);
  QImage picture(320, 200, QImage::Format_RGB32);
  picture.fill(green);
  const QString path = dir.filePath(QStringLiteral("garden.png"));
  ASSERT_TRUE(picture.save(path));
  QFile sad(QDir(data).filePath(QStringLiteral("backg.sad")));
  ASSERT_TRUE(sad.open(QIODevice::WriteOnly));
  sad.write(path.toUtf8() + "\r\n");
  sad.close();
  const QString shots = dir.filePath(QStringLiteral("shots"));
  runProgram(data, shots);
  const QImage main(QDir(shots).filePath(QStringLiteral("main.png")));
  ASSERT_FALSE(main.isNull());
  // The middle of the window lies in its area.
  EXPECT_EQ(main.pixelColor(main.width() / 2, main.height() / 2), green);
}
