#pragma once
// The query tool's reader of an SQLite file: a program of its own,
// `daftar-query`, beside the program, that runs one user's query and ends.
// The program writes it the request on its standard input and reads the
// result's frames from its standard output as they come; it kills the reader
// when the query's time is up. So a step of SQLite that is long by itself (a
// function over large values) is stopped as surely as a long query, and the
// query's memory is the reader's, limited by the system (RLIMIT_AS) to what
// the reader held before it opened the file and the query's budget: the
// program's own memory and SQLite's settings in it stay as they were.
//
// This file holds both sides' parts. It is built into the shell's logic and,
// alone with the reader's main, into the reader, which links Qt Core and
// SQLite and nothing more.
//
// The request, in QDataStream's form (Qt_6_0): the marker
// kQueryRequestMarker (quint32), the database file (QString), the statement
// (QString) and the size limit of the result's data (qint64, bytes). A
// request that begins with kStatementRequestMarker is the administrator's
// typed statement instead (shell/query_execute_child.h), answered with
// frames of its own kinds.
//
// The answer, frames one after another: each a quint32 of its length and that
// many bytes, in QDataStream's form: a QueryFrame (quint8) and its fields:
//   Columns  quint32 n, n names (QByteArray, UTF-8 as SQLite gives them)
//   Row      qint64 the row's size as ReadLimits counts it, quint32 n, n cells:
//            a QueryCell (quint8) and, for Integer a qint64, for Float a
//            double, for Text and Blob a QByteArray (a Blob of no bytes null)
//   End      nothing: the statement has no more rows
//   Failure  a QueryFailure (quint8), SQLite's code (qint32) and message
//            (QByteArray, UTF-8); for Refused the code is a ReadRefusal and
//            the message names what was refused
// A reader that ran out of memory outside SQLite ends with
// kQueryReaderOutOfMemory. Its sorts and temporary tables are in memory
// (temp_store), so they too are held within its limit rather than written to
// files of any size.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "shell/query_runner.h"

// The reader's file name, in the program's folder.
inline constexpr char kQueryReaderProgram[] = "daftar-query";
// The reader's exit status when an allocation failed outside SQLite.
inline constexpr int kQueryReaderOutOfMemory = 3;
// The first field of a request ("DQRY").
inline constexpr quint32 kQueryRequestMarker = 0x44515259;

// Began: a typed statement's transaction has begun (that of a statement
// that may write holds the file's write lock); End: it was committed.
enum class QueryFrame : quint8 { Columns = 1, Row = 2, End = 3, Failure = 4, Began = 5 };
enum class QueryCell : quint8 { Null = 0, Integer = 1, Float = 2, Text = 3, Blob = 4 };
enum class QueryFailure : quint8 {
  TooLarge = 1,  // a value past SQLite's length limit, or a row past the size limit
  OutOfMemory = 2,  // SQLite found no memory within the reader's limit
  Database = 3,  // SQLite refused or failed: its code and message
  CannotOpen = 4,  // the file did not open
  NoStatement = 5,  // the text held no statement
  AnotherStatement = 6,  // something other than blanks and comments follows the statement
  NoColumns = 7,  // the statement gives no rows
  BadRequest = 8,  // the request could not be read, or the limit not set
  // The authorizer refused it: for a query the code is a ReadRefusal, for a
  // typed statement a StatementRefusal; the message is what it refused.
  Refused = 9,
  // A typed statement's alone:
  Busy = 10,  // another connection held the file
  DiskFull = 11,  // the file would have grown past the statement's room, or the disk is full
};

// What the reader's authorizer refused of a query, as the Refused failure's
// code: a query may read tables and call functions, nothing more.
enum class ReadRefusal : quint8 {
  Write = 1,  // a write of a table (its name)
  Setting = 2,  // a setting (PRAGMA), read through its table function (the setting's name)
  Other = 3,  // anything else (SQLite's number of the action)
};

// The limits of a result: rows and the size of their cells' data.
struct ReadLimits {
  int rows = kDefaultQueryRowLimit;
  qint64 bytes = kDefaultQueryByteLimit;

  // The largest value SQLite may make for the query (a text or blob, a row
  // it sorts): none larger can be shown, and SQLite refuses it before it
  // takes the memory.
  int valueBytes() const { return static_cast<int>(qBound(qint64(1), bytes, qint64(1'000'000'000))); }
  // What the query may hold while it runs: a few values of the largest size
  // and room for its sorting and caches. The SQLite reader holds it in memory
  // (its sorts and temporary tables too); a server in temporary files.
  qint64 heapBytes() const { return 4 * qint64(valueBytes()) + 32LL * 1024 * 1024; }

  // A cell as the limit counts it: its data as the database gives it and the
  // room of the cell itself.
  static qint64 cellBytes(qint64 dataBytes) { return dataBytes + kQueryCellRoom; }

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

// The request for the reader: the query `sql` on the SQLite file `path`, its
// values and rows within `limits.bytes`.
QByteArray queryReaderRequest(const QString& path, const QString& sql, const ReadLimits& limits);

// The reader's work: reads the request from the file descriptor `in`, limits
// its own address space, runs the query on the file opened read-only (or the
// typed statement, shell/query_execute_child.h) and writes the frames to
// `out`. Gives the exit status.
int serveQueryRequest(int in, int out);
