#pragma once
// The administrator's typed statement (the query window's "Execute"), run
// behind the database's own guard rather than behind a reading of its text.
// It runs on a connection of its own to the main database, one statement a
// text, in a transaction of its own that holds the database no longer than
// the query tool's time:
//
// - SQLite: a connection of its own to the books' file, in the query tool's
//   reader `daftar-query` (shell/query_execute_child.h), killed at the time
//   however long one step of SQLite's work is, its memory the reader's
//   (limited as a query's), its values no larger than a query's result's
//   size limit and the pages it adds to the file no more than a query's
//   memory; its transaction dies with it. A statement that only reads
//   (as SQLite tells of it once prepared) takes no write lock, so other
//   computers' saves go on while it runs; one that may write holds the
//   write lock from its beginning. With SQLite's authorizer: the
//   statement may read anything and make, change, write and
//   drop tables, views, indexes and triggers of the user's own. It may not
//   write a table of the books (directly or through a trigger), change,
//   drop, rename, index, analyse or put a trigger on one, nor write SQLite's
//   own key counters or statistics; it may not attach or detach a file or
//   rewrite the whole file (VACUUM), begin or end a transaction, or use a
//   setting (PRAGMA) that changes locking, the journal, the schema or the
//   file: of the settings only reading one and those of its own connection
//   or of reading a table's layout pass; nor call load_extension or
//   fts3_tokenizer. A view it makes may not read a table of the books, nor a
//   table it makes or changes name one of them in a reference, nor may it
//   leave a view or trigger SQLite cannot read (over a table or column that
//   is not there): each would stand in the way of the program's own changes
//   of its tables (checked on the file's own records before the commit).
// - PostgreSQL: a connection of its own, under the database's role of typed
//   statements (books/reader_role.h: it reads the books and writes only what
//   it makes, in a schema of its own). The statement runs inside a function
//   that takes on that role (SECURITY DEFINER), inside which the server
//   refuses any change of role or session user, so no text can set it aside;
//   with a statement timeout, a lock timeout (it waits for no lock) and a
//   bound of its temporary files that it cannot lift; a moment past the time
//   the program ends its session itself (a DO block or function can catch
//   the timeout's stop, a trigger put off to the commit runs in it), and
//   sends no commit past it (shell/query_connection.h). What it makes to be
//   run the query tool's reader may not run. Nothing it makes or
//   sets runs with the session user's rights: the program's own steps run on
//   the catalogue's search path alone with every name in full, after every
//   setting of the statement's is undone, and the commit runs as the role. An
//   object it makes that depends on a table of the books (a view, a
//   function's body, a column of a table's row type, a reference) is refused
//   before the commit, read from the server's own record of dependencies.
//   The connection is closed, and the server has ended its session, before
//   Execute returns.
//
// A refusal raises StatementRefused with a Persian text that names what was
// refused (the table, the setting, the function, or the server's words);
// nothing of the statement stays.

#include <QString>
#include <functional>

#include "foundation/db/database.h"
#include "shell/query_runner.h"

struct ConnectionInfo;

// The database's guard refused the typed statement; its text is the system's
// Persian refusal.
class StatementRefused : public AppError {
 public:
  using AppError::AppError;
};

// The typed statement itself failed (a typing slip, a table that exists
// already); its text is the database's own words.
class StatementFailed : public DbError {
 public:
  using DbError::DbError;
};

// Runs `text` as described above, within `timeoutMs`; on SQLite its values
// within `maxBytes` (the query tool's size limit of a result) and its memory
// and the pages it adds to the file within what a query with that limit may
// hold (ReadLimits::heapBytes), calling `whileWaiting` (when given) every
// few hundredths of a second while it runs, for the caller's windows to
// paint. Raises StatementRefused for a refusal, AppError with the tool's
// message for more than one statement, for a server where the role cannot
// be made ready or use plpgsql, or where the connected user may not end his
// own sessions, when the database is held by another writer past the time,
// and on SQLite when a bound is met or the reader cannot be started or ends
// before the statement; QueryTimedOut (shell/query_runner.h) past the time;
// StatementFailed with the database's words when the statement itself
// fails.
void runTypedStatement(const ConnectionInfo& info, const QString& text, int timeoutMs,
                       qint64 maxBytes = kDefaultQueryByteLimit, const std::function<void()>& whileWaiting = {});

// After a typed statement on SQLite, however it ended: the program's own
// connection `db` writes what the file's journal (its WAL) holds into the
// file and empties it, when no other connection reads or writes the file at
// that moment (it waits for none), so that what the statement wrote there,
// committed or left by a stopped statement, does not stay beside the file.
// Nothing on a server, nor within a transaction.
void emptyJournalAfterTypedStatement(Database& db);
