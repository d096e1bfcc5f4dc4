#include "shell/query_runner.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include "foundation/db/database.h"
#include "shell/query_texts.h"

QueryTimedOut::QueryTimedOut(int seconds) : std::runtime_error("query timed out"), seconds_(seconds) {}

QString QueryTimedOut::text() const { return querytext::timedOut(seconds_); }

namespace {

QAtomicInt g_seq;

int secondsOf(int ms) { return (ms + 999) / 1000; }

// A connection that lives for one run and is removed afterwards.
class OwnConnection {
 public:
  OwnConnection(const ConnectionInfo& info) : name_(QStringLiteral("daftar-userquery-%1").arg(g_seq.fetchAndAddRelaxed(1))) {
    {
      QSqlDatabase db;
      if (info.engine == Engine::SQLite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(info.path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
      } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(info.host);
        db.setPort(info.port);
        db.setUserName(info.user);
        db.setPassword(info.password);
        db.setDatabaseName(info.database);
        QString options = info.options;
        if (!options.contains(QLatin1String("connect_timeout")))
          options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("connect_timeout=5");
        db.setConnectOptions(options);
      }
      if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DbError(text, DbError::Kind::Connection);
      }
      handle_ = db.driver()->handle();
    }
  }
  ~OwnConnection() {
    {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(name_);
  }
  // The driver's own handle; its type is named after the library's struct
  // or its typedef, depending on the driver's build.
  template <typename T>
  T* handle(const char* typeName, const char* structName) const {
    if (!handle_.isValid() ||
        (qstrcmp(handle_.typeName(), typeName) != 0 && qstrcmp(handle_.typeName(), structName) != 0))
      throw DbError(QStringLiteral("no driver handle"), DbError::Kind::Connection);
    return *static_cast<T* const*>(handle_.data());
  }

 private:
  QString name_;
  QVariant handle_;
};

// ---------------------------------------------------------------- SQLite

// Reading tables and calling functions is all a user's query may do.
int readOnlyAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}

struct Deadline {
  QDeadlineTimer timer;
  bool expired = false;
};

int progress(void* arg) {
  auto* d = static_cast<Deadline*>(arg);
  if (d->timer.hasExpired()) {
    d->expired = true;
    return 1;
  }
  return 0;
}

QString sqliteError(sqlite3* conn) {
  const QString text = QString::fromUtf8(sqlite3_errmsg(conn));
  return sqlite3_errcode(conn) == SQLITE_AUTH ? querytext::readOnly() + QLatin1Char('\r') + text : text;
}

QueryResult runSqlite(sqlite3* conn, const QString& sql, int timeoutMs) {
  sqlite3_set_authorizer(conn, readOnlyAuthorizer, nullptr);
  Deadline deadline{QDeadlineTimer(timeoutMs), false};
  sqlite3_progress_handler(conn, 1000, progress, &deadline);
  struct Reset {
    sqlite3* c;
    ~Reset() {
      sqlite3_progress_handler(c, 0, nullptr, nullptr);
      sqlite3_set_authorizer(c, nullptr, nullptr);
    }
  } reset{conn};

  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(conn, text.constData(), static_cast<int>(text.size()), &stmt, &tail) != SQLITE_OK)
    throw DbError(sqliteError(conn), DbError::Kind::Other, sql);
  struct Finalize {
    sqlite3_stmt*& s;
    ~Finalize() { sqlite3_finalize(s); }
  } finalize{stmt};
  if (!stmt) throw DbError(querytext::oneStatementOnly(), DbError::Kind::Other, sql);
  // What follows the statement may be blanks and comments only.
  if (tail && *tail) {
    sqlite3_stmt* next = nullptr;
    const int rc = sqlite3_prepare_v2(conn, tail, -1, &next, nullptr);
    const bool another = rc != SQLITE_OK || next != nullptr;
    sqlite3_finalize(next);
    if (another) throw AppError(querytext::oneStatementOnly());
  }
  QueryResult result;
  const int columns = sqlite3_column_count(stmt);
  for (int c = 0; c < columns; ++c) result.columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      if (deadline.expired) throw QueryTimedOut(secondsOf(timeoutMs));
      throw DbError(sqliteError(conn), rc == SQLITE_BUSY ? DbError::Kind::Busy : DbError::Kind::Other, sql);
    }
    QVariantList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER: row << QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, c))); break;
        case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, c)); break;
        case SQLITE_NULL: row << QVariant(); break;
        case SQLITE_BLOB:
          row << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c)));
          break;
        default:
          row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                            sqlite3_column_bytes(stmt, c)));
      }
    }
    result.rows.append(std::move(row));
  }
  return result;
}

// ---------------------------------------------------------------- PostgreSQL

struct PgResult {
  PGresult* r;
  ~PgResult() { PQclear(r); }
};

void pgCommand(PGconn* conn, const char* sql) {
  PgResult res{PQexec(conn, sql)};
  if (PQresultStatus(res.r) != PGRES_COMMAND_OK)
    throw DbError(QString::fromUtf8(PQerrorMessage(conn)).trimmed(), DbError::Kind::Other, QString::fromLatin1(sql));
}

QVariant pgValue(const PGresult* r, int row, int col) {
  if (PQgetisnull(r, row, col)) return QVariant();
  const char* v = PQgetvalue(r, row, col);
  switch (PQftype(r, col)) {
    case 20:  // int8
    case 21:  // int2
    case 23:  // int4
      return QVariant(QByteArray(v).toLongLong());
    case 700:  // float4
    case 701:  // float8
    case 1700:  // numeric
      return QVariant(QByteArray(v).toDouble());
    case 16:  // bool
      return QVariant(v[0] == 't');
    default:
      return QVariant(QString::fromUtf8(v, PQgetlength(r, row, col)));
  }
}

QueryResult runPostgres(PGconn* conn, const QString& sql, int timeoutMs) {
  pgCommand(conn, "BEGIN READ ONLY");
  struct Rollback {
    PGconn* c;
    ~Rollback() { PQclear(PQexec(c, "ROLLBACK")); }
  } rollback{conn};
  pgCommand(conn, QStringLiteral("SET LOCAL statement_timeout = %1").arg(timeoutMs).toLatin1().constData());
  const QByteArray text = sql.toUtf8();
  // The extended protocol takes exactly one statement.
  PgResult res{PQexecParams(conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)};
  const ExecStatusType status = PQresultStatus(res.r);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    const char* state = PQresultErrorField(res.r, PG_DIAG_SQLSTATE);
    if (state && qstrcmp(state, "57014") == 0) throw QueryTimedOut(secondsOf(timeoutMs));
    throw DbError(QString::fromUtf8(PQresultErrorMessage(res.r)).trimmed(), DbError::Kind::Other, sql);
  }
  QueryResult result;
  const int columns = PQnfields(res.r);
  for (int c = 0; c < columns; ++c) result.columns << QString::fromUtf8(PQfname(res.r, c));
  const int rows = PQntuples(res.r);
  result.rows.reserve(rows);
  for (int r = 0; r < rows; ++r) {
    QVariantList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) row << pgValue(res.r, r, c);
    result.rows.append(std::move(row));
  }
  return result;
}

}  // namespace

QueryResult runReadOnlyQuery(const ConnectionInfo& info, const QString& sql, int timeoutMs) {
  OwnConnection connection(info);
  if (info.engine == Engine::SQLite) return runSqlite(connection.handle<sqlite3>("sqlite3*", "sqlite3*"), sql, timeoutMs);
  return runPostgres(connection.handle<PGconn>("PGconn*", "pg_conn*"), sql, timeoutMs);
}
