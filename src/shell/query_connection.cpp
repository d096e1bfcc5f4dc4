#include "shell/query_connection.h"

#include <sys/socket.h>

#include <QSqlQuery>
#include <QThread>

#include "books/reader_role.h"
#include "shell/query_texts.h"

namespace queryconn {

namespace {

// How long past the tool's time the server's own stop (the statement
// timeout) is given before the program ends the session; and how long a
// statement asked to stop is given.
constexpr int kEndGraceMs = 1000;
// How often the program calls the caller's `whileWaiting`, and looks again
// whether a session it ended has gone.
constexpr int kDeadlineTurnMs = 50;
constexpr int kSessionLookMs = 10;

}  // namespace

void SessionDeadline::start() {
  if (started_) return;
  started_ = true;
  deadline_ = QDeadlineTimer(qint64(timeoutMs_) + kEndGraceMs);
}

void SessionDeadline::stopSoon() {
  if (stopping_) return;
  stopping_ = true;
  stop_ = QDeadlineTimer(kEndGraceMs);
}

bool SessionDeadline::due() const { return passed() || (stopping_ && stop_.hasExpired()); }

void SessionDeadline::await(const std::function<void()>& whileWaiting) {
  while (PQisBusy(conn_)) {
    const int socket = PQsocket(conn_);
    if (socket < 0) return;  // PQgetResult tells what failed
    // Until something comes, or the next turn of the caller's, or the next
    // moment the program acts at.
    qint64 wait = whileWaiting ? kDeadlineTurnMs : -1;
    const auto within = [&wait](const QDeadlineTimer& t) {
      const qint64 left = t.remainingTime();
      if (left >= 0) wait = wait < 0 ? left : qMin(wait, left);
    };
    if (ended_) {
      within(givenUp_);
    } else {
      if (started_) within(deadline_);
      if (stopping_) within(stop_);
    }
    pollfd ready{socket, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(qMin<qint64>(wait, 1'000'000'000))) < 0 && errno != EINTR) return;
    if (!PQconsumeInput(conn_)) return;
    if (whileWaiting) whileWaiting();
    if (!ended_ && due()) {
      end(whileWaiting);
    } else if (ended_ && givenUp_.hasExpired()) {
      // The server's closing never came (the session could not be ended):
      // the program gives the connection up, and libpq finds its end.
      ::shutdown(socket, SHUT_RDWR);
    }
  }
}

PgResult SessionDeadline::result(bool sent, const std::function<void()>& whileWaiting) {
  PgResult kept{nullptr};
  if (!sent) return kept;
  for (;;) {
    await(whileWaiting);
    PgResult next{PQgetResult(conn_)};
    if (!next.r) break;
    if (kept.r && PQresultStatus(kept.r) == PGRES_FATAL_ERROR) continue;
    kept = std::move(next);
  }
  return kept;
}

void SessionDeadline::end(const std::function<void()>& whileWaiting) {
  ended_ = true;
  atTime_ = passed();
  // The server's closing of the connection is read for as long again.
  struct ThenRead {
    QDeadlineTimer& givenUp;
    ~ThenRead() { givenUp = QDeadlineTimer(kSessionEndWaitMs); }
  } thenRead{givenUp_};
  const int pid = PQbackendPID(conn_);
  QDeadlineTimer bound(kSessionEndWaitMs);
  for (;;) {
    try {
      OwnServerConnection other(Database::open(info_));
      Database& db = other.db();
      db.scalar(QStringLiteral("SELECT pg_catalog.pg_terminate_backend(?)"), {pid});
      // Gone from the server's list of sessions: its transaction is over.
      while (db.scalar(QStringLiteral("SELECT pg_catalog.count(*) FROM pg_catalog.pg_stat_activity WHERE pid "
                                      "OPERATOR(pg_catalog.=) ?"),
                       {pid})
                 .toInt() > 0 &&
             !bound.hasExpired()) {
        if (whileWaiting) whileWaiting();
        QThread::msleep(kSessionLookMs);
      }
      if (!transaction_.isEmpty())
        committed_ = db.scalar(QStringLiteral("SELECT pg_catalog.txid_status(?::pg_catalog.int8)"), {transaction_})
                         .toString() == QLatin1String("committed");
      return;
    } catch (const DbError&) {
      // The server took no new session at that moment: tried again within
      // the bound.
      if (bound.hasExpired()) return;
      QThread::msleep(kSessionLookMs * 10);
    }
  }
}

QString sessionEndingGrant(Database& db) {
  // pg_terminate_backend(integer) before version 14, (integer, bigint) since.
  QSqlQuery q = db.query(QStringLiteral(
      "SELECT pg_catalog.bool_and(pg_catalog.has_function_privilege(p.oid, 'EXECUTE')), "
      "pg_catalog.min(p.oid::pg_catalog.regprocedure::pg_catalog.text), pg_catalog.quote_ident(session_user) "
      "FROM pg_catalog.pg_proc p WHERE p.proname OPERATOR(pg_catalog.=) 'pg_terminate_backend' AND "
      "p.pronamespace OPERATOR(pg_catalog.=) 'pg_catalog'::pg_catalog.regnamespace"));
  if (!q.next() || q.value(0).toBool()) return QString();
  return QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.%1 TO %2")
      .arg(q.value(1).toString(), q.value(2).toString());
}

QString serverToolRefusal(Database& db, const QString& role, const QString& user, const QString& database) {
  if (!mayUsePlpgsql(db, role)) return querytext::plpgsqlNotGranted(role);
  if (const QString grant = sessionEndingGrant(db); !grant.isEmpty())
    return querytext::sessionsNotEnded(user, database, grant);
  return QString();
}

}  // namespace queryconn
