#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <functional>
#include <thread>

#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "books/schema/default_rows.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "books/stored_words.h"
#include "foundation/settings/data_folder.h"
#include "shell/main_connection.h"
#include "shell/maintenance.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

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

TEST(MainConnection, FileThatCannotBeMadeGivesTheSystemsMessage) {
  QTemporaryDir dir;
  // A folder where the database file should be: the driver cannot create it.
  const QString path = dir.filePath(QStringLiteral("main.db"));
  QDir().mkpath(path);
  auto r = connectMainDatabase(path);
  EXPECT_FALSE(r.db);
  EXPECT_TRUE(r.error.startsWith(kConnectError));
  EXPECT_TRUE(QFileInfo(path).isDir());
}

// The schema or the default rows of a new database fail half-way: the new
// file, or the new server database, is gone again, and the next start makes
// it whole.
TEST(MainConnection, FailedCreationLeavesNoHalfMadeDatabase) {
  const NewDatabaseFill failing = [](Database& db) {
    db.exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES ('half', '0')"));
    throw DbError(QStringLiteral("refused half-way"));
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("main.db"));
  auto r = connectMainDatabase(path, false, failing);
  EXPECT_FALSE(r.db);
  EXPECT_TRUE(r.error.contains(QStringLiteral("refused half-way")));
  for (const char* suffix : {"", "-wal", "-shm"})
    EXPECT_FALSE(QFile::exists(path + QLatin1String(suffix))) << suffix;
  auto again = connectMainDatabase(path);
  ASSERT_TRUE(again.db) << again.error.toStdString();
  EXPECT_TRUE(again.created);
  EXPECT_EQ(again.db->scalar(QStringLiteral("SELECT count(*) FROM anbar")).toInt(), 0);

  if (testPostgresUrl().isEmpty()) return;
  auto info = *ConnectionInfo::parse(testPostgresUrl());
  info.database = QStringLiteral("mc_half_made");
  dropPostgresDatabase(info);
  EXPECT_FALSE(connectMainDatabase(info.toString(), false, failing).db);
  auto admin = Database::open(*ConnectionInfo::parse(testPostgresUrl()));
  EXPECT_EQ(admin->scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {info.database}).toInt(),
            0);
}

TEST(MainConnection, ServerThatIsDownGivesTheSystemsMessageWithoutThePassword) {
  // Nothing listens on port 1 of the loopback.
  auto r = connectMainDatabase(QStringLiteral("postgresql://postgres:secret@127.0.0.1:1/books"));
  EXPECT_FALSE(r.db);
  EXPECT_TRUE(r.error.startsWith(kConnectError));
  EXPECT_TRUE(r.error.contains(QStringLiteral("127.0.0.1")));
  EXPECT_FALSE(r.error.contains(QStringLiteral("secret")));
}

// A new database has every default row the rebuild gives: the default tax
// location and the persons' tax identity, and in the photo-studio edition its
// default articles.
TEST(MainConnection, NewDatabaseHasItsDefaultRows) {
  QTemporaryDir dir;
  ScriptedMessages messages;
  for (const bool photo : {false, true}) {
    const QString path = dir.filePath(photo ? QStringLiteral("photo.db") : QStringLiteral("general.db"));
    auto r = connectMainDatabase(path, photo);
    ASSERT_TRUE(r.db) << r.error.toStdString();
    Database& db = *r.db;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT cityId FROM PersonExtraInfo WHERE personId = "
                                       "(SELECT code FROM mashkhas WHERE esm = ?)"),
                        {words::personDefault()})
                  .toInt(),
              kDefaultCityId);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM City WHERE CityId = ?"), {kDefaultCityId}).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala = ?"), {words::articlePersonnelService()})
                  .toInt(),
              photo ? 1 : 0);
  }
}

// New books are whole as the start makes them, on either engine: this
// program's data version and the layout's recorded, the first year named
// after today's solar year, and nothing left for the structure update to do.
TEST(MainConnection, NewBooksAreWholeAsTheStartMakesThem) {
  FiscalYearGuard::setClock([] { return QStringLiteral("1404/03/01"); }, [] { return QStringLiteral("09:00:00"); });
  QTemporaryDir dir;
  for (const Engine engine : testEngines()) {
    SCOPED_TRACE(engineName(engine).toStdString());
    ConnectionInfo info = ConnectionInfo::sqliteFile(dir.filePath(QStringLiteral("whole.db")));
    if (engine == Engine::PostgreSQL) {
      info = *ConnectionInfo::parse(testPostgresUrl());
      info.database = QStringLiteral("mc_whole_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    }
    auto r = connectMainDatabase(info.toString());
    ASSERT_TRUE(r.db) << r.error.toStdString();
    Database& db = *r.db;
    EXPECT_TRUE(r.created);
    EXPECT_EQ(readDataVersion(db), programVersionNumber());
    EXPECT_FALSE(structureUpdateDue(db));
    EXPECT_EQ(recordedSchemaVersion(db), kSchemaVersion);
    EXPECT_EQ(FiscalYearGuard::getActiveYearName(db), QStringLiteral("1404"));
    EXPECT_EQ(FiscalYearGuard::getFirstLoginDate(db), QStringLiteral("1404/03/01-09:00:00"));
    const QStringList prefs = tableRows(db, QStringLiteral("Pref_Mng"));
    const QStringList persons = tableRows(db, QStringLiteral("mashkhas"));
    const SchemaUpgradeResult upgrade = upgradeSchema(db);
    ASSERT_TRUE(upgrade.ok) << upgrade.error.toStdString();
    EXPECT_EQ(upgrade.changes, QStringList());
    EXPECT_EQ(tableRows(db, QStringLiteral("Pref_Mng")), prefs);
    EXPECT_EQ(tableRows(db, QStringLiteral("mashkhas")), persons);
    r.db.reset();
    if (engine == Engine::PostgreSQL) dropPostgresDatabase(info);
  }
  FiscalYearGuard::resetClock();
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

// A user allowed into his own database only: he connects. A name with
// capitals, digits and Persian letters is made and opened as typed. A user
// who may not create databases is told so clearly.
TEST(MainConnection, LeastPrivilegeUserAndNamesAsTyped) {
  if (testPostgresUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
  const ConnectionInfo super = *ConnectionInfo::parse(testPostgresUrl());
  auto admin = Database::open(super);
  const QString role = QStringLiteral("mc_clerk");
  admin->execRaw(QStringLiteral("DROP DATABASE IF EXISTS \"Books_2024\" WITH (FORCE)"));
  admin->execRaw(QStringLiteral("DROP DATABASE IF EXISTS \"دفتر_ShopA1\" WITH (FORCE)"));
  admin->execRaw(QStringLiteral("DROP DATABASE IF EXISTS mc_clerk_books WITH (FORCE)"));
  admin->execRaw(QStringLiteral("DROP DATABASE IF EXISTS \"Clerk_Missing\" WITH (FORCE)"));
  admin->execRaw(QStringLiteral("DROP ROLE IF EXISTS mc_clerk"));
  admin->execRaw(QStringLiteral("CREATE ROLE mc_clerk LOGIN NOCREATEDB"));

  // Names kept as typed, on the superuser's connection (which may create).
  for (const QString& name : {QStringLiteral("Books_2024"), QStringLiteral("دفتر_ShopA1")}) {
    ConnectionInfo info = super;
    info.database = name;
    auto r = connectMainDatabase(info.toString());
    ASSERT_TRUE(r.db) << r.error.toStdString();
    EXPECT_TRUE(r.created);
    EXPECT_EQ(r.db->scalar(QStringLiteral("SELECT current_database()")).toString(), name);
    r.db.reset();
    auto again = connectMainDatabase(info.toString());
    ASSERT_TRUE(again.db) << again.error.toStdString();
    EXPECT_FALSE(again.created);
  }

  // The clerk's own database, which he may enter but where the maintenance
  // database is closed to him.
  admin->execRaw(QStringLiteral("CREATE DATABASE mc_clerk_books OWNER mc_clerk TEMPLATE template0 ENCODING 'UTF8' "
                                "LC_COLLATE 'C' LC_CTYPE 'C'"));
  // Closed to him alone: other test programs use the same server meanwhile.
  for (const char* maintenance : {"postgres", "template1"})
    admin->execRaw(QStringLiteral("ALTER ROLE mc_clerk IN DATABASE %1 SET session_preload_libraries = 'daftar_none'")
                       .arg(QLatin1String(maintenance)));
  ConnectionInfo clerk = super;
  clerk.user = role;
  clerk.database = QStringLiteral("mc_clerk_books");
  auto r = connectMainDatabase(clerk.toString());
  EXPECT_TRUE(r.db) << r.error.toStdString();
  if (r.db) {
    EXPECT_EQ(r.db->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
  }
  r.db.reset();
  for (const char* maintenance : {"postgres", "template1"})
    admin->execRaw(QStringLiteral("ALTER ROLE mc_clerk IN DATABASE %1 RESET session_preload_libraries")
                       .arg(QLatin1String(maintenance)));

  // A database he may not create: the message says so.
  clerk.database = QStringLiteral("Clerk_Missing");
  auto refused = connectMainDatabase(clerk.toString());
  EXPECT_FALSE(refused.db);
  EXPECT_TRUE(refused.error.contains(QStringLiteral("اجازه ساختن"))) << refused.error.toStdString();
  EXPECT_TRUE(refused.error.contains(QStringLiteral("Clerk_Missing")));

  for (const char* name : {"\"Books_2024\"", "\"دفتر_ShopA1\"", "mc_clerk_books"})
    admin->execRaw(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QString::fromUtf8(name)));
  admin->execRaw(QStringLiteral("DROP ROLE IF EXISTS mc_clerk"));
}

// A first start killed while the server was still making its database: the
// server goes on and commits the creation after the program is gone. The next
// start, begun meanwhile, finds no database when it connects and sees it on
// the server a moment later; it must open it, not report that it does not
// exist. The moment is forced: the killed start's creation waits behind
// another session's hold on the name and keeps its template (template1) until
// it commits; the next start's user is kept out of the maintenance database
// "postgres", so its look at the server goes through template1 and waits for
// that commit.
TEST(MainConnection, StartAfterAStartKilledWhileTheServerMadeTheDatabaseOpensIt) {
  if (testPostgresUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
  const ConnectionInfo super = *ConnectionInfo::parse(testPostgresUrl());
  auto admin = Database::open(super);
  const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(10);
  const QString role = QStringLiteral("mc_shop_") + tag;
  const QString books = QStringLiteral("mc_killed_") + tag;
  const QString spare = books + QStringLiteral("_spare");
  const QString helper = books + QStringLiteral("_helper");
  admin->execRaw(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB").arg(role));
  admin->execRaw(QStringLiteral("ALTER ROLE %1 IN DATABASE postgres SET session_preload_libraries = 'daftar_none'").arg(role));
  admin->execRaw(QStringLiteral("CREATE DATABASE %1").arg(helper));
  admin->execRaw(QStringLiteral("CREATE DATABASE %1").arg(spare));
  const auto cleanUp = [&] {
    for (const QString& name : {books, spare, helper})
      admin->execRaw(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    admin->execRaw(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
  };
  // Waits for the server's state as long as the helper that is to reach it
  // works (however long a busy machine takes); false when it stopped first.
  const auto waitFor = [&](const QString& sql, const QVariantList& values, const std::function<bool()>& working) {
    while (admin->scalar(sql, values).toInt() == 0) {
      if (!working()) return admin->scalar(sql, values).toInt() > 0;
      QThread::msleep(5);
    }
    return true;
  };

  // Another session holds the name for a moment.
  auto holder = Database::open(super);
  auto hold = std::make_unique<TestTransaction>(*holder);
  holder->execRaw(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(spare, books));

  // The first start's creation reaches the server; the program is killed.
  ConnectionInfo killed = super;
  killed.user = role;
  killed.database = helper;
  PGconn* conn = PQconnectdb(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                 .arg(killed.host)
                                 .arg(killed.port)
                                 .arg(role, helper)
                                 .toUtf8()
                                 .constData());
  ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
  ASSERT_EQ(PQsendQuery(conn, QStringLiteral("CREATE DATABASE %1 TEMPLATE template1").arg(books).toUtf8().constData()), 1);
  EXPECT_TRUE(waitFor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? AND wait_event_type = 'Lock'"),
                      {helper}, [&] { return PQconsumeInput(conn) == 1 && PQisBusy(conn) == 1; }));
  PQfinish(conn);

  // The next start.
  ConnectionInfo next = super;
  next.user = role;
  next.database = books;
  QString error;
  QString opened;
  int counters = 0;
  std::atomic<bool> started{true};
  std::thread start([&] {
    struct Ended {
      std::atomic<bool>& flag;
      ~Ended() { flag = false; }
    } ended{started};
    MainConnectResult r = connectMainDatabase(next.toString());
    error = r.error;
    if (!r.db) return;
    opened = r.db->scalar(QStringLiteral("SELECT current_database()")).toString();
    counters = r.db->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt();
  });
  // It has found no database and waits to look at the server; the server
  // finishes the killed start's creation.
  EXPECT_TRUE(waitFor(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'object' AND NOT granted AND "
                                     "objid = (SELECT oid FROM pg_database WHERE datname = 'template1')"),
                      {}, [&] { return started.load(); }));
  hold->rollback();
  start.join();
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(opened, books);
  EXPECT_EQ(counters, 1);
  hold.reset();
  holder.reset();
  cleanUp();
}

// On SQLite a start killed while it made the file leaves the file without
// its schema (the transaction that writes it never committed): the next
// start makes it whole.
TEST(MainConnection, StartAfterAStartKilledWhileMakingTheFileMakesItWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("main.db"));
  {
    auto half = Database::open(ConnectionInfo::sqliteFile(path));
    TestTransaction tx(*half);
    half->execRaw(QStringLiteral("CREATE TABLE anbar (cod integer)"));
  }
  auto r = connectMainDatabase(path);
  ASSERT_TRUE(r.db) << r.error.toStdString();
  EXPECT_TRUE(r.created);
  EXPECT_EQ(r.db->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
}

// Private files that first starts killed while they made the books left
// beside them go at the next start, companions and all. A file a live start
// holds (its lock taken, or its process running here) stays; so do names of
// no start's making. A private file that is a second name of the books (a
// start killed after it put its file at its place) loses its name only, and
// the books stay whole.
TEST(MainConnection, NextStartRemovesThePrivateFilesKilledStartsLeft) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("daftar.db"));
  ASSERT_TRUE(connectMainDatabase(path).db);
  const QString gone = QStringLiteral("daftar.db.new-%1-").arg(processNumberNoneHas());
  const QString live = QStringLiteral("daftar.db.new-%1-").arg(QCoreApplication::applicationPid());
  struct Left {
    QString name;
    bool stays;
  };
  const std::vector<Left> cases = {
      {gone + QStringLiteral("0badf00d"), false},
      {gone + QStringLiteral("0badf00d-journal"), false},
      {gone + QStringLiteral("1badf00d-wal"), false},  // its file already removed
      {gone + QStringLiteral("1badf00d-shm"), false},
      {gone + QStringLiteral("2badf00d"), true},  // locked below, as a start making it holds it
      {gone + QStringLiteral("2badf00d-wal"), true},
      {live + QStringLiteral("3badf00d"), true},  // its process runs
      {gone + QStringLiteral("4badf00d"), false},  // linked to the books below
      {QStringLiteral("daftar.db.new-backup"), true},
      {gone + QStringLiteral("5BADF00D"), true},
      {gone + QStringLiteral("6badf00d.old"), true},
      {QStringLiteral("other.db.new-%1-7badf00d").arg(processNumberNoneHas()), true},
  };
  for (const Left& c : cases) {
    if (c.name.endsWith(QLatin1String("4badf00d"))) {
      ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath(c.name)).constData()), 0);
      continue;
    }
    QFile f(dir.filePath(c.name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SQLite format 3");
  }
  const int held = ::open(QFile::encodeName(dir.filePath(gone + QStringLiteral("2badf00d"))).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

  auto again = connectMainDatabase(path);
  ::close(held);
  ASSERT_TRUE(again.db) << again.error.toStdString();
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.db->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
  for (const Left& c : cases) EXPECT_EQ(QFile::exists(dir.filePath(c.name)), c.stays) << c.name.toStdString();
  struct stat books {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &books), 0);
  EXPECT_EQ(books.st_nlink, 1u);
}

// Runs only as a child: one start on the file the parent named.
TEST(MainConnection, DISABLED_StartsOnTheNamedFile) {
  const MainConnectResult started = connectMainDatabase(QString::fromLocal8Bit(qgetenv(kChildDatabaseVar)));
  EXPECT_TRUE(started.db) << started.error.toStdString();
}

// A start that makes the file holds the lock of its private file from before
// its first byte until its name is gone, so a later start's cleaning never
// takes it from under a start at work. A look that finds the file unlocked
// while it still bears its name and holds anything is the fault; an empty
// file unlocked is one the start has only just made, which a cleaning takes
// away (the start then makes another). The looks go on until one has found
// the lock held.
TEST(MainConnection, AStartHoldsItsPrivateFileWhileItMakesTheBooks) {
  bool foundHeld = false;
  while (!foundHeld && !HasFailure()) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("daftar.db"));
    const QRegularExpression privateFile(QStringLiteral("^daftar\\.db\\.new-\\d+-[0-9a-f]{8}$"));
    auto start = startChildTest(QStringLiteral("MainConnection.DISABLED_StartsOnTheNamedFile"), path, {}, false);
    waitWhileHelperRuns(
        [&] {
          for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            if (!privateFile.match(name).hasMatch()) continue;
            const QByteArray file = QFile::encodeName(dir.filePath(name));
            const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;  // gone meanwhile
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
              foundHeld = true;
            } else {
              struct stat byName {};
              struct stat opened {};
              const bool named = ::stat(file.constData(), &byName) == 0 && ::fstat(fd, &opened) == 0 &&
                                 byName.st_ino == opened.st_ino && byName.st_dev == opened.st_dev;
              if (named && opened.st_size > 0) ADD_FAILURE() << "a start's private file unlocked: " << name.toStdString();
              if (named && opened.st_size == 0) ::unlink(file.constData());
            }
            ::close(fd);
          }
          return false;
        },
        *start);
    ASSERT_TRUE(start->waitForFinished(-1));
    EXPECT_EQ(start->exitCode(), 0);
    auto books = Database::open(ConnectionInfo::sqliteFile(path));
    EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("daftar.db.new-*")}, QDir::Files), QStringList());
  }
}
