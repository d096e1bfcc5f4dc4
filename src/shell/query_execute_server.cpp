// The administrator's typed statement on a server (shell/query_execute.h).
#include <libpq-fe.h>

#include <QHash>
#include <functional>
#include <memory>

#include "books/reader_role.h"
#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "shell/query_child.h"
#include "shell/query_connection.h"
#include "shell/query_execute.h"
#include "shell/query_execute_engines.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"

namespace typedstatement {
namespace {

// The most a statement may write in temporary files on the server (sorts,
// hashes, held cursors): what the user's queries may hold.
qint64 statementTemporaryBytes() { return ReadLimits{}.heapBytes(); }

using queryconn::PgResult;
using queryconn::pgErrorText;
using queryconn::pgRun;
using queryconn::scalarText;
using queryconn::secondsOf;

// The server refused the typed statement: as the tool tells it. A refusal of
// a right names what was refused (a table of the books, a function, or the
// server's own words); a cancelled statement ran past its time; a lock it
// would have waited for is told as a query's is; temporary files past their
// bound as a query's are; any other failure is the statement's own, with the
// server's words.
[[noreturn]] void throwTypedPgFailure(const PGresult* r, PGconn* conn, const QString& sql, int timeoutMs) {
  const QString text = pgErrorText(r, conn);
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const QString message = primary ? QString::fromUtf8(primary) : text;
  if (state && qstrcmp(state, "57014") == 0) throw QueryTimedOut(secondsOf(timeoutMs));
  if (state && qstrcmp(state, "55P03") == 0) throw AppError(querytext::noLockWait() + QLatin1Char('\r') + ltrIsolate(text));
  if (state && qstrcmp(state, "53400") == 0 && message.contains(QLatin1String("temp_file_limit")))
    throw AppError(querytext::tooMuchTemporarySpace(
        static_cast<int>((statementTemporaryBytes() + 1024 * 1024 - 1) / (1024 * 1024))));
  if (state && qstrcmp(state, "42601") == 0 && message.contains(QLatin1String("multiple commands")))
    throw AppError(querytext::oneStatementOnly());
  if (state && qstrcmp(state, "42501") == 0) {
    if (const auto denied = queryconn::deniedObject(message)) {
      if (denied->isFunction()) throw StatementRefused(querytext::functionRefused(ltrIsolate(denied->name)));
      if (declaredBooksNames().contains(denied->name.toLower()) || findTable(denied->name))
        throw StatementRefused(denied->ownerOnly ? querytext::booksStructureRefused(booksName(denied->name))
                                                 : querytext::booksWriteRefused(booksName(denied->name)));
    }
    throw StatementRefused(querytext::rightRefused(ltrIsolate(message)));
  }
  throw StatementFailed(message, DbError::Kind::Other, sql);
}

// The dependencies on the books' relations and their row types, each as a
// text of the dependent and the depended-on, with the depended-on table's
// name. Every name of the catalogue's in full: the program's steps run on
// the search path below, and no object the statement made stands in for one.
QHash<QString, QString> booksDependencies(PGconn* conn, const QString& booksSchema) {
  QHash<QString, QString> out;
  PgResult res = pgRun(
      conn,
      QStringLiteral(
          "SELECT pg_catalog.concat_ws(' ', d.classid, d.objid, d.objsubid, d.refclassid, d.refobjid, d.refobjsubid), "
          "c.relname FROM pg_catalog.pg_depend d JOIN pg_catalog.pg_class c ON "
          "(d.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_class'::pg_catalog.regclass::pg_catalog.oid AND "
          "d.refobjid OPERATOR(pg_catalog.=) c.oid) OR "
          "(d.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_type'::pg_catalog.regclass::pg_catalog.oid AND "
          "d.refobjid OPERATOR(pg_catalog.=) c.reltype) "
          "WHERE c.relnamespace OPERATOR(pg_catalog.=) (SELECT n.oid FROM pg_catalog.pg_namespace n "
          "WHERE n.nspname OPERATOR(pg_catalog.=) $1::pg_catalog.name)"),
      {booksSchema});
  for (int i = 0; i < PQntuples(res.r); ++i)
    out.insert(QString::fromUtf8(PQgetvalue(res.r, i, 0)), QString::fromUtf8(PQgetvalue(res.r, i, 1)));
  return out;
}

// Why the role of typed statements is not ready: the server's words, else
// what it still holds, in the tool's words.
QString statementRoleReason(const StatementRole& role) {
  using Fault = StatementRole::Fault;
  const QString object = ltrIsolate(role.faultObject);
  switch (role.fault) {
    case Fault::BooksRight: return querytext::statementRoleHoldsBooksRight(object);
    case Fault::Owns: return querytext::statementRoleOwns(object);
    case Fault::CreatesInBooks: return querytext::statementRoleCreatesInBooks();
    case Fault::RunsFunction: return querytext::statementRoleRunsFunction(object);
    case Fault::NoTemporary: return querytext::statementRoleNoTemporary();
    case Fault::InSearchPath: return querytext::statementRoleInSearchPath();
    case Fault::NoSchema: return querytext::statementRoleNoSchema();
    case Fault::None: break;
  }
  return role.reason;
}

// What the statement's role keeps of its own, as a text to compare before
// and after the statement: its settings (for every database or one), its
// attributes a role may change of itself, and the changes this transaction
// made to the roles' rows (a password included, which only a superuser may
// read: his session compares it too).
QString ownRoleState(PGconn* conn, const QString& role, bool superuser) {
  return scalarText(
      conn,
      QStringLiteral("SELECT pg_catalog.concat_ws(' ', (SELECT pg_catalog.string_agg(s.setdatabase::pg_catalog.text "
                     "OPERATOR(pg_catalog.||) ':' OPERATOR(pg_catalog.||) "
                     "pg_catalog.array_to_string(s.setconfig, ','), ';' ORDER BY s.setdatabase) FROM "
                     "pg_catalog.pg_db_role_setting s WHERE s.setrole OPERATOR(pg_catalog.=) r.oid), r.rolvaliduntil, r.rolconnlimit, "
                     "pg_catalog.pg_stat_get_xact_tuples_updated('pg_catalog.pg_authid'::pg_catalog.regclass), %1) "
                     "FROM pg_catalog.pg_roles r WHERE r.rolname OPERATOR(pg_catalog.=) $1::pg_catalog.name")
          .arg(superuser ? QStringLiteral("(SELECT pg_catalog.md5(a.rolpassword) FROM pg_catalog.pg_authid a WHERE "
                                          "a.oid OPERATOR(pg_catalog.=) r.oid)")
                         : QStringLiteral("NULL")),
      {role});
}

// The settings of the program's own steps, before the statement and again
// after it: a search path of the server's catalogue alone (the temporary
// schema after it, which holds no function or operator the server would
// find), the texts as the driver reads them, the tool's time and no wait
// for a lock.
void programSettings(PGconn* conn, int timeoutMs) {
  pgRun(conn, QStringLiteral("SET LOCAL search_path = pg_catalog, pg_temp"));
  pgRun(conn, QStringLiteral("SET LOCAL client_encoding = 'UTF8'"));
  pgRun(conn, QStringLiteral("SET LOCAL statement_timeout = %1").arg(timeoutMs));
  // A typed statement waits for no lock: not for a table another computer
  // holds, nor for the sessions' advisory lock (see the query runner).
  pgRun(conn, QStringLiteral("SET LOCAL lock_timeout = %1").arg(queryconn::kLockWaitMs));
  // A session whose program has gone ends (what the statement left to its
  // commit included).
  if (PQserverVersion(conn) >= queryconn::kProgramGoneCheckVersion)
    pgRun(conn, QStringLiteral("SET LOCAL client_connection_check_interval = %1").arg(queryconn::kProgramGoneCheckMs));
}

// Who may bound the temporary files of the statement (temp_file_limit, a
// superuser's setting that the statement's role may not set, so that no text
// lifts its own bound): the session's user where he is a superuser, else the
// reader of the user's queries, which holds the right to set it.
struct TemporaryBound {
  bool bySession = false;
  QString reader;  // quoted; empty when by the session
};

// Sets the bound of the statement's temporary files, leaving the session's
// user or the reader as the current role.
void setTemporaryBound(PGconn* conn, const TemporaryBound& bound) {
  if (!bound.bySession) pgRun(conn, QStringLiteral("SET LOCAL ROLE %1").arg(bound.reader));
  pgRun(conn, QStringLiteral("SET LOCAL temp_file_limit = %1").arg(statementTemporaryBytes() / 1024));
}

}  // namespace

void runOnServer(const ConnectionInfo& info, const QString& text, int timeoutMs,
                 const std::function<void()>& whileWaiting) {
  // Ended before Execute returns, whichever way it returns (see
  // OwnServerConnection); the transaction below rolls back first.
  queryconn::OwnServerConnection connection(Database::open(info));
  Database& db = connection.db();
  // A session that would find what the role makes before the server's own
  // takes the role's schema for the books': nothing is made ready in it. No
  // superuser's run mends that: the setting that names the schema must go.
  const QString inSearchPath = querytext::statementsNotRun(
      querytext::roleSchemaInSearchPath(ltrIsolate(statementRoleName(info.database))));
  if (statementSchemaInSearchPath(db)) throw AppError(inSearchPath);
  // The reader first: it reads what the role keeps, and it may bound the
  // role's temporary files.
  const ReaderRole reader = prepareReaderRole(db);
  const StatementRole role = prepareStatementRole(db);
  if (!role.ready) {
    if (role.fault == StatementRole::Fault::InSearchPath) throw AppError(inSearchPath);
    // Only where the session's user is no superuser would the superuser's
    // run make it ready.
    throw AppError(role.bySuperuser ? querytext::statementsNotRun(statementRoleReason(role))
                                    : querytext::noStatementRole(info.user, role.name, statementRoleReason(role)));
  }
  // Its wrapper below is the role's, in plpgsql; and the program ends the
  // session itself should the statement run past its time.
  if (const QString refusal = queryconn::serverToolRefusal(db, role.name, info.user, info.database); !refusal.isEmpty())
    throw AppError(querytext::statementsNotRun(refusal));
  TemporaryBound bound;
  bound.bySession = role.bySuperuser;
  if (!bound.bySession) {
    if (!reader.ready || !reader.setsTempFileLimit)
      throw AppError(querytext::noStatementRole(info.user, role.name,
                                                reader.reason.isEmpty() ? querytext::statementRoleNoTemporaryBound()
                                                                        : reader.reason));
    bound.reader = db.scalar(QStringLiteral("SELECT pg_catalog.quote_ident(?)"), {reader.name}).toString();
  }
  const QString booksSchema = db.scalar(QStringLiteral("SELECT pg_catalog.current_schema()")).toString();
  db.clearStatementCache();
  PGconn* conn = connection.handle();

  pgRun(conn, QStringLiteral("BEGIN"));
  queryconn::PgRollback rollback{conn};
  programSettings(conn, timeoutMs);
  const QString own = scalarText(conn, QStringLiteral("SELECT pg_catalog.quote_ident($1)"), {role.name});
  const QString books = scalarText(conn, QStringLiteral("SELECT pg_catalog.quote_ident($1)"), {booksSchema});
  const QHash<QString, QString> before = booksDependencies(conn, booksSchema);
  const QString roleBefore = ownRoleState(conn, role.name, bound.bySession);

  setTemporaryBound(conn, bound);
  pgRun(conn, QStringLiteral("SET LOCAL ROLE %1").arg(own));
  // The statement runs inside a function that takes on the role (SECURITY
  // DEFINER): there the server refuses any change of the role or the
  // session's user (SET ROLE, RESET ROLE, SET SESSION AUTHORIZATION,
  // set_config), in a DO block or a function too. A function of this
  // session's temporary schema, which no other session sees and which goes
  // with the connection; its own search path (its tables first, then the
  // books', read only) holds for the statement alone. Before it returns, the
  // triggers the statement put off to the end of the transaction run, and the
  // cursors it left open close: at the commit they would run as the session's
  // user.
  pgRun(conn, QStringLiteral("CREATE FUNCTION pg_temp.daftar_typed_statement(pg_catalog.text) RETURNS void "
                             "LANGUAGE plpgsql SECURITY DEFINER SET search_path = %1, %2 AS $daftar$BEGIN "
                             "EXECUTE $1; SET CONSTRAINTS ALL IMMEDIATE; EXECUTE 'CLOSE ALL'; END$daftar$")
                   .arg(own, books));
  const QByteArray typed = text.toUtf8();
  // The tool's time runs from the statement's first step, kept by the
  // program as well (see SessionDeadline): a DO block or a function that
  // catches the statement timeout's cancelling is ended with its session,
  // and nothing of it is committed.
  queryconn::SessionDeadline deadline(info, conn, timeoutMs);
  {
    // The server takes one statement a text when it prepares it; its names
    // are found as the statement finds them.
    pgRun(conn, QStringLiteral("SET LOCAL search_path = %1, %2").arg(own, books));
    deadline.start();
    PgResult prepared =
        deadline.result(PQsendPrepare(conn, "", typed.constData(), 0, nullptr) != 0, whileWaiting);
    if (deadline.timedOut()) throw QueryTimedOut(secondsOf(timeoutMs));
    if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK) throwTypedPgFailure(prepared.r, conn, text, timeoutMs);
    pgRun(conn, QStringLiteral("SET LOCAL search_path = pg_catalog, pg_temp"));
  }
  {
    const char* values[] = {typed.constData()};
    PgResult ran = deadline.result(PQsendQueryParams(conn, "SELECT pg_temp.daftar_typed_statement($1::pg_catalog.text)",
                                                     1, nullptr, values, nullptr, nullptr, 0) != 0,
                                   whileWaiting);
    if (deadline.timedOut()) throw QueryTimedOut(secondsOf(timeoutMs));
    if (PQresultStatus(ran.r) != PGRES_TUPLES_OK) throwTypedPgFailure(ran.r, conn, text, timeoutMs);
  }
  // Nothing the statement set outlives it: a setting it made for the
  // session (which outlasts the function, as a search path would) or for the
  // transaction goes back to the session's own before the program's steps.
  pgRun(conn, QStringLiteral("RESET ROLE"));
  pgRun(conn, QStringLiteral("RESET ALL"));
  programSettings(conn, timeoutMs);

  // The role's own settings and password are the program's: the role may
  // change them of itself (ALTER ROLE CURRENT_USER), and a search path of its
  // schema there once kept every later Execute out.
  if (ownRoleState(conn, role.name, bound.bySession) != roleBefore)
    throw StatementRefused(querytext::ownRoleRefused(ltrIsolate(role.name)));

  // Nothing it made may depend on the books: a view, a function's body, a
  // column of a table's row type or a reference would stand in the way of
  // the program's own changes of its tables.
  const QHash<QString, QString> after = booksDependencies(conn, booksSchema);
  for (auto it = after.constBegin(); it != after.constEnd(); ++it)
    if (!before.contains(it.key())) throw StatementRefused(querytext::booksStructureRefused(booksName(it.value())));

  // The query tool reads the user's own tables too, under its reader: the
  // tables the role made that the reader may not read yet, it lets it read
  // (only the new ones, so that two statements at once meet in nothing).
  // What it made to be run (a function, an operator's or aggregate's) the
  // reader may not run: it could change a read's settings, work_mem among
  // them, which every role may set, and so lift the read's bounds. The role
  // takes each new one from everyone and from the reader.
  if (reader.ready) {
    const QString runnable =
        scalarText(conn,
                   QStringLiteral("SELECT pg_catalog.string_agg(p.oid::pg_catalog.regprocedure::pg_catalog.text, ', ') "
                                  "FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid "
                                  "OPERATOR(pg_catalog.=) p.pronamespace WHERE n.nspname OPERATOR(pg_catalog.=) "
                                  "$1::pg_catalog.name AND pg_catalog.has_function_privilege($2::pg_catalog.name, "
                                  "p.oid, 'EXECUTE')"),
                   {role.name, reader.name});
    if (!runnable.isEmpty()) {
      pgRun(conn, QStringLiteral("SET LOCAL ROLE %1").arg(own));
      pgRun(conn, QStringLiteral("REVOKE ALL ON ROUTINE %1 FROM PUBLIC, %2 CASCADE")
                      .arg(runnable, scalarText(conn, QStringLiteral("SELECT pg_catalog.quote_ident($1)"), {reader.name})));
      pgRun(conn, QStringLiteral("RESET ROLE"));
    }
    const QString unread = scalarText(
        conn,
        QStringLiteral("SELECT pg_catalog.string_agg(pg_catalog.quote_ident(n.nspname) OPERATOR(pg_catalog.||) '.' "
                       "OPERATOR(pg_catalog.||) pg_catalog.quote_ident(c.relname), ', ') FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) c.relnamespace "
                       "WHERE n.nspname OPERATOR(pg_catalog.=) $1::pg_catalog.name AND c.relkind IN ('r', 'v', 'm', "
                       "'p', 'f') AND NOT pg_catalog.has_table_privilege($2::pg_catalog.name, c.oid, 'SELECT')"),
        {role.name, reader.name});
    if (!unread.isEmpty()) {
      const QString quotedReader = scalarText(conn, QStringLiteral("SELECT pg_catalog.quote_ident($1)"), {reader.name});
      pgRun(conn, QStringLiteral("SAVEPOINT daftar_own_reader"));
      try {
        pgRun(conn, QStringLiteral("SET LOCAL ROLE %1").arg(own));
        pgRun(conn, QStringLiteral("GRANT SELECT ON %1 TO %2").arg(unread, quotedReader));
        pgRun(conn, QStringLiteral("RESET ROLE"));
        pgRun(conn, QStringLiteral("RELEASE SAVEPOINT daftar_own_reader"));
      } catch (const DbError&) {
        pgRun(conn, QStringLiteral("ROLLBACK TO SAVEPOINT daftar_own_reader"));
      }
    }
  }
  // The commit runs as the role, bounded as the statement was: anything of
  // the statement's that still runs at the commit (a trigger put off again
  // by a trigger) runs with the role's rights, never the session user's.
  setTemporaryBound(conn, bound);
  // The transaction's id, to read its fate by should the session be ended
  // while it commits.
  const QString transaction = scalarText(conn, QStringLiteral("SELECT pg_catalog.txid_current_if_assigned()"));
  pgRun(conn, QStringLiteral("SET LOCAL ROLE %1").arg(own));
  // Past its time nothing is committed; the commit itself, which may run
  // what the statement put off to it, is bounded by the same time.
  if (deadline.passed()) throw QueryTimedOut(secondsOf(timeoutMs));
  deadline.judgeTransaction(transaction);
  {
    PgResult committed = deadline.result(PQsendQuery(conn, "COMMIT") != 0, whileWaiting);
    rollback.done = true;
    if (deadline.ended()) {
      // Ended as it committed: told as it came out.
      if (deadline.committedBeforeItsEnd()) return;
      throw QueryTimedOut(secondsOf(timeoutMs));
    }
    if (PQresultStatus(committed.r) != PGRES_COMMAND_OK) throwTypedPgFailure(committed.r, conn, text, timeoutMs);
  }
}

}  // namespace typedstatement
