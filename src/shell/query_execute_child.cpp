// The administrator's typed statement, run in the query tool's reader
// (shell/query_execute_child.h).
#include "shell/query_execute_child.h"

#include <sqlite3.h>

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSet>
#include <csignal>
#include <sys/time.h>

#include "foundation/address_space.h"
#include "shell/query_frames.h"

namespace {

// What the authorizer of the typed statement keeps while SQLite prepares and
// runs it.
struct TypedStatementGuard {
  QSet<QString> books;  // lower case
  // Reading the definitions the statement made: everything passes, and the
  // first table of the books read is kept.
  bool checking = false;
  QString booksRead;
  // The statement makes, changes or drops a table of the user's own: SQLite
  // writes its own records of it (a key counter, statistics) on its behalf.
  bool ownDefinition = false;
  bool stepping = false;  // the statement runs (VACUUM attaches its copy then)
  StatementRefusal refusal{};
  QString what;

  bool refused() const { return refusal != StatementRefusal{}; }
  bool isBooks(const QString& name) const { return !name.isEmpty() && books.contains(name.toLower()); }

  int refuse(StatementRefusal r, const QString& w) {
    if (!refused()) {
      refusal = r;
      what = w;
    }
    return SQLITE_DENY;
  }
};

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

// Functions a typed statement may not call: load_extension loads code into
// the process, fts3_tokenizer reads and sets the addresses of code in it.
bool functionRefused(const QString& function) {
  return function.compare(QLatin1String("load_extension"), Qt::CaseInsensitive) == 0 ||
         function.compare(QLatin1String("fts3_tokenizer"), Qt::CaseInsensitive) == 0;
}

int typedStatementAuthorizer(void* data, int action, const char* a1, const char* a2, const char*,
                             const char* trigger) {
  auto* g = static_cast<TypedStatementGuard*>(data);
  const QString n1 = a1 ? QString::fromUtf8(a1) : QString();
  const QString n2 = a2 ? QString::fromUtf8(a2) : QString();
  using R = StatementRefusal;
  if (g->checking) {
    if (action == SQLITE_READ && g->booksRead.isEmpty() && g->isBooks(n1)) g->booksRead = n1;
    return SQLITE_OK;
  }
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_FUNCTION:
      if (functionRefused(n2)) return g->refuse(R::Function, n2);
      return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      if (g->isBooks(n1)) return g->refuse(R::BooksWrite, n1);
      if (isSchemaRecord(a1)) return SQLITE_OK;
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

QString columnText(sqlite3_stmt* s, int column) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
}

QString quotedSqliteName(const QString& name) {
  QString n = name;
  return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The statement's work failed: its frame has been written.
struct FailureWritten {};

// The typed statement on its connection: each step, and the frame of the
// first that fails.
class TypedStatementRun {
 public:
  TypedStatementRun(sqlite3* conn, QueryFrameWriter& out) : conn_(conn), out_(out) {}

  TypedStatementGuard guard;

  // Runs `text` within `limits` and writes its frames.
  void run(const QByteArray& text, const ReadLimits& limits, int timeoutMs);

 private:
  // A failed preparation or step: the guard's refusal, a limit met, or the
  // statement's own failure with SQLite's words.
  [[noreturn]] void fail(int rc) {
    if ((rc & 0xff) == SQLITE_AUTH || guard.refused())
      refuse(guard.refused() ? guard.refusal : StatementRefusal::Other, guard.what.toUtf8());
    switch (rc & 0xff) {
      case SQLITE_TOOBIG: out_.failure(QueryFailure::TooLarge, rc, nullptr); break;
      case SQLITE_NOMEM: out_.failure(QueryFailure::OutOfMemory, rc, nullptr); break;
      case SQLITE_FULL: out_.failure(QueryFailure::DiskFull, rc, sqlite3_errmsg(conn_)); break;
      case SQLITE_BUSY: out_.failure(QueryFailure::Busy, rc, sqlite3_errmsg(conn_)); break;
      default: out_.failure(QueryFailure::Database, sqlite3_extended_errcode(conn_), sqlite3_errmsg(conn_));
    }
    throw FailureWritten{};
  }
  [[noreturn]] void refuse(StatementRefusal kind, const QByteArray& what) {
    out_.failure(QueryFailure::Refused, int(kind), what);
    throw FailureWritten{};
  }

  // A statement of the program's own.
  void command(const char* sql) {
    if (const int rc = sqlite3_exec(conn_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) fail(rc);
  }
  // The same, whose failure is told by its code alone.
  int tryCommand(const QByteArray& sql) { return sqlite3_exec(conn_, sql.constData(), nullptr, nullptr, nullptr); }
  qint64 number(const char* sql) {
    TypedSqliteStatement q;
    if (const int rc = sqlite3_prepare_v2(conn_, sql, -1, &q.s, nullptr); rc != SQLITE_OK) fail(rc);
    if (const int rc = sqlite3_step(q.s); rc != SQLITE_ROW) fail(rc);
    return sqlite3_column_int64(q.s, 0);
  }
  // Lets the file take `pages` more than it holds now.
  void allowPages(qint64 pages) {
    const qint64 now = number("PRAGMA main.page_count");
    command(QByteArray("PRAGMA main.max_page_count = " + QByteArray::number(now + pages)).constData());
  }

  QHash<QString, QString> definitions();
  QSet<QString> booksIndexes();
  QStringList namesOf(const char* type);
  QString booksDependedOn(const QHash<QString, QString>& before, const QHash<QString, QString>& after);
  int renameProbe(QByteArray* words);
  void refuseUnresolved();

  sqlite3* conn_;
  QueryFrameWriter& out_;
};

// The main schema's tables, views and triggers with their text: what the
// statement makes or changes is what differs afterwards.
QHash<QString, QString> TypedStatementRun::definitions() {
  QHash<QString, QString> out;
  TypedSqliteStatement q;
  if (const int rc = sqlite3_prepare_v2(conn_,
                                        "SELECT type || ' ' || name, coalesce(sql, '') FROM main.sqlite_master "
                                        "WHERE type IN ('table', 'view', 'trigger')",
                                        -1, &q.s, nullptr);
      rc != SQLITE_OK)
    fail(rc);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) out.insert(columnText(q.s, 0), columnText(q.s, 1));
  if (rc != SQLITE_DONE) fail(rc);
  return out;
}

// The indexes of the file on the books' tables (those SQLite makes for a key
// included), in lower case.
QSet<QString> TypedStatementRun::booksIndexes() {
  QSet<QString> out;
  TypedSqliteStatement q;
  if (const int rc =
          sqlite3_prepare_v2(conn_, "SELECT name, tbl_name FROM main.sqlite_master WHERE type = 'index'", -1, &q.s,
                             nullptr);
      rc != SQLITE_OK)
    fail(rc);
  while (sqlite3_step(q.s) == SQLITE_ROW)
    if (guard.books.contains(columnText(q.s, 1).toLower())) out << columnText(q.s, 0).toLower();
  return out;
}

// The names of the main schema's objects of a type, in the file's order.
QStringList TypedStatementRun::namesOf(const char* type) {
  QStringList out;
  TypedSqliteStatement q;
  if (const int rc = sqlite3_prepare_v2(conn_, "SELECT name FROM main.sqlite_master WHERE type = ? ORDER BY rowid",
                                        -1, &q.s, nullptr);
      rc != SQLITE_OK)
    fail(rc);
  sqlite3_bind_text(q.s, 1, type, -1, SQLITE_STATIC);
  while (sqlite3_step(q.s) == SQLITE_ROW) out << columnText(q.s, 0);
  return out;
}

// The first table of the books that a table the statement made or changed
// names in a reference, or that a view it made or changed reads; empty when
// none. The file's own records judge it: the references as SQLite lists
// them, the reads as SQLite prepares a read of the view (one it cannot
// prepare is judged below).
QString TypedStatementRun::booksDependedOn(const QHash<QString, QString>& before,
                                           const QHash<QString, QString>& after) {
  for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
    if (before.contains(it.key()) && before.value(it.key()) == it.value()) continue;
    const QString kind = it.key().section(QLatin1Char(' '), 0, 0);
    const QString name = it.key().section(QLatin1Char(' '), 1);
    if (kind == QLatin1String("table")) {
      TypedSqliteStatement q;
      if (const int rc =
              sqlite3_prepare_v2(conn_, "SELECT \"table\" FROM main.pragma_foreign_key_list(?)", -1, &q.s, nullptr);
          rc != SQLITE_OK)
        fail(rc);
      const QByteArray table = name.toUtf8();
      sqlite3_bind_text(q.s, 1, table.constData(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(q.s) == SQLITE_ROW) {
        const QString parent = columnText(q.s, 0);
        if (guard.isBooks(parent)) return parent;
      }
    } else if (kind == QLatin1String("view")) {
      guard.booksRead.clear();
      TypedSqliteStatement q;
      const QByteArray sql = (QStringLiteral("SELECT * FROM main.") + quotedSqliteName(name)).toUtf8();
      sqlite3_prepare_v2(conn_, sql.constData(), -1, &q.s, nullptr);
      if (!guard.booksRead.isEmpty()) return guard.booksRead;
    }
  }
  return QString();
}

// Whether SQLite reads every view and trigger of the file as its own ALTER
// TABLE does before it renames a table: a table of the program's own made
// and renamed within a savepoint, then taken back. Gives SQLite's code, and
// its words in `words` when it could not.
int TypedStatementRun::renameProbe(QByteArray* words) {
  unsigned char random[8];
  sqlite3_randomness(sizeof random, random);
  const QByteArray name = "daftar_probe_" + QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
  command("SAVEPOINT daftar_probe");
  int rc = tryCommand("CREATE TABLE main." + name + " (x)");
  if (rc == SQLITE_OK) rc = tryCommand("ALTER TABLE main." + name + " RENAME TO " + name + "_renamed");
  if (rc != SQLITE_OK && words) *words = sqlite3_errmsg(conn_);
  command("ROLLBACK TO daftar_probe");
  command("RELEASE daftar_probe");
  return rc;
}

// Refuses the statement when a view or trigger of the file is one SQLite
// cannot read (over a table or column that is not there, made so or left so
// by a drop): SQLite then refuses to rename a table or drop a column of the
// file, the program's own changes of its tables included. The refusal names
// it: the first view that cannot be prepared, else the first trigger that
// alone among the triggers fails the probe.
void TypedStatementRun::refuseUnresolved() {
  QByteArray words;
  const int rc = renameProbe(&words);
  if (rc == SQLITE_OK) return;
  if ((rc & 0xff) != SQLITE_ERROR) fail(rc);  // memory, the disk: not the definitions
  for (const QString& view : namesOf("view")) {
    TypedSqliteStatement q;
    const QByteArray sql = (QStringLiteral("SELECT * FROM main.") + quotedSqliteName(view)).toUtf8();
    if (sqlite3_prepare_v2(conn_, sql.constData(), -1, &q.s, nullptr) != SQLITE_OK)
      refuse(StatementRefusal::Unresolved, view.toUtf8() + '\0' + sqlite3_errmsg(conn_));
  }
  const QStringList triggers = namesOf("trigger");
  for (const QString& trigger : triggers) {
    command("SAVEPOINT daftar_alone");
    for (const QString& other : triggers)
      if (other != trigger)
        command(("DROP TRIGGER main." + quotedSqliteName(other)).toUtf8().constData());
    QByteArray alone;
    const int aloneRc = renameProbe(&alone);
    command("ROLLBACK TO daftar_alone");
    command("RELEASE daftar_alone");
    if (aloneRc != SQLITE_OK) refuse(StatementRefusal::Unresolved, trigger.toUtf8() + '\0' + alone);
  }
  refuse(StatementRefusal::Unresolved, QByteArray(1, '\0') + words);
}

void TypedStatementRun::run(const QByteArray& text, const ReadLimits& limits, int timeoutMs) {
  sqlite3_extended_result_codes(conn_, 1);
  // Another computer's save holds the file: waited for as long as the time
  // lets, no longer. Set before anything reads the file (the settings below
  // read its definitions): without it a read that meets a lock another
  // connection takes a moment (one closing) is refused at once.
  sqlite3_busy_timeout(conn_, timeoutMs);
  // As the program's own connection writes the file (foundation/db), with
  // sorts, groupings and temporary tables in the reader's limited memory: in
  // files they would grow as far as the disk lets them.
  command("PRAGMA foreign_keys = ON");
  command("PRAGMA synchronous = FULL");
  command("PRAGMA temp_store = MEMORY");
  int on = 1;
  sqlite3_db_config(conn_, SQLITE_DBCONFIG_DEFENSIVE, 1, &on);
  // No text or blob larger than a query's result may hold.
  sqlite3_limit(conn_, SQLITE_LIMIT_LENGTH, limits.valueBytes());

  // The statement is prepared, behind the authorizer, before any
  // transaction: SQLite then tells whether it may write.
  guard.books += booksIndexes();
  TypedSqliteStatement stmt;
  const char* tail = nullptr;
  sqlite3_set_authorizer(conn_, typedStatementAuthorizer, &guard);
  if (const int rc = sqlite3_prepare_v2(conn_, text.constData(), static_cast<int>(text.size()), &stmt.s, &tail);
      rc != SQLITE_OK)
    fail(rc);
  if (!stmt.s) {  // blanks and comments alone
    out_.mark(QueryFrame::Began);
    out_.mark(QueryFrame::End);
    return;
  }
  {
    // What follows may be blanks and comments only.
    guard.checking = true;
    TypedSqliteStatement next;
    const int rc = sqlite3_prepare_v2(conn_, tail, -1, &next.s, nullptr);
    if (rc != SQLITE_OK || next.s) {
      out_.failure(QueryFailure::AnotherStatement, 0, nullptr);
      throw FailureWritten{};
    }
  }
  {
    // VACUUM rewrites the whole file (INTO: a copy anywhere) and refuses to
    // run within a transaction before it asks for anything: SQLite's own
    // program of the statement tells it.
    const QByteArray explain = QByteArrayLiteral("EXPLAIN ") + QByteArray(text.constData(), tail - text.constData());
    TypedSqliteStatement program;
    if (sqlite3_prepare_v2(conn_, explain.constData(), static_cast<int>(explain.size()), &program.s, nullptr) ==
            SQLITE_OK &&
        program.s)
      while (sqlite3_step(program.s) == SQLITE_ROW)
        if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(program.s, 1)), "Vacuum") == 0)
          refuse(StatementRefusal::OtherFile, QByteArrayLiteral("VACUUM"));
  }
  // The program's own steps below run unjudged; the statement is judged
  // again should SQLite prepare it anew as it steps (another computer
  // changed the file's definitions meanwhile).
  sqlite3_set_authorizer(conn_, nullptr, nullptr);
  guard.checking = false;
  // The statement runs to its end behind the authorizer, set again so that
  // SQLite prepares it anew at its first step and judges it once more.
  const auto stepJudged = [&] {
    sqlite3_set_authorizer(conn_, typedStatementAuthorizer, &guard);
    guard.stepping = true;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(rc);
    sqlite3_finalize(stmt.s);
    stmt.s = nullptr;
  };

  if (sqlite3_stmt_readonly(stmt.s)) {
    // A read takes no write lock: every other computer's save goes on while
    // it runs (the file's journal keeps the read's moment apart). Nothing it
    // may do writes; the connection is held to that too.
    command("PRAGMA query_only = ON");
    command("BEGIN DEFERRED");
    number("PRAGMA main.schema_version");  // its moment of the file taken
    out_.mark(QueryFrame::Began);
    stepJudged();
    sqlite3_set_authorizer(conn_, nullptr, nullptr);
    command("COMMIT");
    out_.mark(QueryFrame::End);
    return;
  }

  // A statement that may write holds the write lock from its first step,
  // within the time.
  command("BEGIN IMMEDIATE");
  out_.mark(QueryFrame::Began);

  // Read again under the lock: another computer may have changed them since.
  guard.books += booksIndexes();
  const QHash<QString, QString> before = definitions();
  // The pages the statement may add to the file (and so to its journal): as
  // much as a query may hold.
  const qint64 pageSize = number("PRAGMA main.page_size");
  allowPages(limits.heapBytes() / qMax<qint64>(pageSize, 512));
  stepJudged();

  // The checks below are the program's own, on what the statement left.
  guard.checking = true;
  const QHash<QString, QString> after = definitions();
  if (after != before) {
    const QString depended = booksDependedOn(before, after);
    if (!depended.isEmpty()) refuse(StatementRefusal::BooksStructure, depended.toUtf8());
    allowPages(16);  // the probe's table, should the statement have filled its room
    refuseUnresolved();
  }
  sqlite3_set_authorizer(conn_, nullptr, nullptr);
  command("COMMIT");
  out_.mark(QueryFrame::End);
}

// Ends the reader at `ms` from now, whatever it does then: the program stops
// it at its own deadline, which comes first; this holds should the program
// be kept from it meanwhile (a dialog of its own open), so that the file is
// never held past the time.
void endAfter(int ms) {
  std::signal(SIGALRM, SIG_DFL);
  itimerval timer{};
  timer.it_value.tv_sec = ms / 1000;
  timer.it_value.tv_usec = (ms % 1000) * 1000;
  ::setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

QByteArray typedStatementRequest(const QString& path, const QString& sql, const QStringList& books,
                                 const ReadLimits& limits, int timeoutMs) {
  QByteArray request;
  QDataStream out(&request, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << kStatementRequestMarker << path << sql << books << limits.bytes << qint32(timeoutMs);
  return request;
}

int serveTypedStatement(QDataStream& request, QueryFrameWriter& out) {
  QString path;
  QString sql;
  QStringList books;
  ReadLimits limits;
  qint32 timeoutMs = 0;
  request >> path >> sql >> books >> limits.bytes >> timeoutMs;
  if (request.status() != QDataStream::Ok || limits.bytes <= 0 || timeoutMs <= 0 ||
      !limitAddressSpace(limits.heapBytes())) {
    out.failure(QueryFailure::BadRequest, 0, nullptr);
    return 2;
  }
  endAfter(timeoutMs);
  const QByteArray text = sql.toUtf8();
  sql.clear();

  const ReaderConnection file(path, SQLITE_OPEN_READWRITE, out);
  if (!file.opened) return 0;
  TypedStatementRun run(file.conn, out);
  for (const QString& name : std::as_const(books)) run.guard.books << name.toLower();
  try {
    run.run(text, limits, timeoutMs);
  } catch (const FailureWritten&) {
  }
  return 0;
}
