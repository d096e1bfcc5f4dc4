#pragma once
// What the query tool's runs on a connection of their own share (the user's
// query, shell/query_runner.h, and the typed statement, shell/query_execute.h):
// the driver's own handle, a server's result and a transaction left unfinished.

#include <libpq-fe.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <utility>

#include "foundation/db/database.h"

namespace queryconn {

// The longest a statement of the tool waits for a lock on a server (why, at
// the query runner's lock_timeout).
inline constexpr int kLockWaitMs = 10;

// A time in milliseconds as the whole seconds the user is told.
inline int secondsOf(int ms) { return (ms + 999) / 1000; }

// The driver's own handle of a connection; its type is named after the
// library's struct or its typedef, depending on the driver's build.
template <typename T>
T* driverHandle(const QSqlDatabase& db, const char* typeName, const char* structName) {
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  if (!handle.isValid() || (qstrcmp(handle.typeName(), typeName) != 0 && qstrcmp(handle.typeName(), structName) != 0))
    throw DbError(QStringLiteral("no driver handle"), DbError::Kind::Connection);
  return *static_cast<T* const*>(handle.data());
}

inline PGconn* pgHandle(const QSqlDatabase& db) { return driverHandle<PGconn>(db, "PGconn*", "pg_conn*"); }

// A server's result, cleared when it goes.
struct PgResult {
  PGresult* r = nullptr;
  explicit PgResult(PGresult* result) : r(result) {}
  PgResult(PgResult&& other) noexcept : r(std::exchange(other.r, nullptr)) {}
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  ~PgResult() { PQclear(r); }
};

// The server's words for a failed statement.
inline QString pgErrorText(const PGresult* r, PGconn* conn) {
  QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
  if (text.isEmpty()) text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
  return text;
}

// Rolls back the connection's transaction when it goes, unless `done`: what
// a stopped statement left unread is thrown away first.
struct PgRollback {
  PGconn* c;
  bool done = false;
  ~PgRollback() {
    if (done) return;
    while (PGresult* r = PQgetResult(c)) PQclear(r);
    PQclear(PQexec(c, "ROLLBACK"));
  }
};

}  // namespace queryconn
