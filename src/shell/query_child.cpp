#include "shell/query_child.h"

#include <sqlite3.h>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QVarLengthArray>
#include <cerrno>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

#include "foundation/address_space.h"
#include "shell/query_execute_child.h"
#include "shell/query_frames.h"

namespace {

// What the authorizer refused first, for the failure's frame.
struct ReadGuard {
  ReadRefusal refusal{};
  QByteArray what;
  bool refused() const { return refusal != ReadRefusal{}; }
};

// Reading tables and calling functions is all a user's query may do; the
// first thing refused is kept, to be named.
int queryReaderAuthorizer(void* data, int action, const char* a1, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      // A table function (json_each, pragma_table_info) is made the first
      // time a statement names it, with a write of its definition that SQLite
      // asks for of its own and never carries out: no statement that reads
      // writes there, and the file is open for reading only.
      if (isSchemaRecord(a1)) return SQLITE_OK;
      break;
    default: break;
  }
  auto* guard = static_cast<ReadGuard*>(data);
  if (!guard->refused()) {
    switch (action) {
      case SQLITE_INSERT:
      case SQLITE_UPDATE:
      case SQLITE_DELETE:
        guard->refusal = ReadRefusal::Write;
        guard->what = a1;
        break;
      case SQLITE_PRAGMA:
        // A query reaches a setting only through its table function.
        guard->refusal = ReadRefusal::Setting;
        guard->what = QByteArray("pragma_") + a1;
        break;
      default:
        guard->refusal = ReadRefusal::Other;
        guard->what = QByteArray::number(action);
    }
  }
  return SQLITE_DENY;
}

// A failed step or preparation as a frame: what the authorizer refused, by
// its kind and name, else SQLite's code and words.
void writeSqliteFailure(QueryFrameWriter& out, sqlite3* conn, int rc, const ReadGuard* guard = nullptr) {
  if (guard && guard->refused()) {
    out.failure(QueryFailure::Refused, int(guard->refusal), guard->what);
    return;
  }
  switch (rc & 0xff) {
    case SQLITE_TOOBIG: out.failure(QueryFailure::TooLarge, rc, nullptr); return;
    case SQLITE_NOMEM: out.failure(QueryFailure::OutOfMemory, rc, nullptr); return;
    default: out.failure(QueryFailure::Database, sqlite3_errcode(conn), sqlite3_errmsg(conn));
  }
}

// Runs the statement on the open connection and writes its frames.
int runQueryOn(sqlite3* conn, const QByteArray& text, const ReadLimits& limits, QueryFrameWriter& out) {
  // Sorts, groupings and temporary tables in memory, within the reader's
  // limit: in files they would grow as far as the disk lets them (an ORDER BY
  // over endless rows writes gigabytes before the time is up). Set before the
  // authorizer, which lets no pragma through.
  if (const int rc = sqlite3_exec(conn, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    writeSqliteFailure(out, conn, rc);
    return 0;
  }
  ReadGuard guard;
  sqlite3_set_authorizer(conn, queryReaderAuthorizer, &guard);
  // A value the result could not show is refused when it would be made.
  sqlite3_limit(conn, SQLITE_LIMIT_LENGTH, limits.valueBytes());

  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  if (const int rc = sqlite3_prepare_v2(conn, text.constData(), static_cast<int>(text.size()), &stmt, &tail);
      rc != SQLITE_OK) {
    writeSqliteFailure(out, conn, rc, &guard);
    return 0;
  }
  struct Finalize {
    sqlite3_stmt*& s;
    ~Finalize() { sqlite3_finalize(s); }
  } finalize{stmt};
  if (!stmt) {
    out.failure(QueryFailure::NoStatement, 0, nullptr);
    return 0;
  }
  // What follows the statement may be blanks and comments only.
  if (tail && *tail) {
    sqlite3_stmt* next = nullptr;
    const int rc = sqlite3_prepare_v2(conn, tail, -1, &next, nullptr);
    const bool another = rc != SQLITE_OK || next != nullptr;
    sqlite3_finalize(next);
    if (another) {
      out.failure(QueryFailure::AnotherStatement, 0, nullptr);
      return 0;
    }
  }
  const int columns = sqlite3_column_count(stmt);
  if (columns == 0) {
    out.failure(QueryFailure::NoColumns, 0, nullptr);
    return 0;
  }
  qint64 length = 1 + 4;
  for (int c = 0; c < columns; ++c) {
    const char* name = sqlite3_column_name(stmt, c);
    length += QueryFrameWriter::bytesLength(name, name ? qstrlen(name) : 0);
  }
  out.begin(length, QueryFrame::Columns);
  out.stream() << quint32(columns);
  for (int c = 0; c < columns; ++c) {
    const char* name = sqlite3_column_name(stmt, c);
    out.bytes(name, name ? qstrlen(name) : 0);
  }
  out.flush();

  QVarLengthArray<int, 32> types;
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      writeSqliteFailure(out, conn, rc, &guard);
      return 0;
    }
    // The row's size as the limits count it, and its frame's length.
    qint64 rowBytes = 0;
    length = 1 + 8 + 4;
    types.resize(columns);
    for (int c = 0; c < columns; ++c) {
      types[c] = sqlite3_column_type(stmt, c);
      switch (types[c]) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          rowBytes += ReadLimits::cellBytes(8);
          length += 1 + 8;
          break;
        case SQLITE_NULL:
          rowBytes += ReadLimits::cellBytes(0);
          length += 1;
          break;
        case SQLITE_BLOB: {
          const void* blob = sqlite3_column_blob(stmt, c);
          const int size = sqlite3_column_bytes(stmt, c);
          rowBytes += ReadLimits::cellBytes(size);
          length += 1 + QueryFrameWriter::bytesLength(blob, size);
          break;
        }
        default: {
          const unsigned char* text = sqlite3_column_text(stmt, c);
          const int size = sqlite3_column_bytes(stmt, c);
          if (!text) {  // no memory for its text
            out.failure(QueryFailure::OutOfMemory, SQLITE_NOMEM, nullptr);
            return 0;
          }
          rowBytes += ReadLimits::cellBytes(size);
          length += 1 + QueryFrameWriter::bytesLength(text, size);
        }
      }
    }
    // A row that alone is larger than the limit could never be shown (nor
    // one past what a frame's length can say, under a limit set that high).
    if (rowBytes > limits.bytes || length > qint64(std::numeric_limits<quint32>::max())) {
      out.failure(QueryFailure::TooLarge, 0, nullptr);
      return 0;
    }
    out.begin(length, QueryFrame::Row);
    out.stream() << rowBytes << quint32(columns);
    for (int c = 0; c < columns; ++c) {
      switch (types[c]) {
        case SQLITE_INTEGER:
          out.stream() << quint8(QueryCell::Integer) << qint64(sqlite3_column_int64(stmt, c));
          break;
        case SQLITE_FLOAT: out.stream() << quint8(QueryCell::Float) << sqlite3_column_double(stmt, c); break;
        case SQLITE_NULL: out.stream() << quint8(QueryCell::Null); break;
        case SQLITE_BLOB:
          out.stream() << quint8(QueryCell::Blob);
          out.bytes(sqlite3_column_blob(stmt, c), sqlite3_column_bytes(stmt, c));
          break;
        default:
          out.stream() << quint8(QueryCell::Text);
          out.bytes(sqlite3_column_text(stmt, c), sqlite3_column_bytes(stmt, c));
      }
    }
    out.flush();
  }
  out.begin(1, QueryFrame::End);
  out.flush();
  return 0;
}

}  // namespace

QByteArray queryReaderRequest(const QString& path, const QString& sql, const ReadLimits& limits) {
  QByteArray request;
  QDataStream out(&request, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << kQueryRequestMarker << path << sql << limits.bytes;
  return request;
}

int serveQueryRequest(int in, int out) {
  QueryFrameWriter frames(out);
  QFile input;
  if (!input.open(in, QIODevice::ReadOnly)) {
    frames.failure(QueryFailure::BadRequest, 0, nullptr);
    return 2;
  }
  QDataStream request(&input);
  request.setVersion(QDataStream::Qt_6_0);
  quint32 marker = 0;
  request >> marker;
  if (request.status() == QDataStream::Ok && marker == kStatementRequestMarker)
    return serveTypedStatement(request, frames);
  QString path;
  QString sql;
  ReadLimits limits;
  request >> path >> sql >> limits.bytes;
  if (request.status() != QDataStream::Ok || marker != kQueryRequestMarker || limits.bytes <= 0 ||
      !limitAddressSpace(limits.heapBytes())) {
    frames.failure(QueryFailure::BadRequest, 0, nullptr);
    return 2;
  }
  const QByteArray text = sql.toUtf8();
  sql.clear();

  const ReaderConnection file(path, SQLITE_OPEN_READONLY, frames);
  if (!file.opened) return 0;
  sqlite3_busy_timeout(file.conn, 5000);
  return runQueryOn(file.conn, text, limits, frames);
}
