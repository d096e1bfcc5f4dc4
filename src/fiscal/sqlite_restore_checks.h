#pragma once
// What the restore of the SQLite books takes from a backup file: only what
// the program itself could have written.
//
// A file from outside is hostile. Its definitions are read as text and
// compared with the program's before anything of the file is evaluated (a
// check, an index expression or a generated column of its own would run on
// every row as soon as SQLite checks or reads it), and its rows come into the
// program's own tables only as their types and widths allow, as the server's
// types would take them. A refusal is a Persian text that names what was
// found: the table or index, the column and the row.

#include <QString>

struct sqlite3;

// The first thing of the file open on `file` that the program does not write,
// told in Persian; empty when there is none. Reads the file's encoding and
// its schema's text only, so it runs nothing the file brought: a table may
// hold the program's columns with their types, NOT NULL, a literal DEFAULT,
// the program's keys and references; an index may be the program's, or of
// the program's name on plain columns of its table (as earlier layouts had
// them); SQLite's own tables only as SQLite writes them; no trigger, and no
// table or index of another name. Views are judged once the layout is known
// (sqliteBackupViewRefusal).
QString sqliteBackupDefinitionRefusal(sqlite3* file);

// The first view of the file that is not the program's, as its kind and name;
// empty when there is none. A view of the program's name is the program's
// text in a file of the current layout; an earlier layout's views are made
// again when the layout is brought in, and are never read before.
QString sqliteBackupViewRefusal(sqlite3* file, bool currentLayout);

// Whether the SQLite file open on `file` holds anything the program's schema
// does not make, judged by kind and name: a table, view or index of another
// name (the administrator's own, made with the query window's "Execute"),
// any trigger. Raises AppError when the file's definitions cannot be read.
bool sqliteFileHoldsForeignObjects(sqlite3* file);

// Drops from the file open on `file` (a copy of the program's own, never the
// live books) everything the program's schema does not make, as
// sqliteFileHoldsForeignObjects judges it, in one transaction, so that the
// copy holds the program's objects alone (their rows no longer in its free
// pages either): a trigger or index of another's on a table of the
// program's is dropped alone, one on a table or view that goes goes with it,
// a virtual table before the tables it keeps its data in. Raises AppError, naming what
// could not be dropped.
void dropForeignObjects(sqlite3* file);

// Drops from the file open on `file` (a copy of the live books) the
// program's tables and views, with what hangs on them, in one transaction:
// what stays is what is not the program's, for the program's tables to be
// made anew beside it. Raises AppError with SQLite's text.
void dropProgramObjects(sqlite3* file);

// Copies the rows of the program's tables in the backup file at `source`
// into the program's tables of `books` (a new file holding the program's
// definitions and no row), column by column, in one transaction, with the
// last keys of the autonumbers. Each value comes as the program's column
// takes it and must pass the check every restore shares
// (fiscal/restored_values.h: what the server's type of that column holds, a
// whole number within its range, a decimal within its digits, a finite
// number, a text in UTF-8 within its width and without NUL, a GUID); no
// value larger than the program's widest row is read into memory. A value
// outside them, a missing value where the program always writes one, a key
// that repeats, a reference to a row the file does not hold or a key
// counter beyond what the keys can take raises AppError naming the table,
// column and row, and nothing of the file stays in `books`.
void copySqliteBackupRows(sqlite3* books, const QString& source);
