// The administrator's typed statement on a server (shell/query_execute.h).
#include <libpq-fe.h>

#include <QHash>
#include <QRegularExpression>
#include <memory>

#include "books/reader_role.h"
#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "shell/query_connection.h"
#include "shell/query_execute.h"
#include "shell/query_execute_engines.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"

namespace typedstatement {
namespace {

using queryconn::PgResult;
using queryconn::pgErrorText;
using queryconn::secondsOf;

// A statement of the program's own, with text values.
PgResult pgRun(PGconn* conn, const QString& sql, const QStringList& values = {}) {
  QList<QByteArray> bytes;
  QList<const char*> pointers;
  for (const QString& v : values) bytes << v.toUtf8();
  for (const QByteArray& b : bytes) pointers << b.constData();
  const QByteArray text = sql.toUtf8();
  PgResult res{PQexecParams(conn, text.constData(), static_cast<int>(pointers.size()), nullptr,
                                 pointers.isEmpty() ? nullptr : pointers.constData(), nullptr, nullptr, 0)};
  const ExecStatusType status = PQresultStatus(res.r);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw DbError(pgErrorText(res.r, conn), DbError::Kind::Other, sql);
  return res;
}

// The server refused the typed statement: as the tool tells it. A refusal of
// a right names what was refused (a table of the books, a function, or the
// server's own words); a cancelled statement ran past its time; a lock it
// would have waited for is told as a query's is; any other failure is the
// statement's own, with the server's text.
[[noreturn]] void throwTypedPgFailure(const PGresult* r, PGconn* conn, const QString& sql, int timeoutMs) {
  const QString text = pgErrorText(r, conn);
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const QString message = primary ? QString::fromUtf8(primary) : text;
  if (state && qstrcmp(state, "57014") == 0) throw QueryTimedOut(secondsOf(timeoutMs));
  if (state && qstrcmp(state, "55P03") == 0) throw AppError(querytext::noLockWait() + QLatin1Char('\r') + ltrIsolate(text));
  if (state && qstrcmp(state, "42601") == 0 && message.contains(QLatin1String("multiple commands")))
    throw AppError(querytext::oneStatementOnly());
  if (state && qstrcmp(state, "42501") == 0) {
    static const QRegularExpression object(
        QStringLiteral("^(permission denied for|must be owner of) (table|view|relation|sequence|materialized view|"
                       "function|procedure) \"?([^\" ]+)\"?$"));
    const QRegularExpressionMatch m = object.match(message);
    if (m.hasMatch()) {
      const QString kind = m.captured(2);
      const QString name = m.captured(3);
      if (kind == QLatin1String("function") || kind == QLatin1String("procedure"))
        throw StatementRefused(querytext::functionRefused(ltrIsolate(name)));
      if (declaredBooksNames().contains(name.toLower()) || findTable(name))
        throw StatementRefused(m.captured(1) == QLatin1String("must be owner of")
                                   ? querytext::booksStructureRefused(booksName(name))
                                   : querytext::booksWriteRefused(booksName(name)));
    }
    throw StatementRefused(querytext::rightRefused(ltrIsolate(message)));
  }
  throw DbError(text, DbError::Kind::Other, sql);
}

// The dependencies on the books' relations and their row types, each as a
// text of the dependent and the depended-on, with the depended-on table's
// name.
QHash<QString, QString> booksDependencies(PGconn* conn, const QString& booksSchema) {
  QHash<QString, QString> out;
  PgResult res = pgRun(
      conn,
      QStringLiteral("SELECT d.classid::oid::text || ' ' || d.objid::text || ' ' || d.objsubid::text || ' ' || "
                     "d.refclassid::oid::text || ' ' || d.refobjid::text || ' ' || d.refobjsubid::text, c.relname "
                     "FROM pg_catalog.pg_depend d JOIN pg_catalog.pg_class c ON "
                     "(d.refclassid = 'pg_catalog.pg_class'::regclass AND d.refobjid = c.oid) OR "
                     "(d.refclassid = 'pg_catalog.pg_type'::regclass AND d.refobjid = c.reltype) "
                     "WHERE c.relnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = $1)"),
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
    case Fault::None: break;
  }
  return role.reason;
}

}  // namespace

void runOnServer(const ConnectionInfo& info, const QString& text, int timeoutMs) {
  const std::unique_ptr<Database> db = Database::open(info);
  const StatementRole role = prepareStatementRole(*db);
  if (!role.ready) throw AppError(querytext::noStatementRole(info.user, role.name, statementRoleReason(role)));
  db->clearStatementCache();
  PGconn* conn = queryconn::pgHandle(db->sql());

  pgRun(conn, QStringLiteral("BEGIN"));
  queryconn::PgRollback rollback{conn};
  pgRun(conn, QStringLiteral("SET LOCAL statement_timeout = %1").arg(timeoutMs));
  // A typed statement waits for no lock: not for a table another computer
  // holds, nor for the sessions' advisory lock (see the query runner).
  pgRun(conn, QStringLiteral("SET LOCAL lock_timeout = %1").arg(queryconn::kLockWaitMs));
  const QString booksSchema =
      QString::fromUtf8(PQgetvalue(pgRun(conn, QStringLiteral("SELECT current_schema()")).r, 0, 0));
  auto scalarText = [&](const QString& sql, const QStringList& values) {
    PgResult res = pgRun(conn, sql, values);
    return PQntuples(res.r) > 0 ? QString::fromUtf8(PQgetvalue(res.r, 0, 0)) : QString();
  };
  const QString own = scalarText(QStringLiteral("SELECT quote_ident($1)"), {role.name});
  const QString books = scalarText(QStringLiteral("SELECT quote_ident($1)"), {booksSchema});
  // The schema of its own tables, made by the session's user (it cannot
  // drop or rename it), dropped again below when nothing is kept in it.
  if (scalarText(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = $1"), {role.name}) ==
      QLatin1String("0")) {
    pgRun(conn, QStringLiteral("CREATE SCHEMA %1").arg(own));
    pgRun(conn, QStringLiteral("GRANT USAGE, CREATE ON SCHEMA %1 TO %1").arg(own));
  }
  const QHash<QString, QString> before = booksDependencies(conn, booksSchema);

  // Its own tables first, then the books' (read only).
  pgRun(conn, QStringLiteral("SET LOCAL search_path = %1, %2").arg(own, books));
  pgRun(conn, QStringLiteral("SET LOCAL ROLE %1").arg(own));
  // Inside a function that takes on the role, the server refuses any change
  // of the role or the session's user (SET ROLE, RESET ROLE, SET SESSION
  // AUTHORIZATION, set_config), in a DO block or a function too; a function
  // of this session's temporary schema, which no other session sees and
  // which goes with the connection.
  pgRun(conn, QStringLiteral("CREATE FUNCTION pg_temp.daftar_typed_statement(text) RETURNS void LANGUAGE plpgsql "
                             "SECURITY DEFINER AS $daftar$BEGIN EXECUTE $1; END$daftar$"));
  const QByteArray typed = text.toUtf8();
  {
    // The server takes one statement a text when it prepares it.
    PgResult prepared{PQprepare(conn, "", typed.constData(), 0, nullptr)};
    if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK) throwTypedPgFailure(prepared.r, conn, text, timeoutMs);
  }
  {
    const char* values[] = {typed.constData()};
    PgResult ran{PQexecParams(conn, "SELECT pg_temp.daftar_typed_statement($1)", 1, nullptr, values, nullptr,
                                   nullptr, 0)};
    if (PQresultStatus(ran.r) != PGRES_TUPLES_OK) throwTypedPgFailure(ran.r, conn, text, timeoutMs);
  }
  pgRun(conn, QStringLiteral("RESET ROLE"));

  // Nothing it made may depend on the books: a view, a function's body, a
  // column of a table's row type or a reference would stand in the way of
  // the program's own changes of its tables.
  const QHash<QString, QString> after = booksDependencies(conn, booksSchema);
  for (auto it = after.constBegin(); it != after.constEnd(); ++it)
    if (!before.contains(it.key())) throw StatementRefused(querytext::booksStructureRefused(booksName(it.value())));

  // An empty schema is no part of the database: dropped when nothing is in
  // it (a failure, another's object or no right to drop it, keeps it).
  pgRun(conn, QStringLiteral("SAVEPOINT daftar_own_schema"));
  bool kept = false;
  try {
    pgRun(conn, QStringLiteral("DROP SCHEMA %1").arg(own));
    pgRun(conn, QStringLiteral("RELEASE SAVEPOINT daftar_own_schema"));
  } catch (const DbError&) {
    pgRun(conn, QStringLiteral("ROLLBACK TO SAVEPOINT daftar_own_schema"));
    kept = true;
  }
  // The query tool reads the user's own tables too (its reader, where the
  // database has one): what the role made, it lets the reader read.
  const QString reader = readerRoleName(info.database);
  if (kept && scalarText(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_roles WHERE rolname = $1"), {reader}) ==
                  QLatin1String("1")) {
    const QString quotedReader = scalarText(QStringLiteral("SELECT quote_ident($1)"), {reader});
    pgRun(conn, QStringLiteral("SAVEPOINT daftar_own_reader"));
    try {
      pgRun(conn, QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(own, quotedReader));
      pgRun(conn, QStringLiteral("SET LOCAL ROLE %1").arg(own));
      pgRun(conn, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(own, quotedReader));
      pgRun(conn, QStringLiteral("RESET ROLE"));
      pgRun(conn, QStringLiteral("RELEASE SAVEPOINT daftar_own_reader"));
    } catch (const DbError&) {
      pgRun(conn, QStringLiteral("ROLLBACK TO SAVEPOINT daftar_own_reader"));
    }
  }
  pgRun(conn, QStringLiteral("COMMIT"));
  rollback.done = true;
}

}  // namespace typedstatement
