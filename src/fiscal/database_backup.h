#pragma once
// The whole main database backed up into one file, and such a file put back in
// its place. One interface, a strategy per engine; the caller never knows
// which it holds:
//
// - the file engine (SQLite): SQLite's online backup of the live connection,
//   a consistent copy of the database while other computers write to it
//   (".acd" files), from which everything the program's schema does not make
//   (the administrator's own tables, views, indexes and triggers, which the
//   query window's "Execute" keeps in the books' file) is dropped before the
//   copy is checked; a copy left with free pages (those of what was dropped,
//   or the live file's own) is written again without them, each row keeping
//   its number, so that the backup is as large as the books' own pages. A
//   restore first takes a safety copy of the database
//   (`load_pre_bk.db` in the data folder, readable by its owner only, left
//   there). It then checks a copy of the file in the data folder: it must
//   open, pass the integrity check, hold the program's tables and nothing the
//   program's schema does not make (no trigger, no view or table of another,
//   SQLite's own tables only as SQLite writes them), and record a layout no
//   newer than the program's; a copy of an earlier layout is brought to the
//   current one. Of the file only the rows are taken: the books are made anew
//   beside the database with the program's own tables, indexes and views and
//   filled with the rows of the program's tables (in a copy of the live books
//   without the program's tables and views when they hold anything of the
//   user's own, which so stays as it is), so that no definition of
//   the file's (a conflict clause, a check, a key or an index) comes along;
//   every value copied passes the check every restore shares, every
//   reference names a row of the file (fiscal/sqlite_restore_checks.h), and
//   their key counters are settled as every restore settles them
//   (books/key_counters.h; a counter with no key left refuses the file).
//   Their pages are copied into the live connection in one write
//   transaction; on any failure after that the safety copy goes back and the
//   user is told "…اطلاعات قبلی ، برگردانده شدند…" (or, when it could not go
//   back, that it stays in the data folder) before the error reaches the
//   caller. The connection stays open all along, so the database stays held
//   alone for the whole restore.
// - the server (PostgreSQL): the server's own dump and restore programs
//   (".dvb" files, the dump's custom format), started with an argument list,
//   never through a shell, ended with the program (they never outlive it);
//   the password reaches them in their environment only. Their major version
//   must not be older than the server's. A dump holds the program's tables,
//   views and sequences, named from the program's own list, and nothing else
//   of the database (not the typed statements' schema, nor anything of the
//   user's own in the books' schema). A dump is restored only when its
//   table of contents holds nothing but what the program's schema makes
//   (tables, sequences, indexes, keys, the program's views, the rights it
//   gives its reader); the first item of any other kind or name is named in
//   the refusal. Only the data is restored, in one transaction of the
//   program's own connection: the program's tables are emptied (under the
//   database owner's role when the connection is a superuser's), pg_restore
//   writes the data as a script that is read line by line and never run, and
//   the program copies each table's data lines into the server with its own
//   statement; a dump holds each table's data once, and a second refuses
//   it. A line that is not what pg_restore writes (a data line whose
//   escapes pg_dump would not write), longer than any row of the program's
//   can be, or past the rows and bytes a dump of the file's size may bring
//   (fiscal/server_restore_checks.h) refuses the file, and so does a value
//   of a line that fails the check every restore shares, or a reference to
//   a row the dump did not give, before the server sees the line
//   (DumpDataCheck); what the server itself refuses (a key another row
//   holds) is told in Persian, naming the table, columns and row. The data
//   are judged
//   as the server stored them: every table holds the rows the file gave it,
//   and a layout newer than the program's is refused. The key counters then
//   move forward to the dump's positions and past the columns they feed (a
//   counter that could give no further key refuses the file; none ever moves
//   back, so no moment of a kill leaves one behind its column) and the layout
//   is brought to the current one, all before the commit: a refusal or any
//   failure leaves the books as they were, and the user is told so. The rows
//   of a dump of an earlier layout go into tables of that layout (read from
//   the text of the dump's definitions, never run: the program's own
//   statements shape the emptied tables, fiscal/dump_layout.h), so that the
//   upgrade makes of them what it makes of the same books in place.
//
// A restore is given a path from any road (the backup window's list, a
// caller of its own): the file is opened once, without waiting, and judged by
// what was opened (foundation/picked_files.h): one of the books' files (the
// live database itself, a link or another name of it, whose copy would lack
// the saves still in its WAL) and what is not a plain file (a FIFO, a
// device) are refused, and nothing changes. The restore reads that
// descriptor alone (the server's programs a copy of it), never the name
// again: what another program puts under the name afterwards is not read.
// A restore holds the database alone (fiscal/exclusive_access.h) for its
// whole work and is refused while another session uses the database. After
// it every table is announced as changed. Every failure reaches the caller as
// AppError whose text the caller shows after its own first line.

#include <QString>
#include <memory>

class Database;

class DatabaseBackup {
 public:
  virtual ~DatabaseBackup() = default;
  // Writes the whole database into `path`, replacing a file there (the
  // callers ask first). The file is written beside it under a name of the
  // program's own, flushed, read back and checked, and only then renamed into
  // place: a failure, or the program killed at any moment, leaves an earlier
  // file whole.
  virtual void saveTo(const QString& path) = 0;
  // Replaces the whole database with the backup in `path`.
  virtual void loadFrom(const QString& path) = 0;
  // ".acd" or ".dvb".
  virtual QString extension() const = 0;
};

// Removes from the data folder the work files of backups and restores that a
// program killed at work left behind (by their names; those of a program
// still at work stay). Called at start.
void removeBackupLeftovers(const QString& folder);

// The strategy for the database's engine; one per operation.
std::unique_ptr<DatabaseBackup> makeDatabaseBackup(Database& db);
// The extension of the backups of the database's engine: always that of the
// strategy makeDatabaseBackup gives.
QString backupExtension(const Database& db);
// The file dialogs' filter of backup files: "(*ext)بانک اطلاعاتی" and its pattern.
QString backupFileFilter(const QString& extension);
// A chosen file name with the extension appended, unless it ends with it.
QString withBackupExtension(const QString& path, const QString& extension);

// The major version of a PostgreSQL program as its "--version" prints it
// ("pg_dump (PostgreSQL) 15.10 (Debian …)" gives 1500, "9.6.2" gives 906),
// and of a server's "server_version_num" (150010 gives 1500, 90602 gives
// 906); 0 when the text holds no version.
int postgresMajorOfProgram(const QString& versionText);
int postgresMajorOfServer(int serverVersionNum);
// The refusal when the program's major version is older than the server's;
// empty when it may be used.
QString postgresVersionRefusal(const QString& program, int programMajor, int serverMajor);
