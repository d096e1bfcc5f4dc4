#include "shell/query_runner.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>

#include "books/reader_role.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/child_process.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "shell/query_child.h"
#include "shell/query_connection.h"
#include "shell/query_failures.h"
#include "shell/query_reader_process.h"
#include "shell/query_texts.h"

QueryTimedOut::QueryTimedOut(int seconds) : std::runtime_error("query timed out"), seconds_(seconds) {}

QString QueryTimedOut::text() const { return querytext::timedOut(seconds_); }

namespace {

using queryconn::PgResult;
using queryconn::secondsOf;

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

// ---------------------------------------------------------------- SQLite

// What the reader's authorizer refused, as the tool tells it.
QString readRefusalText(ReadRefusal kind, const QByteArray& what) {
  const QString name = ltrIsolate(QString::fromUtf8(what));
  switch (kind) {
    case ReadRefusal::Write: return querytext::readWriteRefused(name);
    case ReadRefusal::Setting: return querytext::readSettingRefused(name);
    default: return querytext::readOtherRefused(name);
  }
}

// A failure the reader reported, as the tool's message or the database's
// words.
[[noreturn]] void throwReaderFailure(QueryFailure kind, int code, const QByteArray& message, const QString& sql,
                                     const ReadLimits& limits) {
  const QString text = QString::fromUtf8(message);
  const QString reader = ltrIsolate(QString::fromLatin1(kQueryReaderProgram));
  switch (kind) {
    case QueryFailure::TooLarge: throw AppError(querytext::valueTooLarge(megabytesOf(limits.bytes)));
    case QueryFailure::OutOfMemory: throw AppError(querytext::tooMuchMemory(megabytesOf(limits.heapBytes())));
    case QueryFailure::AnotherStatement: throw AppError(querytext::oneStatementOnly());
    case QueryFailure::NoColumns: throw AppError(querytext::readOnly());
    case QueryFailure::NoStatement: throw AppError(querytext::readOnly());
    case QueryFailure::CannotOpen: throw AppError(querytext::fileNotOpened(ltrIsolate(text)));
    case QueryFailure::Refused: throw QueryRefused(readRefusalText(ReadRefusal(code), message), DbError::Kind::Other, sql);
    case QueryFailure::Database:
      switch (code & 0xff) {
        // Refused, the authorizer naming nothing.
        case SQLITE_AUTH: throw QueryRefused(querytext::readRefused(ltrIsolate(text)), DbError::Kind::Other, sql);
        // Another computer held the file past the reader's wait.
        case SQLITE_BUSY: throw DbError(text, DbError::Kind::Busy, sql);
        default: throw QueryFailed(text, DbError::Kind::Other, sql);
      }
    default: throw AppError(querytext::readerRefusedRequest(reader));
  }
}

// Runs the query in the reader and reads its rows within the limits; the
// reader is killed once they are reached.
QueryResult runSqlite(const ConnectionInfo& info, const QString& sql, int timeoutMs, const ReadLimits& limits,
                      const std::function<void()>& whileWaiting) {
  QueryReaderProcess reader(timeoutMs, whileWaiting);
  reader.start(queryReaderRequest(info.path, sql, limits));
  QDataStream& in = reader.stream();
  // A frame holds a row of at most the size limit, or the columns' names.
  const qint64 maxLength = qMax<qint64>(limits.bytes, 4 * qint64(sql.size())) + 1024 * 1024;
  QueryResult result;
  bool named = false;
  for (;;) {
    const std::optional<qint64> frame = reader.nextFrame(maxLength + (named ? 5 * result.columns.size() : 0));
    if (!frame) reader.throwEnded(querytext::tooMuchMemory(megabytesOf(limits.heapBytes())));
    quint8 kind = 0;
    in >> kind;
    switch (static_cast<QueryFrame>(kind)) {
      case QueryFrame::Columns: {
        quint32 columns = 0;
        in >> columns;
        if (named || columns == 0 || columns > *frame) throw QueryReaderProcess::readerFault();
        for (quint32 c = 0; c < columns; ++c) {
          QByteArray name;
          in >> name;
          result.columns << QString::fromUtf8(name);
        }
        named = true;
        break;
      }
      case QueryFrame::Row: {
        qint64 rowBytes = 0;
        quint32 columns = 0;
        in >> rowBytes >> columns;
        if (!named || columns != quint32(result.columns.size())) throw QueryReaderProcess::readerFault();
        // A row that alone is larger than the limit could never be shown.
        if (rowBytes > limits.bytes) throw AppError(querytext::valueTooLarge(megabytesOf(limits.bytes)));
        if (!limits.take(result, rowBytes)) return result;
        QVariantList row;
        row.reserve(columns);
        for (quint32 c = 0; c < columns; ++c) {
          quint8 cell = 0;
          in >> cell;
          switch (static_cast<QueryCell>(cell)) {
            case QueryCell::Integer: {
              qint64 v = 0;
              in >> v;
              row << QVariant(v);
              break;
            }
            case QueryCell::Float: {
              double v = 0;
              in >> v;
              row << QVariant(v);
              break;
            }
            case QueryCell::Null: row << QVariant(); break;
            case QueryCell::Blob: {
              QByteArray v;
              in >> v;
              row << QVariant(v);
              break;
            }
            case QueryCell::Text: {
              QByteArray v;
              in >> v;
              row << QVariant(QString::fromUtf8(v.constData(), v.size()));
              break;
            }
            default: throw QueryReaderProcess::readerFault();
          }
        }
        result.rows.append(std::move(row));
        break;
      }
      case QueryFrame::End:
        if (!named) throw QueryReaderProcess::readerFault();
        return result;
      case QueryFrame::Failure: {
        quint8 failure = 0;
        qint32 code = 0;
        QByteArray message;
        in >> failure >> code >> message;
        throwReaderFailure(static_cast<QueryFailure>(failure), code, message, sql, limits);
      }
      default: throw QueryReaderProcess::readerFault();
    }
    if (!reader.frameRead()) throw QueryReaderProcess::readerFault();
  }
}

// ---------------------------------------------------------------- PostgreSQL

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

// A statement of the query the server refused or failed, as the tool tells
// it: a write or a right the reader does not hold refused, naming the table
// or function where the server does; a lock it would have waited for; else
// the query's own failure with the server's words. (A failure with no
// result is the connection's.)
std::exception_ptr pgFailure(const PGresult* r, PGconn* conn, const QString& sql) {
  const QString text = queryconn::pgErrorText(r, conn);
  if (!r) return std::make_exception_ptr(DbError(text, DbError::Kind::Connection, sql));
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
  const QString message = primary ? QString::fromUtf8(primary) : text;
  auto refused = [&](const QString& told) {
    return std::make_exception_ptr(QueryRefused(told, DbError::Kind::Other, sql));
  };
  // 25006: a write in a read-only transaction; 42501: a right not granted;
  // 55P03: a lock it would have waited for.
  if (state && qstrcmp(state, "42501") == 0) {
    if (const auto denied = queryconn::deniedObject(message)) {
      const QString name = ltrIsolate(denied->name);
      return refused(denied->isFunction() ? querytext::readFunctionRefused(name) : querytext::readObjectRefused(name));
    }
    return refused(querytext::readRefused(ltrIsolate(message)));
  }
  if (state && qstrcmp(state, "25006") == 0) return refused(querytext::readRefused(ltrIsolate(message)));
  if (state && qstrcmp(state, "55P03") == 0) return refused(querytext::noLockWait() + QLatin1Char('\r') + ltrIsolate(message));
  return std::make_exception_ptr(QueryFailed(message, DbError::Kind::Other, sql));
}

[[noreturn]] void throwPgFailure(const PGresult* r, PGconn* conn, const QString& sql) {
  std::rethrow_exception(pgFailure(r, conn, sql));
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
// that each value is made once; the check is one more column. It counts the
// cells' room as the program does. (One expression over every column: the
// statement runs without the server's compiling of expressions, see
// runPostgres.)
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
      .arg(size, QString::number(limits.bytes - columns * ReadLimits::cellBytes(0)), QLatin1String(kRowTooLarge),
           statement, names.join(QStringLiteral(", ")));
}

bool isRowTooLarge(const PGresult* r) {
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
  return state && qstrcmp(state, "22P02") == 0 && message && strstr(message, kRowTooLarge);
}

// The statement's temporary files reached temp_file_limit (53400: a limit of
// the configuration exceeded).
bool isTemporarySpaceFull(const PGresult* r) {
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
  return state && qstrcmp(state, "53400") == 0 && message && strstr(message, "temp_file_limit");
}

// Waits until the server's next result can be had without blocking, calling
// `whileWaiting` meanwhile; with none PQgetResult waits itself.
void awaitPgResult(PGconn* conn, const std::function<void()>& whileWaiting) {
  if (!whileWaiting) return;
  while (PQisBusy(conn)) {
    pollfd socket{PQsocket(conn), POLLIN, 0};
    ::poll(&socket, 1, kQueryWaitMs);
    if (!PQconsumeInput(conn)) return;  // PQgetResult tells what failed
    whileWaiting();
  }
}

QueryResult runPostgres(const ConnectionInfo& info, const QString& sql, const StatementShape& shape, int timeoutMs,
                        const ReadLimits& limits, const std::function<void()>& whileWaiting) {
  // Ended before the query's result is given (see OwnServerConnection).
  queryconn::OwnServerConnection connection(Database::open(info));
  const ReaderRole reader = prepareReaderRole(connection.db());
  if (!reader.ready) throw AppError(querytext::noReader(info.user, reader.name, reader.reason));
  connection.db().clearStatementCache();
  PGconn* conn = connection.handle();

  pgCommand(conn, "BEGIN READ ONLY");
  const queryconn::PgRollback rollback{conn};
  pgCommand(conn, QStringLiteral("SET LOCAL statement_timeout = %1").arg(timeoutMs).toLatin1().constData());
  // A query waits for no lock: not for a table another computer changes the
  // structure of, nor for the advisory lock every session of the program
  // holds shared. Awaiting that one alone would make every other computer's
  // start or reconnect wait behind it and be refused; with no wait it is
  // refused at once, since this program's own sessions hold it.
  pgCommand(conn, QStringLiteral("SET LOCAL lock_timeout = %1").arg(queryconn::kLockWaitMs).toLatin1().constData());
  // The size check counts a bytea as the hex text it is sent as.
  pgCommand(conn, "SET LOCAL bytea_output = 'hex'");
  // The server compiles the expressions of a costly statement to machine
  // code first (JIT), and no timeout stops that compiling: the size check of
  // a result of 1,600 columns took minutes of it before the statement began.
  // Evaluated as they are, the statement stops at its time.
  pgCommand(conn, "SET LOCAL jit = off");
  // Sorts, hashes and the rows of a set-returning function that outgrow the
  // server's working memory go to temporary files: as much as the reader may
  // hold on SQLite, no more. Only a superuser, or a role given the right,
  // may set the limit: the reader holds the right on servers that have such
  // rights (books/reader_role.h), else the session's user is a superuser.
  const QByteArray tempLimit =
      QStringLiteral("SET LOCAL temp_file_limit = %1").arg(limits.heapBytes() / 1024).toLatin1();
  // The tables the user keeps of his own (the typed statement's schema,
  // books/reader_role.h) are found after the program's, by the query alone:
  // the search path names that schema only once the session has taken the
  // reader on, so that no step of the session's user ever finds what is
  // there.
  QByteArray path;
  {
    const QByteArray own = statementRoleName(info.database).toUtf8();
    const char* values[] = {own.constData()};
    PgResult found{PQexecParams(conn,
                                "SELECT pg_catalog.current_setting('search_path') OPERATOR(pg_catalog.||) ', ' "
                                "OPERATOR(pg_catalog.||) pg_catalog.quote_ident(nspname) FROM pg_catalog.pg_namespace "
                                "WHERE nspname OPERATOR(pg_catalog.=) $1::pg_catalog.name",
                                1, nullptr, values, nullptr, nullptr, 0)};
    if (PQresultStatus(found.r) != PGRES_TUPLES_OK)
      throw DbError(queryconn::pgErrorText(found.r, conn), DbError::Kind::Other);
    if (PQntuples(found.r) == 1)
      path = (QStringLiteral("SET LOCAL search_path = ") + QString::fromUtf8(PQgetvalue(found.r, 0, 0))).toUtf8();
  }
  if (!reader.setsTempFileLimit) pgCommand(conn, tempLimit.constData());
  pgCommand(conn, QStringLiteral("SET LOCAL ROLE %1").arg(reader.name).toLatin1().constData());
  if (reader.setsTempFileLimit) pgCommand(conn, tempLimit.constData());
  if (!path.isEmpty()) pgCommand(conn, path.constData());

  // Prepared first: the server takes exactly one statement and says whether
  // it gives rows.
  const QByteArray text = sql.toUtf8();
  {
    PgResult prepared{PQprepare(conn, "", text.constData(), 0, nullptr)};
    if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK) {
      if (isCancelled(prepared.r)) throw QueryTimedOut(secondsOf(timeoutMs));
      throwPgFailure(prepared.r, conn, sql);
    }
  }
  PgResult described{PQdescribePrepared(conn, "")};
  if (PQresultStatus(described.r) != PGRES_COMMAND_OK) throwPgFailure(described.r, conn, sql);
  const int columns = PQnfields(described.r);
  if (columns == 0) throw AppError(querytext::readOnly());
  QueryResult result;
  for (int c = 0; c < columns; ++c) result.columns << QString::fromUtf8(PQfname(described.r, c));
  const QByteArray checked = sizeCheckedStatement(sql.left(shape.end), described.r, limits).toUtf8();
  {
    PgResult prepared{PQprepare(conn, "", checked.constData(), 0, nullptr)};
    if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK) {
      if (isCancelled(prepared.r)) throw QueryTimedOut(secondsOf(timeoutMs));
      // The statement prepared alone but may not stand inside the size check
      // (0A000, not supported there): a WITH that writes, which the server
      // takes only at the top of a statement. More than reading.
      const char* state = PQresultErrorField(prepared.r, PG_DIAG_SQLSTATE);
      const char* primary = PQresultErrorField(prepared.r, PG_DIAG_MESSAGE_PRIMARY);
      if (state && qstrcmp(state, "0A000") == 0 && primary)
        throw QueryRefused(querytext::readRefused(ltrIsolate(QString::fromUtf8(primary))), DbError::Kind::Other, sql);
      throwPgFailure(prepared.r, conn, sql);
    }
  }

  // Row by row, so that no more than the limits is ever held.
  if (!PQsendQueryPrepared(conn, "", 0, nullptr, nullptr, nullptr, 0)) throwPgFailure(nullptr, conn, sql);
  PQsetSingleRowMode(conn);
  bool stopped = false;
  bool timedOut = false;
  bool tooLarge = false;
  bool temporarySpaceFull = false;
  std::exception_ptr failed;
  for (;;) {
    awaitPgResult(conn, whileWaiting);
    PGresult* r = PQgetResult(conn);
    if (!r) break;
    PgResult row{r};
    const ExecStatusType status = PQresultStatus(r);
    if (stopped) continue;
    if (status == PGRES_SINGLE_TUPLE) {
      qint64 rowBytes = 0;
      for (int c = 0; c < columns; ++c) rowBytes += ReadLimits::cellBytes(PQgetlength(r, 0, c));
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
    } else if (status != PGRES_TUPLES_OK && !failed && !timedOut && !tooLarge && !temporarySpaceFull) {
      if (isCancelled(r))
        timedOut = true;
      else if (isRowTooLarge(r))
        tooLarge = true;
      else if (isTemporarySpaceFull(r))
        temporarySpaceFull = true;
      else
        failed = pgFailure(r, conn, sql);
    }
  }
  if (timedOut) throw QueryTimedOut(secondsOf(timeoutMs));
  if (tooLarge) throw AppError(querytext::valueTooLarge(megabytesOf(limits.bytes)));
  if (temporarySpaceFull) throw AppError(querytext::tooMuchTemporarySpace(megabytesOf(limits.heapBytes())));
  if (failed) std::rethrow_exception(failed);
  return result;
}

}  // namespace

QueryResult runReadOnlyQuery(const ConnectionInfo& info, const QString& sql, int timeoutMs, int maxRows,
                             qint64 maxBytes, const std::function<void()>& whileWaiting) {
  ReadLimits limits;
  if (maxRows > 0) limits.rows = maxRows;
  if (maxBytes > 0) limits.bytes = maxBytes;
  const StatementShape shape = checkStatement(sql);
  if (info.engine == Engine::SQLite) return runSqlite(info, sql, timeoutMs, limits, whileWaiting);
  return runPostgres(info, sql, shape, timeoutMs, limits, whileWaiting);
}
