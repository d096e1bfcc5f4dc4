#include "support/test_db.h"

#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QSet>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <mutex>
#include <thread>

#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "books/reader_role.h"
#include "books/schema/default_rows.h"
#include "books/schema/schema.h"
#include "foundation/db/changed_by_others.h"
#include "support/test_transactions.h"

QString makeFirstYear(Database& db, const QString& name) {
  return FiscalYearGuard::createFirstYear(db, name);
}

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
        // The schema of the typed statements' role is the role's, and the
        // role is named after the database: a copy is given its own when
        // its roles are made ready.
        db->execRaw(QStringLiteral("DROP SCHEMA IF EXISTS %1").arg(statementRoleName(build.database)));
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

// What stands in the catalogs of the connected database: the relations as
// defined (not their files, which truncating renews, nor the figures vacuum
// keeps), for every other catalog of the database its rows and the newest
// transaction that wrote one, the row of the database itself and its
// settings, prepared transactions, and whether the query tool's reader role
// of the database exists. A change of a definition, a right or a setting (a
// table altered, a grant, a role made) changes it; rows of the program's
// tables and sequences do not, and neither does emptying the database.
QString catalogSignature(Database& db) {
  QStringList parts;
  parts << QStringLiteral(
      "(SELECT md5(string_agg(concat_ws(' ', oid, relname, relnamespace, reltype, relowner, relam, reltoastrelid, "
      "relkind, relpersistence, relnatts, relchecks, relrowsecurity, relforcerowsecurity, relreplident, "
      "relispartition, relacl, reloptions), ',' ORDER BY oid)) FROM pg_catalog.pg_class)");
  for (const char* catalog :
       {"pg_attribute", "pg_attrdef", "pg_constraint", "pg_index", "pg_type", "pg_proc", "pg_namespace", "pg_trigger",
        "pg_rewrite", "pg_sequence", "pg_policy", "pg_default_acl", "pg_extension", "pg_largeobject_metadata",
        "pg_description"})
    parts << QStringLiteral("(SELECT count(*) || '/' || coalesce(max(xmin::text::bigint), 0) FROM pg_catalog.%1)")
                 .arg(QLatin1String(catalog));
  parts << QStringLiteral("(SELECT xmin::text FROM pg_database WHERE datname = current_database())")
        << QStringLiteral("(SELECT count(*) || '/' || coalesce(max(xmin::text::bigint), 0) FROM pg_db_role_setting "
                          "WHERE setdatabase IN (0, (SELECT oid FROM pg_database WHERE datname = current_database())))")
        << QStringLiteral("(SELECT count(*) FROM pg_prepared_xacts WHERE database = current_database())")
        << QStringLiteral("(SELECT count(*) FROM pg_roles WHERE rolname IN ('%1', '%2'))")
               .arg(readerRoleName(db.info().database), statementRoleName(db.info().database));
  return db.scalar(QStringLiteral("SELECT concat_ws(' ', ") + parts.join(QStringLiteral(", ")) + QLatin1Char(')'))
      .toString();
}

// The PostgreSQL databases of this test process. Making a database from the
// template and dropping it again cost each test more than the test itself;
// instead a database given back is emptied for the next test, in one
// statement on the server: the tables that ever held a row truncated, the
// template's rows written again and every sequence set where the template has
// it. Before, the sessions the test left (a child it killed, a connection it
// kept) are ended. A test that changed more than rows (altered a table,
// granted or made a role, set a setting of the database, dropped it) leaves
// another catalog signature behind: its database is dropped as it is given
// back, as every database was before, and the next test gets a new one. The
// emptying runs on the test's own connection when it is given back, whose
// session knows the tables already; the next test gets a new session.
class ServerDatabases {
 public:
  static ServerDatabases& instance() {
    static ServerDatabases databases;
    return databases;
  }

  // A database as the template is, in use until given back, and the
  // connection to it.
  std::unique_ptr<Database> take(ConnectionInfo& info) {
    for (Kept& k : kept_) {
      if (k.inUse) continue;
      k.inUse = true;
      info = postgresInfo(k.name);
      try {
        return Database::open(info);
      } catch (const std::exception&) {
      }
      drop(k.name);
      k.name = newName();
      info = postgresInfo(k.name);
      return made(k);
    }
    kept_.push_back(Kept{newName(), QString()});
    info = postgresInfo(kept_.back().name);
    return made(kept_.back());
  }

  // Takes back the database of `db`, whose connection the test used last;
  // `db` is closed after.
  void giveBack(std::unique_ptr<Database> db, const QString& name) {
    const auto k = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) { return kept.name == name; });
    if (k == kept_.end()) return;
    bool emptied = false;
    try {
      if (db && !db->connectionLost()) {
        // What the test left on its session ends: a transaction, settings,
        // a role taken on, locks, prepared statements.
        db->clearStatementCache();
        execBehindTheGuards(*db, QStringLiteral("ROLLBACK"));
        db->execRaw(QStringLiteral("DISCARD ALL"));
        db->execRaw(QStringLiteral("SET client_min_messages TO ERROR"));
        endOtherSessions(name, db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
        emptied = emptiedOn(*k, *db);
      }
    } catch (const std::exception&) {
    }
    if (emptied) {
      k->inUse = false;
      return;
    }
    // Changed, or not known (the test's connection was gone).
    db.reset();
    drop(name);
    kept_.erase(k);
  }

  // At the end of the process.
  void dropAll() {
    for (const Kept& k : kept_) drop(k.name);
    kept_.clear();
    admin_.reset();
  }

 private:
  struct Kept {
    QString name;
    QString signature;  // catalogSignature() as the database was made
    bool inUse = true;
  };

  static QString newName() { return QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20); }

  Database& admin() {
    if (!admin_ || admin_->connectionLost()) admin_ = Database::open(postgresInfo(QStringLiteral("postgres")));
    return *admin_;
  }

  static void drop(const QString& name) {
    try {
      dropPostgresDatabase(postgresInfo(name));
    } catch (...) {
    }
  }

  // Ends every session on the database but the one of `own` (a process id,
  // 0 for none) and waits until they are gone, however long the server takes.
  void endOtherSessions(const QString& name, qint64 own = 0) {
    const QString others = QStringLiteral("FROM pg_stat_activity WHERE datname = ? AND pid <> ?");
    const QVariantList values{name, own};
    if (admin().scalar(QStringLiteral("SELECT count(pg_terminate_backend(pid)) ") + others, values).toInt() == 0)
      return;
    for (;;) {
      admin().execRaw(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
      if (admin().scalar(QStringLiteral("SELECT count(*) ") + others, values).toInt() == 0) return;
      QThread::msleep(20);
    }
  }

  std::unique_ptr<Database> made(Kept& k) {
    const QString tpl = postgresTemplate();
    // Copying a template needs it to be free of other sessions (another
    // test program's copy of it included) for a moment: tried again as long
    // as others use it, however long that is on a busy machine.
    for (int attempt = 0;; ++attempt) {
      try {
        admin().execRaw(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(k.name, tpl));
        break;
      } catch (const DbError& e) {
        if (!e.text().contains(QLatin1String("is being accessed by other users")) && attempt > 50) throw;
        QThread::msleep(100);
      }
    }
    std::unique_ptr<Database> db = Database::open(postgresInfo(k.name));
    if (restoreSql_.isEmpty()) restoreSql_ = templateRestoreSql(*db);
    k.signature = catalogSignature(*db);
    return db;
  }

  // Empties the database of `k` through `db`, alone on it; false (and
  // nothing done) when its definitions are no longer those it was made with.
  bool emptiedOn(const Kept& k, Database& db) {
    if (catalogSignature(db) != k.signature) return false;
    db.execRaw(restoreSql_);
    return true;
  }

  // The statement that empties a copy of the template back to what it was
  // made with: a block that truncates every table with a page (one that never
  // held a row has none), writes the template's rows again in the order they
  // lie in its tables and sets every sequence as the template has it. Read
  // from a copy of the template as made.
  static QString templateRestoreSql(Database& db) {
    QString body = QStringLiteral(
        "DECLARE written text;\n"
        "BEGIN\n"
        "SELECT string_agg(format('%I.%I', n.nspname, c.relname), ', ') INTO written FROM pg_class c "
        "JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = 'public' AND c.relkind = 'r' AND pg_relation_size(c.oid) > 0;\n"
        "IF written IS NOT NULL THEN EXECUTE 'TRUNCATE TABLE ' || written || ' CASCADE'; END IF;\n");
    QStringList tables;
    {
      QSqlQuery q = db.query(QStringLiteral(
          "SELECT quote_ident(c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
          "WHERE n.nspname = 'public' AND c.relkind = 'r' AND pg_relation_size(c.oid) > 0 ORDER BY c.relname"));
      while (q.next()) tables << q.value(0).toString();
    }
    // A table's rows after those of the tables its foreign keys name.
    QMultiHash<QString, QString> references;
    {
      QSqlQuery q = db.query(QStringLiteral(
          "SELECT quote_ident(a.relname), quote_ident(b.relname) FROM pg_constraint f "
          "JOIN pg_class a ON a.oid = f.conrelid JOIN pg_class b ON b.oid = f.confrelid "
          "WHERE f.contype = 'f' AND f.conrelid <> f.confrelid"));
      while (q.next()) references.insert(q.value(0).toString(), q.value(1).toString());
    }
    QStringList ordered;
    QSet<QString> placing;
    std::function<void(const QString&)> place = [&](const QString& t) {
      if (ordered.contains(t) || placing.contains(t) || !tables.contains(t)) return;
      placing.insert(t);
      for (const QString& referenced : references.values(t)) place(referenced);
      ordered << t;
    };
    for (const QString& t : tables) place(t);
    for (const QString& t : ordered) {
      const QVariant rows =
          db.scalar(QStringLiteral("SELECT quote_literal(json_agg(r ORDER BY r.ctid)::text) FROM public.%1 r").arg(t));
      if (rows.isNull()) continue;
      body += QStringLiteral("INSERT INTO public.%1 OVERRIDING SYSTEM VALUE SELECT * FROM "
                             "json_populate_recordset(NULL::public.%1, %2);\n")
                  .arg(t, rows.toString());
    }
    const QVariant sequences = db.scalar(QStringLiteral(
        "SELECT string_agg(format('setval(%L, %s, %L)', quote_ident(schemaname) || '.' || quote_ident(sequencename), "
        "coalesce(last_value, start_value), last_value IS NOT NULL), ', ') FROM pg_sequences"));
    if (!sequences.isNull()) body += QStringLiteral("PERFORM ") + sequences.toString() + QStringLiteral(";\n");
    body += QStringLiteral("END");
    const QString tag = QStringLiteral("$emptied$");
    if (body.contains(tag)) throw DbError(QStringLiteral("the template's rows hold ") + tag);
    return QStringLiteral("DO ") + tag + body + tag;
  }

  std::vector<Kept> kept_;
  std::unique_ptr<Database> admin_;
  QString restoreSql_;
};

}  // namespace

void dropTestDatabases() {
  if (!testPostgresUrl().isEmpty()) ServerDatabases::instance().dropAll();
}

FreshDatabase::FreshDatabase(Engine engine) : engine_(engine) {
  if (engine == Engine::SQLite) {
    const QString path = tmp_.filePath(QStringLiteral("main.db"));
    if (!QFile::copy(sqliteTemplate(), path)) throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    info_ = ConnectionInfo::sqliteFile(path);
    db_ = Database::open(info_);
  } else {
    db_ = ServerDatabases::instance().take(info_);
  }
}

FreshDatabase::~FreshDatabase() {
  if (engine_ == Engine::PostgreSQL)
    ServerDatabases::instance().giveBack(std::move(db_), info_.database);
  db_.reset();
}

std::unique_ptr<Database> FreshDatabase::openAnother() const { return Database::open(info_); }

void EngineTest::SetUp() {
  if (GetParam() == Engine::PostgreSQL && testPostgresUrl().isEmpty())
    GTEST_SKIP() << "no PostgreSQL server: run the tests through ./test.sh";
  fresh_ = std::make_unique<FreshDatabase>(GetParam());
}

void EngineTest::TearDown() { fresh_.reset(); }

void EngineTest::onAnotherConnection(const std::function<void(Database& other, BooksTransaction& tx)>& work) {
  std::unique_ptr<Database> other = openAnother();
  const qint64 pid =
      other->isPostgres() ? other->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
  {
    BooksTransaction tx(*other);
    work(*other, tx);
    tx.commit();
  }
  other.reset();
  // The server ends a closed session's process, and lets go of its locks, a
  // moment later: the other computer is gone when this returns.
  while (pid != 0) {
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
                              const std::function<std::optional<QString>(Database& db, BooksTransaction& tx)>& change) {
  RacedChange result;
  std::mutex guard;
  result.errors = runOnConnections(info, count, [&](Database& conn, int) {
    std::optional<QString> refused;
    try {
      BooksTransaction tx(conn);
      refused = change(conn, tx);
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
