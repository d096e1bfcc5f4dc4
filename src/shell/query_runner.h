#pragma once
// Runs the user's own query: one statement that reads rows (a select, a
// "with ... select", values), on a connection of its own to the main
// database, stopped when it runs longer than its time, and read only up to a
// number of rows and a size of their cells' data.
// On SQLite the statement runs in a program of its own beside the program
// (shell/query_child.h), killed when the time is up, however long one step of
// its work is: it opens the file read-only and lets the statement read and
// nothing else, makes no text or blob larger than the size limit, and may
// hold no more memory than a few such values (its address space is limited
// by the system), its sorts and temporary tables included. PostgreSQL runs it
// in a READ ONLY transaction with a statement timeout, and the program ends
// its session itself a moment after the time should it go on (a function
// that catches the stop; shell/query_connection.h), without compiling its
// expressions first (JIT, which no timeout stops), with its temporary files
// limited as the SQLite reader's memory is, under the database's reader role
// (books/reader_role.h), which may read the program's tables and views and
// nothing more: inside a function of the reader's (SECURITY DEFINER), where
// the server refuses any change of role however deep in the query it is
// asked, so that nothing the query meets (a view, a policy, an operator or
// function) runs with the session user's rights, and the reader runs none of
// the functions the typed statements made (any could lift the read's bounds
// by a setting); the server's own functions and operators come first in its
// search path. The statement is prepared first and runs only when it gives rows;
// the function gives its values as texts within the limits and refuses a row
// larger than the size limit before it is sent (one of texts or byteas past
// it before they are made into the texts it would send). Where the reader cannot be
// made ready on the server, or the session's search path names the typed
// statements' schema, nothing runs.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

struct ConnectionInfo;

// Rows read at most unless the setting says otherwise.
inline constexpr int kDefaultQueryRowLimit = 100000;
// The cells' data read at most, in bytes as the database gives them (a text
// in UTF-8, a number as 8 bytes on SQLite and as its text on PostgreSQL) and
// the room of each cell itself (kQueryCellRoom), unless the setting says
// otherwise: 64 MB.
inline constexpr qint64 kDefaultQueryByteLimit = 64LL * 1024 * 1024;
// The room a cell takes in a result whatever it holds (its QVariant), counted
// with its data: a NULL or an empty text is no less a cell held in memory,
// and a result of thousands of empty columns must stop at the limit too.
inline constexpr qint64 kQueryCellRoom = qint64(sizeof(QVariant));

struct QueryResult {
  QStringList columns;
  QList<QVariantList> rows;
  // The query had more rows than the limit, or the next row would have taken
  // its cells' data past the size limit; the rest was not read.
  bool truncated = false;
  // The size of the rows' cells, counted as the limit counts it.
  qint64 bytes = 0;
};

// The query ran longer than its time and was stopped.
class QueryTimedOut : public std::runtime_error {
 public:
  explicit QueryTimedOut(int seconds);
  int seconds() const { return seconds_; }
  QString text() const;

 private:
  int seconds_;
};

// Runs `sql` and gives its columns and at most `maxRows` rows holding at
// most `maxBytes` of cell data (the default limits when not positive); a row
// that would take the data past `maxBytes` is not read, nor any after it.
// Raises AppError with the tool's message when it holds more than one
// statement, when it is not a statement that reads rows, when the server's
// reader role cannot be had, may not use plpgsql or the connected user may
// not end his own sessions, when a value or a row alone is larger than
// `maxBytes`, when it needs more memory than its budget on SQLite or more
// temporary files than that on a server, and when the SQLite reader cannot
// be started, cannot open the file or ends before the query; QueryRefused
// (shell/query_failures.h) with the tool's message when the database refuses
// it or it would wait for a lock; QueryFailed with the database's words when
// the query itself fails; DbError when a step of the program's own fails
// (of kind Busy when another computer held the file past the wait);
// QueryTimedOut after `timeoutMs`. While it waits for SQLite's reader or the
// server it calls `whileWaiting` (when given) every few hundredths of a
// second, for the caller's windows to paint.
QueryResult runReadOnlyQuery(const ConnectionInfo& info, const QString& sql, int timeoutMs,
                             int maxRows = kDefaultQueryRowLimit, qint64 maxBytes = kDefaultQueryByteLimit,
                             const std::function<void()>& whileWaiting = {});
