#include "shell/query_execute.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <memory>

#include "books/reader_role.h"
#include "books/schema/schema.h"
#include "foundation/text/bidi_text.h"
#include "shell/query_connection.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"

namespace {

using queryconn::PgResult;
using queryconn::pgErrorText;
using queryconn::secondsOf;

// The names of the books' tables, views and indexes, in lower case, as the
// schema declares them.
QSet<QString> declaredBooksNames() {
  QSet<QString> names;
  for (const TableDef& t : schemaTables()) names << t.name.toLower();
  for (const ViewDef& v : schemaViews()) names << v.name.toLower();
  for (const IndexDef& i : schemaIndexes()) names << i.name.toLower();
  return names;
}

// A refusal as the user reads it: the books' names in lower case, as the
// server gives them, each name a left-to-right isolate.
QString booksName(const QString& name) { return ltrIsolate(name.toLower()); }

// ---------------------------------------------------------------- SQLite

// What the authorizer of the typed statement keeps while SQLite prepares and
// runs it.
struct TypedStatementGuard {
  enum class Refusal { None, BooksWrite, BooksStructure, Setting, OtherFile, Transaction, Function, Other };

  QSet<QString> books;  // lower case
  // Reading the definitions the statement made: everything passes, and the
  // first table of the books read is kept.
  bool checking = false;
  QString booksRead;
  // The statement makes, changes or drops a table of the user's own: SQLite
  // writes its own records of it (a key counter, statistics) on its behalf.
  bool ownDefinition = false;
  bool stepping = false;  // the statement runs (VACUUM attaches its copy then)
  Refusal refusal = Refusal::None;
  QString what;

  bool isBooks(const QString& name) const { return !name.isEmpty() && books.contains(name.toLower()); }

  int refuse(Refusal r, const QString& w) {
    if (refusal == Refusal::None) {
      refusal = r;
      what = w;
    }
    return SQLITE_DENY;
  }

  QString text() const {
    switch (refusal) {
      case Refusal::BooksWrite: return querytext::booksWriteRefused(booksName(what));
      case Refusal::BooksStructure: return querytext::booksStructureRefused(booksName(what));
      case Refusal::Setting: return querytext::settingRefused(ltrIsolate(what));
      case Refusal::OtherFile: return querytext::otherFileRefused(ltrIsolate(what));
      case Refusal::Transaction: return querytext::transactionRefused(ltrIsolate(what));
      case Refusal::Function: return querytext::functionRefused(ltrIsolate(what));
      default: return querytext::statementRefused(ltrIsolate(what));
    }
  }
};

// SQLite's tables that record the definitions themselves: SQLite writes them
// for a CREATE or DROP it authorizes separately, and refuses any other write
// of them while the schema is not writable (which no setting here makes it).
bool isSchemaRecord(const QString& table) {
  static const QSet<QString> records = {QStringLiteral("sqlite_master"), QStringLiteral("sqlite_schema"),
                                        QStringLiteral("sqlite_temp_master"), QStringLiteral("sqlite_temp_schema")};
  return records.contains(table.toLower());
}

// The settings (PRAGMA) a typed statement may use: those that read a table's
// layout or check the file, and those of its own connection alone; and any
// setting read without a value, except those whose reading does work on the
// file (a checkpoint, an analysis, a vacuum).
bool settingAllowed(const QString& pragma, bool withValue) {
  static const QSet<QString> anyUse = {
      QStringLiteral("table_info"),       QStringLiteral("table_xinfo"),       QStringLiteral("table_list"),
      QStringLiteral("index_info"),       QStringLiteral("index_xinfo"),       QStringLiteral("index_list"),
      QStringLiteral("foreign_key_list"), QStringLiteral("foreign_key_check"), QStringLiteral("integrity_check"),
      QStringLiteral("quick_check"),      QStringLiteral("collation_list"),    QStringLiteral("database_list"),
      QStringLiteral("function_list"),    QStringLiteral("module_list"),       QStringLiteral("pragma_list"),
      QStringLiteral("compile_options"),  QStringLiteral("data_version"),      QStringLiteral("foreign_keys"),
      QStringLiteral("defer_foreign_keys"), QStringLiteral("recursive_triggers"), QStringLiteral("case_sensitive_like"),
      QStringLiteral("cache_size"),
  };
  static const QSet<QString> working = {QStringLiteral("wal_checkpoint"), QStringLiteral("optimize"),
                                        QStringLiteral("shrink_memory"), QStringLiteral("incremental_vacuum")};
  const QString name = pragma.toLower();
  return anyUse.contains(name) || (!withValue && !working.contains(name));
}

int typedStatementAuthorizer(void* data, int action, const char* a1, const char* a2, const char*,
                             const char* trigger) {
  auto* g = static_cast<TypedStatementGuard*>(data);
  const QString n1 = a1 ? QString::fromUtf8(a1) : QString();
  const QString n2 = a2 ? QString::fromUtf8(a2) : QString();
  using R = TypedStatementGuard::Refusal;
  if (g->checking) {
    if (action == SQLITE_READ && g->booksRead.isEmpty() && g->isBooks(n1)) g->booksRead = n1;
    return SQLITE_OK;
  }
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_FUNCTION:
      if (n2.compare(QLatin1String("load_extension"), Qt::CaseInsensitive) == 0) return g->refuse(R::Function, n2);
      return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      if (g->isBooks(n1)) return g->refuse(R::BooksWrite, n1);
      if (isSchemaRecord(n1)) return SQLITE_OK;
      // The key counters (the books' too) and the statistics the program's
      // statements are planned by: only as SQLite keeps them for a table of
      // the user's own that the statement makes, changes or drops.
      if (n1.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) && (trigger || !g->ownDefinition))
        return g->refuse(R::BooksWrite, n1);
      return SQLITE_OK;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ANALYZE:
    case SQLITE_REINDEX:
      if (g->isBooks(n1)) return g->refuse(R::BooksStructure, n1);
      g->ownDefinition = true;
      return SQLITE_OK;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
      // The name, then the table it is on.
      if (g->isBooks(n2)) return g->refuse(R::BooksStructure, n2);
      if (g->isBooks(n1)) return g->refuse(R::BooksStructure, n1);
      g->ownDefinition = true;
      return SQLITE_OK;
    case SQLITE_ALTER_TABLE:  // the database, then the table
      if (g->isBooks(n2)) return g->refuse(R::BooksStructure, n2);
      g->ownDefinition = true;
      return SQLITE_OK;
    case SQLITE_PRAGMA:
      if (settingAllowed(n1, a2 != nullptr)) return SQLITE_OK;
      return g->refuse(R::Setting, n2.isEmpty() ? n1 : n1 + QStringLiteral(" = ") + n2);
    case SQLITE_ATTACH:
      // A VACUUM attaches the copy it writes while it runs; a typed ATTACH is
      // refused as it is prepared.
      return g->refuse(R::OtherFile, g->stepping ? QStringLiteral("VACUUM") : QStringLiteral("ATTACH ") + n1);
    case SQLITE_DETACH: return g->refuse(R::OtherFile, QStringLiteral("DETACH ") + n1);
    case SQLITE_TRANSACTION: return g->refuse(R::Transaction, n1);
    case SQLITE_SAVEPOINT: return g->refuse(R::Transaction, QStringLiteral("SAVEPOINT"));
    default: return g->refuse(R::Other, QString::number(action));
  }
}

// A statement of the connection, finalized when it goes.
struct TypedSqliteStatement {
  sqlite3_stmt* s = nullptr;
  ~TypedSqliteStatement() { sqlite3_finalize(s); }
};

[[noreturn]] void throwSqlite(sqlite3* conn, const QString& sql) {
  throw DbError(QString::fromUtf8(sqlite3_errmsg(conn)),
                (sqlite3_errcode(conn) & 0xff) == SQLITE_BUSY ? DbError::Kind::Busy : DbError::Kind::Other, sql);
}

// Runs a statement of the program's own on the connection.
void sqliteCommand(sqlite3* conn, const char* sql) {
  if (sqlite3_exec(conn, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throwSqlite(conn, QString::fromLatin1(sql));
}

// The main schema's tables and views with their text: what the statement
// makes or changes is what differs afterwards.
QHash<QString, QString> definitionsOf(sqlite3* conn) {
  QHash<QString, QString> out;
  TypedSqliteStatement q;
  if (sqlite3_prepare_v2(conn, "SELECT type || ' ' || name, coalesce(sql, '') FROM main.sqlite_master "
                               "WHERE type IN ('table', 'view')",
                         -1, &q.s, nullptr) != SQLITE_OK)
    throwSqlite(conn, QString());
  while (sqlite3_step(q.s) == SQLITE_ROW)
    out.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0))),
               QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1))));
  return out;
}

// The indexes of the file on the books' tables (those SQLite makes for a key
// included), in lower case.
QSet<QString> booksIndexesOf(sqlite3* conn, const QSet<QString>& books) {
  QSet<QString> out;
  TypedSqliteStatement q;
  if (sqlite3_prepare_v2(conn, "SELECT name, tbl_name FROM main.sqlite_master WHERE type = 'index'", -1, &q.s,
                         nullptr) != SQLITE_OK)
    throwSqlite(conn, QString());
  while (sqlite3_step(q.s) == SQLITE_ROW) {
    const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1))).toLower();
    if (books.contains(table))
      out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0))).toLower();
  }
  return out;
}

QString quotedSqliteName(const QString& name) {
  QString n = name;
  return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The first table of the books that a table the statement made or changed
// names in a reference, or that a view it made or changed reads; empty when
// none. The file's own records judge it: the references as SQLite lists
// them, the reads as SQLite prepares a read of the view.
QString booksDependedOn(sqlite3* conn, TypedStatementGuard& guard, const QHash<QString, QString>& before) {
  const QHash<QString, QString> after = definitionsOf(conn);
  for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
    if (before.value(it.key()) == it.value() && before.contains(it.key())) continue;
    const QString kind = it.key().section(QLatin1Char(' '), 0, 0);
    const QString name = it.key().section(QLatin1Char(' '), 1);
    if (kind == QLatin1String("table")) {
      TypedSqliteStatement q;
      if (sqlite3_prepare_v2(conn, "SELECT \"table\" FROM main.pragma_foreign_key_list(?)", -1, &q.s, nullptr) !=
          SQLITE_OK)
        throwSqlite(conn, QString());
      const QByteArray table = name.toUtf8();
      sqlite3_bind_text(q.s, 1, table.constData(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(q.s) == SQLITE_ROW) {
        const QString parent = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
        if (guard.isBooks(parent)) return parent;
      }
    } else {
      // A view that reads nothing SQLite can find (a table not made yet)
      // reads no table of the books either.
      guard.booksRead.clear();
      TypedSqliteStatement q;
      const QByteArray sql = (QStringLiteral("SELECT * FROM main.") + quotedSqliteName(name)).toUtf8();
      sqlite3_prepare_v2(conn, sql.constData(), -1, &q.s, nullptr);
      if (!guard.booksRead.isEmpty()) return guard.booksRead;
    }
  }
  return QString();
}

class TypedSqliteConnection {
 public:
  explicit TypedSqliteConnection(const QString& path) {
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &conn_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
      const QString text = conn_ ? QString::fromUtf8(sqlite3_errmsg(conn_)) : QString::fromUtf8(sqlite3_errstr(rc));
      throw DbError(text, DbError::Kind::Connection);
    }
    sqlite3_extended_result_codes(conn_, 1);
  }
  ~TypedSqliteConnection() {
    if (!conn_) return;
    sqlite3_set_authorizer(conn_, nullptr, nullptr);
    if (!sqlite3_get_autocommit(conn_)) sqlite3_exec(conn_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(conn_);
  }
  TypedSqliteConnection(const TypedSqliteConnection&) = delete;
  TypedSqliteConnection& operator=(const TypedSqliteConnection&) = delete;
  sqlite3* get() const { return conn_; }

 private:
  sqlite3* conn_ = nullptr;
};

struct TypedDeadline {
  QDeadlineTimer timer;
  bool passed = false;
};

int typedDeadlineHandler(void* data) {
  auto* d = static_cast<TypedDeadline*>(data);
  if (d->timer.hasExpired()) d->passed = true;
  return d->passed ? 1 : 0;
}

void runSqliteStatement(const ConnectionInfo& info, const QString& text, int timeoutMs) {
  TypedDeadline deadline{QDeadlineTimer(timeoutMs)};
  TypedSqliteConnection connection(info.path);
  sqlite3* conn = connection.get();
  // As the program's own connection writes the file (foundation/db).
  sqliteCommand(conn, "PRAGMA foreign_keys = ON");
  sqliteCommand(conn, "PRAGMA synchronous = FULL");
  int on = 1;
  sqlite3_db_config(conn, SQLITE_DBCONFIG_DEFENSIVE, 1, &on);
  sqlite3_busy_timeout(conn, timeoutMs);
  // Another computer's save holds the file: waited for as long as the time
  // lets, no longer.
  if (sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    if ((sqlite3_errcode(conn) & 0xff) == SQLITE_BUSY) throw AppError(querytext::noLockWait());
    throwSqlite(conn, QStringLiteral("BEGIN IMMEDIATE"));
  }
  sqlite3_progress_handler(conn, 1000, typedDeadlineHandler, &deadline);

  TypedStatementGuard guard;
  guard.books = declaredBooksNames();
  guard.books += booksIndexesOf(conn, guard.books);
  const QHash<QString, QString> before = definitionsOf(conn);
  sqlite3_set_authorizer(conn, typedStatementAuthorizer, &guard);

  const QByteArray sql = text.toUtf8();
  TypedSqliteStatement stmt;
  const char* tail = nullptr;
  const auto failed = [&](int rc) {
    if (deadline.passed) throw QueryTimedOut(secondsOf(timeoutMs));
    if ((rc & 0xff) == SQLITE_AUTH || guard.refusal != TypedStatementGuard::Refusal::None)
      throw StatementRefused(guard.text());
    if ((rc & 0xff) == SQLITE_BUSY) throw AppError(querytext::noLockWait());
    throwSqlite(conn, text);
  };
  if (const int rc = sqlite3_prepare_v2(conn, sql.constData(), static_cast<int>(sql.size()), &stmt.s, &tail);
      rc != SQLITE_OK)
    failed(rc);
  if (!stmt.s) return;  // blanks and comments alone
  {
    // What follows may be blanks and comments only.
    guard.checking = true;
    TypedSqliteStatement next;
    const int rc = sqlite3_prepare_v2(conn, tail, -1, &next.s, nullptr);
    if (rc != SQLITE_OK || next.s) throw AppError(querytext::oneStatementOnly());
  }
  {
    // VACUUM rewrites the whole file (INTO: a copy anywhere) and refuses to
    // run within a transaction before it asks for anything: SQLite's own
    // program of the statement tells it.
    const QByteArray explain = QByteArrayLiteral("EXPLAIN ") + QByteArray(sql.constData(), tail - sql.constData());
    TypedSqliteStatement program;
    if (sqlite3_prepare_v2(conn, explain.constData(), static_cast<int>(explain.size()), &program.s, nullptr) ==
            SQLITE_OK &&
        program.s)
      while (sqlite3_step(program.s) == SQLITE_ROW)
        if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(program.s, 1)), "Vacuum") == 0)
          throw StatementRefused(querytext::otherFileRefused(ltrIsolate(QStringLiteral("VACUUM"))));
    guard.checking = false;
  }
  guard.stepping = true;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(stmt.s)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) failed(rc);
  sqlite3_finalize(stmt.s);
  stmt.s = nullptr;
  // The checks below are the program's own, a few small reads.
  sqlite3_progress_handler(conn, 0, nullptr, nullptr);

  guard.checking = true;
  const QString depended = booksDependedOn(conn, guard, before);
  sqlite3_set_authorizer(conn, nullptr, nullptr);
  if (!depended.isEmpty()) throw StatementRefused(querytext::booksStructureRefused(booksName(depended)));
  sqliteCommand(conn, "COMMIT");
}

// ---------------------------------------------------------------- PostgreSQL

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

void runPostgresStatement(const ConnectionInfo& info, const QString& text, int timeoutMs) {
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

}  // namespace

void runTypedStatement(const ConnectionInfo& info, const QString& text, int timeoutMs) {
  if (info.engine == Engine::SQLite)
    runSqliteStatement(info, text, timeoutMs);
  else
    runPostgresStatement(info, text, timeoutMs);
}
