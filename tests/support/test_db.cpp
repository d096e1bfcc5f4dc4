#include "support/test_db.h"

#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
#include <mutex>
#include <thread>

#include "books/main_database.h"
#include "books/schema/default_rows.h"
#include "books/schema/schema.h"
#include "foundation/db/changed_by_others.h"

QString testPostgresUrl() { return QString::fromLocal8Bit(qgetenv("DAFTAR_TEST_PG")); }

std::vector<Engine> testEngines() {
  if (testPostgresUrl().isEmpty()) return {Engine::SQLite};
  return {Engine::SQLite, Engine::PostgreSQL};
}

std::string engineParamName(const ::testing::TestParamInfo<Engine>& info) {
  return engineName(info.param).toStdString();
}

namespace {

// The schema's own fingerprint, so that a template made by an older build is
// never used.
QString schemaFingerprint(Engine engine) {
  const Dialect d(engine);
  QCryptographicHash h(QCryptographicHash::Sha1);
  for (const TableDef& t : schemaTables())
    for (const QString& s : createTableSql(t, d)) h.addData(s.toUtf8());
  for (const IndexDef& i : schemaIndexes()) h.addData(createIndexSql(i, d).toUtf8());
  for (const ViewDef& v : schemaViews()) h.addData(createViewSql(v, d).toUtf8());
  // Default rows live in code: a rebuilt test program makes its own template.
  const QFileInfo self(QCoreApplication::applicationFilePath());
  h.addData(self.fileName().toUtf8());
  h.addData(QByteArray::number(self.lastModified().toMSecsSinceEpoch()));
  return QString::fromLatin1(h.result().toHex().left(12));
}

ConnectionInfo postgresInfo(const QString& dbName) {
  auto info = ConnectionInfo::parse(testPostgresUrl());
  if (!info) throw std::runtime_error("DAFTAR_TEST_PG is not a server address");
  info->database = dbName;
  return *info;
}

// A built SQLite template per process, copied for each test.
QString sqliteTemplate() {
  static QTemporaryDir dir;
  static QString path;
  if (path.isEmpty()) {
    path = dir.filePath(QStringLiteral("template.db"));
    auto db = openMainDatabase(ConnectionInfo::sqliteFile(path));
    db->execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db->execRaw(QStringLiteral("PRAGMA journal_mode=DELETE"));
  }
  return path;
}

// A PostgreSQL template database shared by the test programs of one server,
// built once under an advisory lock.
QString postgresTemplate() {
  static QString name;
  if (!name.isEmpty()) return name;
  const QString candidate = QStringLiteral("daftar_tpl_") + schemaFingerprint(Engine::PostgreSQL);
  auto admin = Database::open(postgresInfo(QStringLiteral("postgres")));
  admin->execRaw(QStringLiteral("SELECT pg_advisory_lock(424242)"));
  try {
    const bool exists =
        admin->scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname=?"), {candidate}).toInt() > 0;
    if (!exists) {
      const ConnectionInfo build = postgresInfo(candidate + QStringLiteral("_b"));
      dropPostgresDatabase(build);
      {
        auto db = openMainDatabase(build);
      }
      admin->execRaw(QStringLiteral("ALTER DATABASE %1_b RENAME TO %1").arg(candidate));
    }
  } catch (...) {
    admin->execRaw(QStringLiteral("SELECT pg_advisory_unlock(424242)"));
    throw;
  }
  admin->execRaw(QStringLiteral("SELECT pg_advisory_unlock(424242)"));
  name = candidate;
  return name;
}

}  // namespace

FreshDatabase::FreshDatabase(Engine engine) : engine_(engine) {
  if (engine == Engine::SQLite) {
    const QString path = tmp_.filePath(QStringLiteral("main.db"));
    if (!QFile::copy(sqliteTemplate(), path)) throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    info_ = ConnectionInfo::sqliteFile(path);
  } else {
    const QString tpl = postgresTemplate();
    const QString name = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    info_ = postgresInfo(name);
    auto admin = Database::open(postgresInfo(QStringLiteral("postgres")));
    // Copying a template needs it to be free of other sessions for a moment.
    for (int attempt = 0;; ++attempt) {
      try {
        admin->execRaw(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, tpl));
        break;
      } catch (const DbError&) {
        if (attempt > 50) throw;
        QThread::msleep(100);
      }
    }
  }
  db_ = Database::open(info_);
}

FreshDatabase::~FreshDatabase() {
  db_.reset();
  if (engine_ == Engine::PostgreSQL) {
    try {
      dropPostgresDatabase(info_);
    } catch (...) {
    }
  }
}

std::unique_ptr<Database> FreshDatabase::openAnother() const { return Database::open(info_); }

void EngineTest::SetUp() {
  if (GetParam() == Engine::PostgreSQL && testPostgresUrl().isEmpty())
    GTEST_SKIP() << "no PostgreSQL server: run the tests through ./test.sh";
  fresh_ = std::make_unique<FreshDatabase>(GetParam());
}

void EngineTest::TearDown() { fresh_.reset(); }

void EngineTest::onAnotherConnection(const std::function<void(Database& other)>& work) {
  std::unique_ptr<Database> other = openAnother();
  const qint64 pid =
      other->isPostgres() ? other->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
  {
    Transaction tx(*other);
    work(*other);
    tx.commit();
  }
  other.reset();
  // The server ends a closed session's process, and lets go of its locks, a
  // moment later: the other computer is gone when this returns.
  for (int i = 0; pid != 0 && i < 100; ++i) {
    db().execRaw(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    if (db().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() == 0) break;
    QThread::msleep(50);
  }
}

QStringList runOnConnections(const ConnectionInfo& info, int count,
                             const std::function<void(Database& db, int index)>& work) {
  QStringList errors;
  std::mutex guard;
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      try {
        auto db = Database::open(info);
        work(*db, i);
      } catch (const std::exception& e) {
        const std::lock_guard<std::mutex> lock(guard);
        errors << exceptionText(e);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  return errors;
}

RacedChange raceOnConnections(const ConnectionInfo& info, int count,
                              const std::function<std::optional<QString>(Database& db)>& change) {
  RacedChange result;
  std::mutex guard;
  result.errors = runOnConnections(info, count, [&](Database& conn, int) {
    std::optional<QString> refused;
    try {
      Transaction tx(conn);
      refused = change(conn);
      tx.commit();
    } catch (const std::exception& e) {
      refused = isChangedByOthers(e) ? changedByOthersText(e) : QStringLiteral("error: ") + exceptionText(e);
    }
    const std::lock_guard<std::mutex> lock(guard);
    if (refused)
      result.refusals << *refused;
    else
      ++result.done;
  });
  return result;
}
