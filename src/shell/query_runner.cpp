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

// A value the server gave as text, as the tool shows a value of its column's
// `type` (the query's own, as described before it ran).
QVariant pgValue(const PGresult* r, int row, int col, Oid type) {
  if (PQgetisnull(r, row, col)) return QVariant();
  const char* v = PQgetvalue(r, row, col);
  switch (type) {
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

// The marker of the error the reading function raises for a row larger than
// the size limit.
constexpr char kRowTooLarge[] = "daftar-row-too-large";

// What the size of a value of `type` (`value`, an expression of it) as its
// text is at least, known without making the text: a text, varchar or
// character value is its text (its bytes as the server holds them, with no
// copy of the value made), a bytea's hex text twice its bytes and two more.
// Empty for the other types, whose text is made to be counted.
QString knownTextBytes(Oid type, const QString& value) {
  switch (type) {
    case 25:  // text
    case 1042:  // character
    case 1043:  // varchar
      return QStringLiteral("pg_catalog.octet_length(%1)::pg_catalog.int8").arg(value);
    case 17:  // bytea
      return QStringLiteral("(2::pg_catalog.int8 OPERATOR(pg_catalog.+) (2::pg_catalog.int8 OPERATOR(pg_catalog.*) "
                            "pg_catalog.octet_length(%1)::pg_catalog.int8))")
          .arg(value);
    default:
      return QString();
  }
}

// The user's statement (its text to its ";") as one that gives each value of
// a row as its text (exactly as the server would send it, by the type's own
// output, NULL as NULL) and the row's size as the program counts it (each
// cell's text and room), as its last column `daftar_size`. The statement is
// a subquery that is not merged into the rest, so that each value is made
// once; the values whose size is known without their text (knownTextBytes)
// are counted first, and when they alone pass the size limit `limit` no
// value of the row is made into a text (the copies of a value of hundreds of
// megabytes took gigabytes and half a minute before the row was refused):
// the row's size is then at least their count. Every name of the program's
// is the catalogue's, in full: the statement runs where the user's own
// functions and operators are found.
QString textsStatement(const QString& statement, const QList<Oid>& types, qint64 limit) {
  const int columns = static_cast<int>(types.size());
  QStringList names, known, texts, outputs, sizes;
  for (int c = 1; c <= columns; ++c) {
    names << QStringLiteral("a%1").arg(c);
    const QString bytes = knownTextBytes(types.at(c - 1), QStringLiteral("s.a%1").arg(c));
    if (!bytes.isEmpty()) known << QStringLiteral("COALESCE(%1, 0)").arg(bytes);
    texts << QStringLiteral("CASE WHEN p.daftar_known OPERATOR(pg_catalog.<=) %2 AND "
                            "pg_catalog.num_nulls(p.a%1) OPERATOR(pg_catalog.=) 0 THEN "
                            "pg_catalog.format('%s', p.a%1) END AS b%1")
                 .arg(c)
                 .arg(limit);
    outputs << QStringLiteral("q.b%1").arg(c);
    sizes << QStringLiteral("COALESCE(pg_catalog.octet_length(q.b%1), 0)::pg_catalog.int8").arg(c);
  }
  if (known.isEmpty()) known << QStringLiteral("0");
  sizes << QStringLiteral("CASE WHEN q.daftar_known OPERATOR(pg_catalog.>) %1 THEN q.daftar_known ELSE 0 END")
               .arg(limit);
  const QString size = QStringLiteral("%1::pg_catalog.int8 OPERATOR(pg_catalog.+) ")
                           .arg(columns * ReadLimits::cellBytes(0)) +
                       sizes.join(QStringLiteral(" OPERATOR(pg_catalog.+) "));
  return QStringLiteral("SELECT %1, %2 AS daftar_size FROM (SELECT %3, p.daftar_known FROM (SELECT s.*, "
                        "(%4)::pg_catalog.int8 AS daftar_known FROM (SELECT * FROM (%5\n) AS s (%6) OFFSET 0) AS s "
                        "OFFSET 0) AS p OFFSET 0) AS q")
      .arg(outputs.join(QStringLiteral(", ")), size, texts.join(QStringLiteral(", ")),
           known.join(QStringLiteral(" OPERATOR(pg_catalog.+) ")), statement, names.join(QStringLiteral(", ")));
}

// The function the user's query is read through on a server: owned by the
// reader and run with its rights (SECURITY DEFINER), where the server
// refuses any change of the role or of the session's user (SET ROLE, RESET
// ROLE, SET SESSION AUTHORIZATION, set_config), however deep in the query
// it is asked: in a function of a view, of a policy, of an operator the
// query meets. So nothing the query reaches, whoever made it, runs with the
// rights of the program's user. A function of the session's temporary
// schema, which no other session sees and which goes with the transaction;
// its search path finds the server's own first, then the books', then the
// tables the user keeps (%1, quoted).
//
// It reads the rows of the statement $1 (textsStatement) and gives them on
// up to the row after the row limit $2, or the row that takes the cells
// past the size limit $3, which the program counts alike and leaves; a row
// larger than the size limit by itself it refuses before it is given.
const char kReadFunction[] =
    "CREATE FUNCTION pg_temp.daftar_read(pg_catalog.text, pg_catalog.int4, pg_catalog.int8) RETURNS SETOF record "
    "LANGUAGE plpgsql SECURITY DEFINER SET search_path = %1 AS $daftar$DECLARE r record; "
    "n pg_catalog.int4 := 0; total pg_catalog.int8 := 0; BEGIN FOR r IN EXECUTE $1 LOOP "
    "IF r.daftar_size OPERATOR(pg_catalog.>) $3 THEN "
    "RAISE EXCEPTION USING ERRCODE = '22P02', MESSAGE = '%2'; END IF; RETURN NEXT r; "
    "n := n OPERATOR(pg_catalog.+) 1; total := total OPERATOR(pg_catalog.+) r.daftar_size; "
    "EXIT WHEN n OPERATOR(pg_catalog.>) $2 OR total OPERATOR(pg_catalog.>) $3; END LOOP; END$daftar$";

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

// Prepares `text` as the unnamed statement: the server takes exactly one
// statement, finds its names and says what it gives, and runs nothing of it.
// A refusal or failure is told as the query's.
void pgPrepare(PGconn* conn, queryconn::SessionDeadline& deadline, const QByteArray& text, const QString& sql,
               int timeoutMs, const std::function<void()>& whileWaiting) {
  PgResult prepared = deadline.result(PQsendPrepare(conn, "", text.constData(), 0, nullptr) != 0, whileWaiting);
  if (deadline.timedOut()) throw QueryTimedOut(secondsOf(timeoutMs));
  if (PQresultStatus(prepared.r) == PGRES_COMMAND_OK) return;
  if (isCancelled(prepared.r)) throw QueryTimedOut(secondsOf(timeoutMs));
  throwPgFailure(prepared.r, conn, sql);
}

QueryResult runPostgres(const ConnectionInfo& info, const QString& sql, const StatementShape& shape, int timeoutMs,
                        const ReadLimits& limits, const std::function<void()>& whileWaiting) {
  // Ended before the query's result is given (see OwnServerConnection).
  queryconn::OwnServerConnection connection(Database::open(info));
  // A session that would find what the typed statements make before the
  // server's own: the program's steps below would meet it.
  if (statementSchemaInSearchPath(connection.db()))
    throw AppError(
        querytext::queriesNotRun(querytext::roleSchemaInSearchPath(ltrIsolate(statementRoleName(info.database)))));
  const ReaderRole reader = prepareReaderRole(connection.db());
  if (!reader.ready)
    throw AppError(reader.bySuperuser ? querytext::queriesNotRun(reader.reason)
                                      : querytext::noReader(info.user, reader.name, reader.reason));
  // The reading function is the reader's, in plpgsql; and the program ends
  // the session itself should the query run past its time.
  if (const QString refusal = queryconn::serverToolRefusal(connection.db(), reader.name, info.user, info.database);
      !refusal.isEmpty())
    throw AppError(querytext::queriesNotRun(refusal));
  connection.db().clearStatementCache();
  PGconn* conn = connection.handle();

  // Read-write only until the reading function is made; read-only before
  // anything of the query's is met.
  pgCommand(conn, "BEGIN");
  const queryconn::PgRollback rollback{conn};
  // The books' schema is the first of the session's own search path.
  const QString books =
      queryconn::scalarText(conn, QStringLiteral("SELECT pg_catalog.quote_ident(pg_catalog.current_schema())"));
  pgCommand(conn, "SET LOCAL search_path = pg_catalog, pg_temp");
  pgCommand(conn, QStringLiteral("SET LOCAL statement_timeout = %1").arg(timeoutMs).toLatin1().constData());
  // A query waits for no lock: not for a table another computer changes the
  // structure of, nor for the advisory lock every session of the program
  // holds shared. Awaiting that one alone would make every other computer's
  // start or reconnect wait behind it and be refused; with no wait it is
  // refused at once, since this program's own sessions hold it.
  pgCommand(conn, QStringLiteral("SET LOCAL lock_timeout = %1").arg(queryconn::kLockWaitMs).toLatin1().constData());
  if (PQserverVersion(conn) >= queryconn::kProgramGoneCheckVersion)
    pgCommand(conn, QStringLiteral("SET LOCAL client_connection_check_interval = %1")
                        .arg(queryconn::kProgramGoneCheckMs)
                        .toLatin1()
                        .constData());
  // The values are read as their texts, a bytea as hex.
  pgCommand(conn, "SET LOCAL bytea_output = 'hex'");
  // The server compiles the expressions of a costly statement to machine
  // code first (JIT), and no timeout stops that compiling: the size count of
  // a result of 1,600 columns took minutes of it before the statement began.
  // Evaluated as they are, the statement stops at its time.
  pgCommand(conn, "SET LOCAL jit = off");
  // Sorts, hashes and the rows of a set-returning function (the reading
  // function's too) that outgrow the server's working memory go to
  // temporary files: as much as the reader may hold on SQLite, no more. Only
  // a superuser, or a role given the right, may set the limit: the reader
  // holds the right on servers that have such rights (books/reader_role.h),
  // else the session's user is a superuser.
  const QByteArray tempLimit =
      QStringLiteral("SET LOCAL temp_file_limit = %1").arg(limits.heapBytes() / 1024).toLatin1();
  // The read's search path: the server's own first, so that no function or
  // operator of the same name and arguments stands in for one of them, then
  // the books' schema, then the tables the user keeps of his own (the typed
  // statements' schema, books/reader_role.h), found by their names alone.
  QString path = QStringLiteral("pg_catalog, ") + books;
  {
    const QString own = queryconn::scalarText(conn,
                                              QStringLiteral("SELECT pg_catalog.quote_ident(nspname) FROM "
                                                             "pg_catalog.pg_namespace WHERE nspname "
                                                             "OPERATOR(pg_catalog.=) $1::pg_catalog.name"),
                                              {statementRoleName(info.database)});
    if (!own.isEmpty()) path += QStringLiteral(", ") + own;
  }
  path += QStringLiteral(", pg_temp");
  if (!reader.setsTempFileLimit) pgCommand(conn, tempLimit.constData());
  pgCommand(conn, QStringLiteral("SET LOCAL ROLE %1").arg(reader.name).toLatin1().constData());
  if (reader.setsTempFileLimit) pgCommand(conn, tempLimit.constData());
  pgCommand(conn, QString::fromLatin1(kReadFunction).arg(path, QLatin1String(kRowTooLarge)).toUtf8().constData());
  pgCommand(conn, "SET LOCAL transaction_read_only = on");
  pgCommand(conn, (QStringLiteral("SET LOCAL search_path = ") + path).toUtf8().constData());

  // Prepared first, under the read's search path: the server takes exactly
  // one statement and says whether it gives rows, and of which columns. The
  // tool's time runs from here, kept by the program as well (see
  // SessionDeadline).
  queryconn::SessionDeadline deadline(info, conn, timeoutMs);
  deadline.start();
  pgPrepare(conn, deadline, sql.toUtf8(), sql, timeoutMs, whileWaiting);
  PgResult described = deadline.result(PQsendDescribePrepared(conn, "") != 0, whileWaiting);
  if (deadline.timedOut()) throw QueryTimedOut(secondsOf(timeoutMs));
  if (PQresultStatus(described.r) != PGRES_COMMAND_OK) throwPgFailure(described.r, conn, sql);
  const int columns = PQnfields(described.r);
  if (columns == 0) throw AppError(querytext::readOnly());
  QueryResult result;
  QList<Oid> types;
  for (int c = 0; c < columns; ++c) {
    result.columns << QString::fromUtf8(PQfname(described.r, c));
    types << PQftype(described.r, c);
  }
  const QByteArray texts = textsStatement(sql.left(shape.end), types, limits.bytes).toUtf8();
  {
    PgResult prepared =
        deadline.result(PQsendPrepare(conn, "", texts.constData(), 0, nullptr) != 0, whileWaiting);
    if (deadline.timedOut()) throw QueryTimedOut(secondsOf(timeoutMs));
    if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK) {
      if (isCancelled(prepared.r)) throw QueryTimedOut(secondsOf(timeoutMs));
      // The statement prepared alone but may not stand as a subquery (0A000,
      // not supported there): a WITH that writes, which the server takes
      // only at the top of a statement. More than reading.
      const char* state = PQresultErrorField(prepared.r, PG_DIAG_SQLSTATE);
      const char* primary = PQresultErrorField(prepared.r, PG_DIAG_MESSAGE_PRIMARY);
      if (state && qstrcmp(state, "0A000") == 0 && primary)
        throw QueryRefused(querytext::readRefused(ltrIsolate(QString::fromUtf8(primary))), DbError::Kind::Other, sql);
      throwPgFailure(prepared.r, conn, sql);
    }
  }
  QStringList outputs;
  for (int c = 1; c <= columns; ++c) outputs << QStringLiteral("b%1 pg_catalog.text").arg(c);
  const QByteArray call = QStringLiteral("SELECT * FROM pg_temp.daftar_read($1::pg_catalog.text, $2::pg_catalog.int4, "
                                         "$3::pg_catalog.int8) AS t (%1, daftar_size pg_catalog.int8)")
                              .arg(outputs.join(QStringLiteral(", ")))
                              .toUtf8();
  const QByteArray rows = QByteArray::number(limits.rows);
  const QByteArray bytes = QByteArray::number(limits.bytes);
  const char* values[] = {texts.constData(), rows.constData(), bytes.constData()};

  // Row by row, so that no more than the limits is ever held.
  if (!PQsendQueryParams(conn, call.constData(), 3, nullptr, values, nullptr, nullptr, 0))
    throwPgFailure(nullptr, conn, sql);
  PQsetSingleRowMode(conn);
  bool stopped = false;
  bool timedOut = false;
  bool tooLarge = false;
  bool temporarySpaceFull = false;
  std::exception_ptr failed;
  for (;;) {
    deadline.await(whileWaiting);
    PGresult* r = PQgetResult(conn);
    if (!r) break;
    PgResult row{r};
    const ExecStatusType status = PQresultStatus(r);
    if (stopped) continue;
    if (status == PGRES_SINGLE_TUPLE) {
      if (PQnfields(r) != columns + 1) throw DbError(QStringLiteral("the read gave another row"), DbError::Kind::Other);
      qint64 rowBytes = 0;
      for (int c = 0; c < columns; ++c) rowBytes += ReadLimits::cellBytes(PQgetlength(r, 0, c));
      if (rowBytes > limits.bytes) tooLarge = true;  // the function counts alike; should it not
      if (tooLarge || !limits.take(result, rowBytes)) {
        stopped = true;
        cancelStatement(conn);
        // A statement that goes on all the same is ended a moment later.
        deadline.stopSoon();
        continue;
      }
      QVariantList values;
      values.reserve(columns);
      for (int c = 0; c < columns; ++c) values << pgValue(r, 0, c, types.at(c));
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
  // Ended by the program at its time, whatever the session said as it went.
  if (timedOut || (!stopped && deadline.timedOut())) throw QueryTimedOut(secondsOf(timeoutMs));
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
