#include "shell/query_runner.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <cstring>
#include <memory>
#include <optional>

#include "books/reader_role.h"
#include "foundation/db/database.h"
#include "shell/query_texts.h"

QueryTimedOut::QueryTimedOut(int seconds) : std::runtime_error("query timed out"), seconds_(seconds) {}

QString QueryTimedOut::text() const { return querytext::timedOut(seconds_); }

namespace {

QAtomicInt g_seq;

// The longest a query's statement waits for a lock on a server.
constexpr int kQueryLockWaitMs = 10;

int secondsOf(int ms) { return (ms + 999) / 1000; }

// The driver's own handle of a connection; its type is named after the
// library's struct or its typedef, depending on the driver's build.
template <typename T>
T* driverHandle(const QSqlDatabase& db, const char* typeName, const char* structName) {
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  if (!handle.isValid() || (qstrcmp(handle.typeName(), typeName) != 0 && qstrcmp(handle.typeName(), structName) != 0))
    throw DbError(QStringLiteral("no driver handle"), DbError::Kind::Connection);
  return *static_cast<T* const*>(handle.data());
}

// An SQLite connection opened read-only that lives for one run and is removed
// afterwards.
class SqliteReader {
 public:
  explicit SqliteReader(const ConnectionInfo& info)
      : name_(QStringLiteral("daftar-userquery-%1").arg(g_seq.fetchAndAddRelaxed(1))) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(info.path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
      const QString text = db.lastError().text();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name_);
      throw DbError(text, DbError::Kind::Connection);
    }
    handle_ = driverHandle<sqlite3>(db, "sqlite3*", "sqlite3*");
  }
  ~SqliteReader() {
    {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(name_);
  }
  sqlite3* handle() const { return handle_; }

 private:
  QString name_;
  sqlite3* handle_ = nullptr;
};

// ---------------------------------------------------------------- the statement

// What a statement text holds, read as the engines read it: the first word
// of its first statement (past blanks, comments and opening brackets) and
// whether anything but blanks and comments follows its ";". The engines
// themselves refuse a second statement too; this gives the tool's message.
struct StatementShape {
  QString firstWord;
  bool more = false;
  int end = 0;  // where the first statement's text ends: at its ";" or the text's end
};

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

StatementShape statementShape(const QString& sql) {
  StatementShape shape;
  const int n = static_cast<int>(sql.size());
  bool ended = false;
  bool started = false;  // the first word (or something else) was met
  QString word;  // the word just read, for E'...' strings
  int i = 0;
  shape.end = n;
  // Moves past a quoted run that ends with `close`, a doubled `close` being
  // part of it; a backslash escapes the next character when `backslash`.
  auto skipQuoted = [&](QChar close, bool backslash) {
    ++i;
    while (i < n) {
      if (backslash && sql.at(i) == QLatin1Char('\\')) {
        i += 2;
        continue;
      }
      if (sql.at(i) == close) {
        if (i + 1 < n && sql.at(i + 1) == close) {
          i += 2;
          continue;
        }
        ++i;
        return;
      }
      ++i;
    }
  };
  while (i < n) {
    const QChar c = sql.at(i);
    if (c.isSpace()) {
      ++i;
      word.clear();
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
      while (i < n && sql.at(i) != QLatin1Char('\n')) ++i;
      word.clear();
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
      int depth = 0;
      while (i < n) {
        if (sql.at(i) == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
          ++depth;
          i += 2;
        } else if (sql.at(i) == QLatin1Char('*') && i + 1 < n && sql.at(i + 1) == QLatin1Char('/')) {
          i += 2;
          if (--depth == 0) break;
        } else {
          ++i;
        }
      }
      word.clear();
      continue;
    }
    if (ended) {
      shape.more = true;
      return shape;
    }
    if (c == QLatin1Char(';')) {
      ended = true;
      shape.end = i;
      ++i;
      word.clear();
      continue;
    }
    if (!started && c == QLatin1Char('(')) {
      ++i;
      continue;
    }
    if (isWordStart(c)) {
      const int from = i;
      while (i < n && isWordPart(sql.at(i))) ++i;
      word = sql.mid(from, i - from);
      if (!started) shape.firstWord = word.toLower();
      started = true;
      continue;
    }
    started = true;
    if (c == QLatin1Char('\'')) {
      skipQuoted(c, word.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0);
    } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
      skipQuoted(c, false);
    } else if (c == QLatin1Char('[')) {
      skipQuoted(QLatin1Char(']'), false);
    } else if (c == QLatin1Char('$')) {
      // A dollar-quoted string, $tag$ ... $tag$; "$1" is a parameter.
      int j = i + 1;
      while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_'))) ++j;
      const QString tag = sql.mid(i, j - i + 1);
      if (j < n && sql.at(j) == QLatin1Char('$') && !(j > i + 1 && sql.at(i + 1).isDigit())) {
        const int close = static_cast<int>(sql.indexOf(tag, j + 1));
        i = close < 0 ? n : close + static_cast<int>(tag.size());
      } else {
        i = j;
      }
    } else {
      ++i;
    }
    word.clear();
  }
  return shape;
}

// Refuses a text that is not one statement reading rows, with the tool's
// messages; gives its shape.
StatementShape checkStatement(const QString& sql) {
  const StatementShape shape = statementShape(sql);
  if (shape.more) throw AppError(querytext::oneStatementOnly());
  static const QStringList reading = {QStringLiteral("select"), QStringLiteral("with"), QStringLiteral("values"),
                                      QStringLiteral("table")};
  if (!reading.contains(shape.firstWord)) throw AppError(querytext::readOnly());
  return shape;
}

int megabytesOf(qint64 bytes) { return static_cast<int>((bytes + 1024 * 1024 - 1) / (1024 * 1024)); }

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

// The limits of a result: rows and the size of their cells' data.
struct ReadLimits {
  int rows = kDefaultQueryRowLimit;
  qint64 bytes = kDefaultQueryByteLimit;

  // The largest value SQLite may make for the query (a text or blob, a row
  // it sorts): none larger can be shown, and SQLite refuses it before it
  // takes the memory.
  int valueBytes() const { return static_cast<int>(qBound(qint64(1), bytes, qint64(1'000'000'000))); }
  // What the query may hold in SQLite's memory while it runs: a few values
  // of the largest size and room for its sorting and caches.
  qint64 heapBytes() const { return 4 * qint64(valueBytes()) + 32LL * 1024 * 1024; }

  // Whether a row of `rowBytes` more may be read into `result`; marks the
  // result cut when not.
  bool take(QueryResult& result, qint64 rowBytes) const {
    if (result.rows.size() >= rows || result.bytes + rowBytes > bytes) {
      result.truncated = true;
      return false;
    }
    result.bytes += rowBytes;
    return true;
  }
};

// Holds SQLite's memory to `budget` more than it holds now while a user's
// statement runs, and gives the earlier limits back. SQLite's limit is the
// whole process's, so it is held only while the statement runs on this
// thread, when the program's own connections do nothing; what they hold is
// in the start, so the budget bounds the statement alone.
class SqliteHeapLimit {
 public:
  explicit SqliteHeapLimit(qint64 budget)
      : hard_(sqlite3_hard_heap_limit64(-1)), soft_(sqlite3_soft_heap_limit64(-1)) {
    const qint64 limit = sqlite3_memory_used() + budget;
    sqlite3_hard_heap_limit64(hard_ > 0 ? qMin<qint64>(hard_, limit) : limit);
  }
  ~SqliteHeapLimit() {
    // The hard limit lowered the soft one to itself: both go back.
    sqlite3_hard_heap_limit64(hard_);
    sqlite3_soft_heap_limit64(soft_);
  }
  SqliteHeapLimit(const SqliteHeapLimit&) = delete;
  SqliteHeapLimit& operator=(const SqliteHeapLimit&) = delete;

 private:
  sqlite3_int64 hard_;
  sqlite3_int64 soft_;
};

// A failed step or preparation: the tool's message where SQLite refused a
// value past the size limit or memory past the budget.
[[noreturn]] void throwSqliteError(sqlite3* conn, int rc, const QString& sql, const ReadLimits& limits) {
  const int code = rc & 0xff;
  if (code == SQLITE_TOOBIG) throw AppError(querytext::valueTooLarge(megabytesOf(limits.bytes)));
  if (code == SQLITE_NOMEM) throw AppError(querytext::tooMuchMemory(megabytesOf(limits.heapBytes())));
  throw DbError(sqliteError(conn), code == SQLITE_BUSY ? DbError::Kind::Busy : DbError::Kind::Other, sql);
}

QueryResult runSqlite(sqlite3* conn, const QString& sql, int timeoutMs, const ReadLimits& limits) {
  sqlite3_set_authorizer(conn, readOnlyAuthorizer, nullptr);
  Deadline deadline{QDeadlineTimer(timeoutMs), false};
  sqlite3_progress_handler(conn, 1000, progress, &deadline);
  // A value the result could not show is refused when it would be made
  // (the connection is the query's own and closes after it).
  sqlite3_limit(conn, SQLITE_LIMIT_LENGTH, limits.valueBytes());
  struct Reset {
    sqlite3* c;
    ~Reset() {
      sqlite3_progress_handler(c, 0, nullptr, nullptr);
      sqlite3_set_authorizer(c, nullptr, nullptr);
    }
  } reset{conn};
  const SqliteHeapLimit heap(limits.heapBytes());

  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  if (const int rc = sqlite3_prepare_v2(conn, text.constData(), static_cast<int>(text.size()), &stmt, &tail);
      rc != SQLITE_OK)
    throwSqliteError(conn, rc, sql, limits);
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
  if (columns == 0) throw AppError(querytext::readOnly());
  for (int c = 0; c < columns; ++c) result.columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      if (deadline.expired) throw QueryTimedOut(secondsOf(timeoutMs));
      throwSqliteError(conn, rc, sql, limits);
    }
    qint64 rowBytes = 0;
    for (int c = 0; c < columns; ++c) {
      const int type = sqlite3_column_type(stmt, c);
      rowBytes += type == SQLITE_TEXT || type == SQLITE_BLOB ? sqlite3_column_bytes(stmt, c) : 8;
    }
    // A row that alone is larger than the limit could never be shown.
    if (rowBytes > limits.bytes) throw AppError(querytext::valueTooLarge(megabytesOf(limits.bytes)));
    if (!limits.take(result, rowBytes)) break;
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

// A statement the server refused: the tool's message first where it refused
// a write or a right the reader does not have.
DbError pgError(const PGresult* r, PGconn* conn, const QString& sql) {
  QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
  if (text.isEmpty()) text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  // 25006: a write in a read-only transaction; 42501: a right not granted;
  // 55P03: a lock it would have waited for.
  if (state && (qstrcmp(state, "25006") == 0 || qstrcmp(state, "42501") == 0))
    text = querytext::readOnly() + QLatin1Char('\r') + text;
  else if (state && qstrcmp(state, "55P03") == 0)
    text = querytext::noLockWait() + QLatin1Char('\r') + text;
  return DbError(text, DbError::Kind::Other, sql);
}

bool isCancelled(const PGresult* r) {
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  return state && qstrcmp(state, "57014") == 0;
}

// Asks the server to stop the statement that runs.
void cancelStatement(PGconn* conn) {
  if (PGcancel* cancel = PQgetCancel(conn)) {
    char error[256];
    PQcancel(cancel, error, sizeof error);
    PQfreeCancel(cancel);
  }
}

// The marker of the error the size check raises on the server.
constexpr char kRowTooLarge[] = "daftar-row-too-large";

// The size a value of a column of `type` has as the server sends it, as SQL
// on `column` (a bytea as hex: two characters a byte after "\x").
QString sentSize(const QString& column, Oid type) {
  switch (type) {
    case 17:  // bytea
      return QStringLiteral("octet_length(%1)::bigint * 2 + 2").arg(column);
    case 1042:  // character(n): sent with its padding, which a cast to text drops
      return QStringLiteral("octet_length(%1)::bigint").arg(column);
    default:
      return QStringLiteral("octet_length(%1::text)::bigint").arg(column);
  }
}

// The user's statement (its text to its ";") within one that has the server
// refuse a row whose values are larger than the size limit, before it sends
// it: such a row could never be shown, and libpq would hold it whole. The
// statement is wrapped as a subquery that is not merged into the check, so
// that each value is made once; the check is one more column.
QString sizeCheckedStatement(const QString& statement, const PGresult* described, const ReadLimits& limits) {
  const int columns = PQnfields(described);
  QStringList names, sizes;
  for (int c = 0; c < columns; ++c) {
    const QString name = QStringLiteral("a%1").arg(c + 1);
    names << name;
    sizes << QStringLiteral("coalesce(%1, 0)").arg(sentSize(QStringLiteral("q.") + name, PQftype(described, c)));
  }
  const QString size = sizes.join(QStringLiteral(" + "));
  return QStringLiteral("SELECT q.*, CASE WHEN %1 > %2 THEN ('%3 ' || (%1)::text)::integer END FROM "
                        "(SELECT * FROM (%4\n) AS s (%5) OFFSET 0) AS q")
      .arg(size, QString::number(limits.bytes), QLatin1String(kRowTooLarge), statement, names.join(QStringLiteral(", ")));
}

bool isRowTooLarge(const PGresult* r) {
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
  return state && qstrcmp(state, "22P02") == 0 && message && strstr(message, kRowTooLarge);
}

QueryResult runPostgres(const ConnectionInfo& info, const QString& sql, const StatementShape& shape, int timeoutMs,
                        const ReadLimits& limits) {
  const std::unique_ptr<Database> db = Database::open(info);
  const ReaderRole reader = prepareReaderRole(*db);
  if (!reader.ready) throw AppError(querytext::noReader(info.user, reader.name, reader.reason));
  db->clearStatementCache();
  PGconn* conn = driverHandle<PGconn>(db->sql(), "PGconn*", "pg_conn*");

  pgCommand(conn, "BEGIN READ ONLY");
  struct Rollback {
    PGconn* c;
    ~Rollback() {
      // What a stopped statement left unread is thrown away first.
      while (PGresult* r = PQgetResult(c)) PQclear(r);
      PQclear(PQexec(c, "ROLLBACK"));
    }
  } rollback{conn};
  pgCommand(conn, QStringLiteral("SET LOCAL statement_timeout = %1").arg(timeoutMs).toLatin1().constData());
  // A query waits for no lock: not for a table another computer changes the
  // structure of, nor for the advisory lock every session of the program
  // holds shared. Awaiting that one alone would make every other computer's
  // start or reconnect wait behind it and be refused; with no wait it is
  // refused at once, since this program's own sessions hold it.
  pgCommand(conn, QStringLiteral("SET LOCAL lock_timeout = %1").arg(kQueryLockWaitMs).toLatin1().constData());
  // The size check counts a bytea as the hex text it is sent as.
  pgCommand(conn, "SET LOCAL bytea_output = 'hex'");
  pgCommand(conn, QStringLiteral("SET LOCAL ROLE %1").arg(reader.name).toLatin1().constData());

  // Prepared first: the server takes exactly one statement and says whether
  // it gives rows.
  const QByteArray text = sql.toUtf8();
  {
    PgResult prepared{PQprepare(conn, "", text.constData(), 0, nullptr)};
    if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK) {
      if (isCancelled(prepared.r)) throw QueryTimedOut(secondsOf(timeoutMs));
      throw pgError(prepared.r, conn, sql);
    }
  }
  PgResult described{PQdescribePrepared(conn, "")};
  if (PQresultStatus(described.r) != PGRES_COMMAND_OK) throw pgError(described.r, conn, sql);
  const int columns = PQnfields(described.r);
  if (columns == 0) throw AppError(querytext::readOnly());
  QueryResult result;
  for (int c = 0; c < columns; ++c) result.columns << QString::fromUtf8(PQfname(described.r, c));
  const QByteArray checked = sizeCheckedStatement(sql.left(shape.end), described.r, limits).toUtf8();
  {
    PgResult prepared{PQprepare(conn, "", checked.constData(), 0, nullptr)};
    if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK) {
      if (isCancelled(prepared.r)) throw QueryTimedOut(secondsOf(timeoutMs));
      throw pgError(prepared.r, conn, sql);
    }
  }

  // Row by row, so that no more than the limits is ever held.
  if (!PQsendQueryPrepared(conn, "", 0, nullptr, nullptr, nullptr, 0)) throw pgError(nullptr, conn, sql);
  PQsetSingleRowMode(conn);
  bool stopped = false;
  bool timedOut = false;
  bool tooLarge = false;
  std::optional<DbError> failed;
  while (PGresult* r = PQgetResult(conn)) {
    PgResult row{r};
    const ExecStatusType status = PQresultStatus(r);
    if (stopped) continue;
    if (status == PGRES_SINGLE_TUPLE) {
      qint64 rowBytes = 0;
      for (int c = 0; c < columns; ++c) rowBytes += PQgetlength(r, 0, c);
      if (rowBytes > limits.bytes) tooLarge = true;  // the server's check counts alike; should it not
      if (tooLarge || !limits.take(result, rowBytes)) {
        stopped = true;
        cancelStatement(conn);
        continue;
      }
      QVariantList values;
      values.reserve(columns);
      for (int c = 0; c < columns; ++c) values << pgValue(r, 0, c);
      result.rows.append(std::move(values));
    } else if (status != PGRES_TUPLES_OK && !failed && !timedOut && !tooLarge) {
      if (isCancelled(r))
        timedOut = true;
      else if (isRowTooLarge(r))
        tooLarge = true;
      else
        failed = pgError(r, conn, sql);
    }
  }
  if (timedOut) throw QueryTimedOut(secondsOf(timeoutMs));
  if (tooLarge) throw AppError(querytext::valueTooLarge(megabytesOf(limits.bytes)));
  if (failed) throw *failed;
  return result;
}

}  // namespace

QueryResult runReadOnlyQuery(const ConnectionInfo& info, const QString& sql, int timeoutMs, int maxRows,
                             qint64 maxBytes) {
  ReadLimits limits;
  if (maxRows > 0) limits.rows = maxRows;
  if (maxBytes > 0) limits.bytes = maxBytes;
  const StatementShape shape = checkStatement(sql);
  if (info.engine == Engine::SQLite) {
    SqliteReader connection(info);
    return runSqlite(connection.handle(), sql, timeoutMs, limits);
  }
  return runPostgres(info, sql, shape, timeoutMs, limits);
}
