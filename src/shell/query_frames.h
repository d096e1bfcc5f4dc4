#pragma once
// The frames the query tool's reader writes to the program
// (shell/query_child.h), as the reader writes them: for a query's rows and
// for the administrator's typed statement (shell/query_execute_child.h).
// Built into the reader and into the shell's logic; Qt Core alone.

#include <sqlite3.h>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <cerrno>
#include <unistd.h>

#include "shell/query_child.h"

// Writes frames to a file descriptor: the small fields gathered through a
// QDataStream, the bytes of a large value written from where SQLite holds
// them. A reader whose program stopped reading ends.
class QueryFrameWriter {
 public:
  explicit QueryFrameWriter(int fd) : fd_(fd) {
    buffer_.open(QIODevice::WriteOnly);
    stream_.setDevice(&buffer_);
    stream_.setVersion(QDataStream::Qt_6_0);
  }

  QDataStream& stream() { return stream_; }

  // Begins a frame of `length` bytes after its length, of kind `kind`.
  void begin(qint64 length, QueryFrame kind) { stream_ << quint32(length) << quint8(kind); }

  // Bytes as QDataStream writes a QByteArray; null for a null pointer.
  void bytes(const void* data, qint64 size) {
    if (!data) {
      stream_ << QByteArray();
      return;
    }
    stream_ << quint32(size);
    if (size < kGathered) {
      stream_.writeRawData(static_cast<const char*>(data), static_cast<int>(size));
      return;
    }
    flush();
    writeAll(static_cast<const char*>(data), size);
  }

  // Writes what is gathered.
  void flush() {
    writeAll(buffer_.data().constData(), buffer_.data().size());
    buffer_.buffer().clear();
    buffer_.seek(0);
  }

  // The length of a QByteArray as `bytes` writes it.
  static qint64 bytesLength(const void* data, qint64 size) { return data ? 4 + size : 4; }

  void failure(QueryFailure kind, int code, const char* message) {
    failure(kind, code, message, message ? static_cast<qint64>(qstrlen(message)) : 0);
  }
  void failure(QueryFailure kind, int code, const QByteArray& message) {
    failure(kind, code, message.constData(), message.size());
  }

  // A frame of no fields but its kind.
  void mark(QueryFrame kind) {
    begin(1, kind);
    flush();
  }

 private:
  static constexpr qint64 kGathered = 64 * 1024;

  void failure(QueryFailure kind, int code, const char* message, qint64 size) {
    begin(1 + 1 + 4 + bytesLength(message, size), QueryFrame::Failure);
    stream_ << quint8(kind) << qint32(code);
    bytes(message, size);
    flush();
  }

  void writeAll(const char* data, qint64 size) {
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, static_cast<size_t>(qMin<qint64>(size, 1 << 20)));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ::_exit(1);
      data += n;
      size -= n;
    }
  }

  int fd_;
  QBuffer buffer_;
  QDataStream stream_;
};

// SQLite's tables that record the definitions themselves: SQLite writes them
// for a CREATE or DROP it authorizes apart, and refuses any other write of
// them while the schema is not writable (which no setting of the reader
// makes it).
inline bool isSchemaRecord(const char* table) {
  if (!table) return false;
  for (const char* record : {"sqlite_master", "sqlite_schema", "sqlite_temp_master", "sqlite_temp_schema"})
    if (sqlite3_stricmp(table, record) == 0) return true;
  return false;
}

// The reader's connection to the books' file, opened with `flags` and closed
// when it goes: a transaction left open is rolled back as it closes. A file
// that does not open is told in a frame, and `opened` is false.
struct ReaderConnection {
  sqlite3* conn = nullptr;
  bool opened = false;
  ReaderConnection(const QString& path, int flags, QueryFrameWriter& frames) {
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &conn, flags, nullptr);
    opened = rc == SQLITE_OK;
    if (!opened) frames.failure(QueryFailure::CannotOpen, rc, conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc));
  }
  ReaderConnection(const ReaderConnection&) = delete;
  ReaderConnection& operator=(const ReaderConnection&) = delete;
  ~ReaderConnection() { sqlite3_close_v2(conn); }
};
