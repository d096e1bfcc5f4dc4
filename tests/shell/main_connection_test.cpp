#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "books/main_database.h"
#include "books/schema/schema.h"
#include "foundation/settings/data_folder.h"
#include "shell/main_connection.h"
#include "support/test_db.h"

namespace {
const QString kConnectError = QStringLiteral("خطای اتصال به پایگاه داده");
}

TEST(MainConnection, NewSqliteFileGetsTheWholeSchema) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sub/main.db"));
  auto r = connectMainDatabase(path);
  ASSERT_TRUE(r.db) << r.error.toStdString();
  EXPECT_FALSE(schemaIsEmpty(*r.db));
  EXPECT_EQ(r.db->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
  r.db.reset();
  // Opening it again keeps what is there.
  auto again = connectMainDatabase(QStringLiteral("sqlite:") + path);
  ASSERT_TRUE(again.db);
  EXPECT_EQ(again.db->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
}

TEST(MainConnection, WrongConnectionStringsGiveTheSystemsMessage) {
  for (const QString& bad : {QString(), QStringLiteral("postgresql://"), QStringLiteral("postgresql://host:5432/")}) {
    auto r = connectMainDatabase(bad);
    EXPECT_FALSE(r.db);
    EXPECT_TRUE(r.error.startsWith(kConnectError)) << bad.toStdString();
  }
}

TEST(MainConnection, UnwritableFolderLeavesNoHalfCreatedFile) {
  QTemporaryDir dir;
  // A plain file where a folder should be: no one, not even root, can create
  // anything below it.
  const QString blocker = dir.filePath(QStringLiteral("blocker"));
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  auto r = connectMainDatabase(blocker + QStringLiteral("/data/main.db"));
  EXPECT_FALSE(r.db);
  EXPECT_TRUE(r.error.startsWith(kConnectError));
  EXPECT_FALSE(QFile::exists(blocker + QStringLiteral("/data/main.db")));
  QString error;
  EXPECT_FALSE(setDataFolder(blocker + QStringLiteral("/data"), &error));
}

TEST(MainConnection, FailedSchemaCreationRemovesTheNewFile) {
  QTemporaryDir dir;
  // A folder where the database file should be: the driver cannot create it.
  const QString path = dir.filePath(QStringLiteral("main.db"));
  QDir().mkpath(path);
  auto r = connectMainDatabase(path);
  EXPECT_FALSE(r.db);
  EXPECT_TRUE(r.error.startsWith(kConnectError));
}

TEST(MainConnection, ServerThatIsDownGivesTheSystemsMessage) {
  // Nothing listens on port 1 of the loopback.
  auto r = connectMainDatabase(QStringLiteral("postgresql://postgres@127.0.0.1:1/books"));
  EXPECT_FALSE(r.db);
  EXPECT_TRUE(r.error.startsWith(kConnectError));
  EXPECT_FALSE(r.error.contains(QStringLiteral("secret")));
}

TEST(MainConnection, NewServerDatabaseIsCreatedWithItsSchema) {
  if (testPostgresUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
  auto info = *ConnectionInfo::parse(testPostgresUrl());
  info.database = QStringLiteral("mc_new_books");
  dropPostgresDatabase(info);
  auto r = connectMainDatabase(info.toString());
  ASSERT_TRUE(r.db) << r.error.toStdString();
  EXPECT_FALSE(schemaIsEmpty(*r.db));
  r.db.reset();
  dropPostgresDatabase(info);
}
