#pragma once
// What the query tool's runs on a connection of their own share (the user's
// query, shell/query_runner.h, and the typed statement, shell/query_execute.h):
// the driver's own handle, a server's result and a transaction left unfinished.

#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "foundation/db/database.h"

namespace queryconn {

// The longest a statement of the tool waits for a lock on a server (why, at
// the query runner's lock_timeout).
inline constexpr int kLockWaitMs = 10;

// How often the server looks, while a statement of the tool runs, whether the
// program is still at the other end (client_connection_check_interval, a
// server of version 14 or later): a session whose program has gone (closed,
// killed) ends within it, whatever its statement catches, rather than run on
// and keep a restore out.
inline constexpr int kProgramGoneCheckMs = 1000;
inline constexpr int kProgramGoneCheckVersion = 140000;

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
  PgResult& operator=(PgResult&& other) noexcept {
    if (this != &other) {
      PQclear(r);
      r = std::exchange(other.r, nullptr);
    }
    return *this;
  }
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

// A statement of the program's own, with text values. A statement the
// server cancelled because another session held what it needed is told as
// such (tried again, it may run).
inline PgResult pgRun(PGconn* conn, const QString& sql, const QStringList& values = {}) {
  QList<QByteArray> bytes;
  QList<const char*> pointers;
  for (const QString& v : values) bytes << v.toUtf8();
  for (const QByteArray& b : bytes) pointers << b.constData();
  const QByteArray text = sql.toUtf8();
  PgResult res{PQexecParams(conn, text.constData(), static_cast<int>(pointers.size()), nullptr,
                            pointers.isEmpty() ? nullptr : pointers.constData(), nullptr, nullptr, 0)};
  const ExecStatusType status = PQresultStatus(res.r);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    const char* state = PQresultErrorField(res.r, PG_DIAG_SQLSTATE);
    const bool others =
        state && (qstrcmp(state, "55P03") == 0 || qstrcmp(state, "40001") == 0 || qstrcmp(state, "40P01") == 0);
    throw DbError(pgErrorText(res.r, conn), others ? DbError::Kind::Busy : DbError::Kind::Other, sql);
  }
  return res;
}

// The first value a statement of the program's own gives, "" when it gives
// no row.
inline QString scalarText(PGconn* conn, const QString& sql, const QStringList& values = {}) {
  PgResult res = pgRun(conn, sql, values);
  return PQntuples(res.r) > 0 ? QString::fromUtf8(PQgetvalue(res.r, 0, 0)) : QString();
}

// The object a server's refusal of a right (SQLSTATE 42501) names, read
// from its primary message: "permission denied for <kind> <name>", or "must
// be owner of <kind> <name>" where the statement would have changed it.
struct DeniedObject {
  bool ownerOnly = false;
  QString kind;
  QString name;
  bool isFunction() const {
    return kind == QLatin1String("function") || kind == QLatin1String("procedure") ||
           kind == QLatin1String("aggregate") || kind == QLatin1String("routine");
  }
};

inline std::optional<DeniedObject> deniedObject(const QString& message) {
  static const QRegularExpression object(
      QStringLiteral("^(permission denied for|must be owner of) (table|view|relation|sequence|materialized view|"
                     "foreign table|schema|function|procedure|aggregate|routine|large object) \"?([^\"]+)\"?$"));
  const QRegularExpressionMatch m = object.match(message);
  if (!m.hasMatch()) return std::nullopt;
  return DeniedObject{m.captured(1) == QLatin1String("must be owner of"), m.captured(2), m.captured(3)};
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

// The longest the program waits for the server to end a session of the tool
// it has closed.
inline constexpr int kSessionEndWaitMs = 10'000;

// A connection of the tool's own to a server, closed when it goes, and not
// before the server has ended its session: the server closes its end of the
// connection only after the session has left its list of sessions, so that
// what the program does next does not meet it (a restore refuses while
// another session is on the database). What was rolled back or committed
// on it is done before it goes.
class OwnServerConnection {
 public:
  explicit OwnServerConnection(std::unique_ptr<Database> db) : db_(std::move(db)) {}
  OwnServerConnection(const OwnServerConnection&) = delete;
  OwnServerConnection& operator=(const OwnServerConnection&) = delete;
  ~OwnServerConnection() {
    // The socket is kept open a moment longer by a copy of its descriptor,
    // on which the server's end is read once the driver has said goodbye
    // (its closing message) and closed its own.
    int socket = -1;
    try {
      PGconn* conn = pgHandle(db_->sql());
      if (PQstatus(conn) == CONNECTION_OK && PQsocket(conn) >= 0) socket = ::dup(PQsocket(conn));
    } catch (const DbError&) {
    }
    db_.reset();
    if (socket < 0) return;
    QDeadlineTimer deadline(kSessionEndWaitMs);
    char buffer[512];
    for (;;) {
      pollfd end{socket, POLLIN, 0};
      const int ready = ::poll(&end, 1, static_cast<int>(qMax<qint64>(0, deadline.remainingTime())));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;  // the wait is over, or the socket failed
      const ssize_t read = ::read(socket, buffer, sizeof buffer);
      if (read == 0) break;  // the server's end
      if (read < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) break;
    }
    ::close(socket);
  }
  Database& db() { return *db_; }
  PGconn* handle() { return pgHandle(db_->sql()); }

 private:
  std::unique_ptr<Database> db_;
};

// The tool's time of a statement on a connection of the tool's own, kept
// by the program itself. The server's statement timeout stops a statement
// at that time as a rule, but a function or DO block can catch its
// cancelling (query_canceled) and run on, and a deferred trigger can run at
// the commit. A moment after the time the program ends the session itself,
// from another connection of its own (pg_terminate_backend: no statement
// catches it, and the server rolls back what the session had not
// committed), and waits until the server has let the session go.
//
// The user's statement is sent on the connection with the send forms of
// libpq (PQsendPrepare, PQsendQueryParams...), and its results are waited
// for here rather than in PQgetResult, which would wait past any time.
class SessionDeadline {
 public:
  SessionDeadline(const ConnectionInfo& info, PGconn* conn, int timeoutMs)
      : info_(info), conn_(conn), timeoutMs_(timeoutMs) {}
  SessionDeadline(const SessionDeadline&) = delete;
  SessionDeadline& operator=(const SessionDeadline&) = delete;

  // Starts counting the time, when the first text of the user's goes to the
  // server; a later call changes nothing.
  void start();
  // The time and its moment of grace have passed.
  bool passed() const { return started_ && deadline_.hasExpired(); }
  // The program ended the session because its time was up.
  bool timedOut() const { return ended_ && atTime_; }
  // The program ended the session (at the time, or once a statement asked to
  // stop went on).
  bool ended() const { return ended_; }
  // A statement the program asked to stop (its rows are enough) is given a
  // moment to do so; the session is ended after it.
  void stopSoon();
  // The transaction (its id as the server gives it, "" for none) whose fate
  // is read once the session has been ended: whether the commit the session
  // was running got through first.
  void judgeTransaction(const QString& id) { transaction_ = id; }
  bool committedBeforeItsEnd() const { return committed_; }

  // Waits until the connection's next result can be had without blocking,
  // calling `whileWaiting` (when given) every few hundredths of a second;
  // ends the session once its time is up.
  void await(const std::function<void()>& whileWaiting);
  // The result of what was sent (`sent`, as the send form said): the first
  // that failed, else the last, waited for as await does; null when nothing
  // could be sent or had.
  PgResult result(bool sent, const std::function<void()>& whileWaiting);

 private:
  void end(const std::function<void()>& whileWaiting);
  bool due() const;

  ConnectionInfo info_;
  PGconn* conn_;
  int timeoutMs_;
  QDeadlineTimer deadline_;
  QDeadlineTimer stop_;
  QDeadlineTimer givenUp_;
  bool started_ = false;
  bool stopping_ = false;
  bool ended_ = false;
  bool atTime_ = false;
  QString transaction_;
  bool committed_ = false;
};

// Whether the connected user may end his own sessions on the server
// (pg_terminate_backend, which the program's readiness takes from everyone
// but the database's owner): SessionDeadline needs it. Where he may not, the
// statement that gives it him, for the message.
QString sessionEndingGrant(Database& db);

// Why neither tool can run on the server as `role` (the reader, or the role
// of typed statements) for the connected user `user` of `database`: the role
// may not use plpgsql, in which its functions are made, or the user may not
// end his own sessions (sessionEndingGrant); each told with what the server's
// administrator must grant. "" when both can.
QString serverToolRefusal(Database& db, const QString& role, const QString& user, const QString& database);

}  // namespace queryconn
