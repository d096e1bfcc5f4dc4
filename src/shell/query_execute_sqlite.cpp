// The administrator's typed statement on the books' SQLite file
// (shell/query_execute.h).
#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QSet>

#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "shell/query_connection.h"
#include "shell/query_execute.h"
#include "shell/query_execute_engines.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"

namespace typedstatement {
namespace {

using queryconn::secondsOf;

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

}  // namespace

void runOnSqlite(const ConnectionInfo& info, const QString& text, int timeoutMs) {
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
    throw StatementFailed(QString::fromUtf8(sqlite3_errmsg(conn)), DbError::Kind::Other, text);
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

}  // namespace typedstatement
