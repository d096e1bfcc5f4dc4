#include "books/main_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "books/schema/default_rows.h"
#include "books/schema/schema.h"

namespace {

ConnectionInfo maintenanceOf(const ConnectionInfo& info) {
  ConnectionInfo m = info;
  m.database = QStringLiteral("postgres");
  return m;
}

// Database names go into DDL as identifiers, which cannot be bound: only plain
// names pass.
QString checkedName(const QString& name) {
  static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
  if (!ok.match(name).hasMatch())
    throw DbError(QStringLiteral("invalid database name: %1").arg(name), DbError::Kind::Connection);
  return name.toLower();
}

bool postgresDatabaseExists(Database& maintenance, const QString& name) {
  return maintenance.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname=?"), {name}).toInt() > 0;
}

}  // namespace

bool createDatabaseIfMissing(const ConnectionInfo& info) {
  if (info.engine == Engine::SQLite) {
    const QFileInfo fi(info.path);
    if (fi.exists()) return false;
    if (!QDir().mkpath(fi.absolutePath()))
      throw DbError(QStringLiteral("cannot create folder %1").arg(fi.absolutePath()), DbError::Kind::Connection);
    return true;  // the driver creates the file on open
  }
  const QString name = checkedName(info.database);
  auto m = Database::open(maintenanceOf(info));
  if (postgresDatabaseExists(*m, name)) return false;
  try {
    m->execRaw(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                   .arg(name));
  } catch (const DbError&) {
    // Another computer may have created it at the same moment.
    if (!postgresDatabaseExists(*m, name)) throw;
    return false;
  }
  return true;
}

void dropPostgresDatabase(const ConnectionInfo& info) {
  const QString name = checkedName(info.database);
  auto m = Database::open(maintenanceOf(info));
  m->execRaw(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

std::unique_ptr<Database> openMainDatabase(const ConnectionInfo& info) {
  const bool created = createDatabaseIfMissing(info);
  std::unique_ptr<Database> db;
  try {
    db = Database::open(info);
    if (schemaIsEmpty(*db)) {
      createSchema(*db);
      rebuildDefaultRows(*db, DefaultRowsOptions{});
    }
  } catch (...) {
    if (created) {
      db.reset();
      if (info.engine == Engine::SQLite) {
        QFile::remove(info.path);
        QFile::remove(info.path + QStringLiteral("-wal"));
        QFile::remove(info.path + QStringLiteral("-shm"));
      } else {
        try {
          dropPostgresDatabase(info);
        } catch (...) {
        }
      }
    }
    throw;
  }
  return db;
}
