#pragma once
// The administrator's typed statement on the books' SQLite file
// (shell/query_execute.h), run in the query tool's reader `daftar-query`
// (shell/query_child.h) rather than in the program: the program kills it when
// the tool's time is up, however long one step of SQLite's work is, and its
// memory is the reader's, limited by the system (RLIMIT_AS) as a query's is.
// Its transaction dies with it: SQLite rolls it back, and the file is free
// for the other computers' saves again at once.
//
// Both sides' parts; built into the shell's logic and into the reader, on Qt
// Core and SQLite alone. The reader knows no text of the program: it tells
// what it refused by kind and name, and the program words it.
//
// The request, in QDataStream's form (Qt_6_0): the marker
// kStatementRequestMarker (quint32), the database file (QString), the
// statement (QString), the names of the books' tables, views and indexes in
// lower case (QStringList), the size limit of a value (qint64, bytes, as a
// query's result's: ReadLimits) and the time (qint32, ms).
//
// The statement is prepared (and judged by the authorizer) before any
// transaction: one that SQLite tells may not write runs in a read
// transaction of its own on a connection that may not write (query_only),
// and takes no lock that keeps another computer's save waiting; one that may
// write runs in a transaction that holds the file's write lock from its
// beginning (BEGIN IMMEDIATE, waited for within the time). Every wait for
// another connection's lock, from the first read of the file, lasts as long
// as the time lets.
//
// The answer: a Began frame once the statement's transaction has begun (for
// a writing one, once it holds the write lock), then End when it was
// committed, or a Failure: Refused (the code a StatementRefusal, the message
// what it refused in UTF-8; for Unresolved the view's or trigger's name, a
// NUL and SQLite's words), AnotherStatement, TooLarge (a value past the
// limit), OutOfMemory, DiskFull (the file would grow past the statement's
// room, ReadLimits::heapBytes, or the disk is full), Busy (another writer
// held the file past the time), CannotOpen or Database (SQLite's code and
// words: the statement's own failure).
//
// The reader runs the statement as the program's own connection writes the
// file (foreign keys, full synchronous writes, SQLite's defensive mode), with
// its sorts and temporary tables in its limited memory, no text or blob past
// the limit (SQLITE_LIMIT_LENGTH) and no more pages added to the file than
// the room (max_page_count), behind SQLite's authorizer: it may read
// anything and make, change, write and drop tables, views, indexes and
// triggers of the user's own; it may not write a table of the books (directly
// or through a trigger), change, drop, rename, index, analyse or put a
// trigger on one, write SQLite's own key counters or statistics, attach or
// detach a file, rewrite the whole file (VACUUM), begin or end a
// transaction, call load_extension or fts3_tokenizer (which reads and sets
// the addresses of code in the process), or use a setting (PRAGMA) that
// changes locking, the journal, the schema or the file. Before the commit,
// when the statement changed what the file defines: no table it made or
// changed may name a table of the books in a reference, no view it made or
// changed may read one, and every view and trigger of the file must still
// be one SQLite can read (one over a table or column that is not there
// stops SQLite's own ALTER TABLE, and so the program's changes of its
// tables).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "shell/query_child.h"

class QDataStream;
class QueryFrameWriter;

// The first field of a typed statement's request ("DQEX").
inline constexpr quint32 kStatementRequestMarker = 0x44514558;

// What the reader's guard refused, as the Refused failure's code.
enum class StatementRefusal : quint8 {
  BooksWrite = 1,  // a write of a table of the books, or of SQLite's own records
  BooksStructure = 2,  // a change of a table of the books, or something that depends on one
  Setting = 3,  // a PRAGMA (its name, " = " and its value)
  OtherFile = 4,  // ATTACH, DETACH or VACUUM
  Transaction = 5,  // BEGIN, COMMIT, SAVEPOINT and the like
  Function = 6,  // load_extension, fts3_tokenizer
  Other = 7,  // anything else the authorizer does not know (its action's number)
  Unresolved = 8,  // a view or trigger SQLite cannot read
};

// The request for the reader: the typed statement `sql` on the SQLite file
// `path`, the books' names `books`, within `limits` and `timeoutMs`.
QByteArray typedStatementRequest(const QString& path, const QString& sql, const QStringList& books,
                                 const ReadLimits& limits, int timeoutMs);

// The reader's work for a typed statement: reads the rest of the request
// (its marker read) from `request`, limits its own address space and its
// time, runs the statement and writes the frames to `out`. Gives the exit
// status.
int serveTypedStatement(QDataStream& request, QueryFrameWriter& out);
