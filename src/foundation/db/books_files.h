#pragma once
// The books' files: the SQLite databases the program's own connections hold
// open (the main database, wherever `DataBase.txt` puts it, the settings and
// users databases, the restaurant program's when it is configured), each with
// its "-wal", "-shm" and "-journal". Nothing in the process may open one of
// them but those connections: SQLite's locks are POSIX locks, which belong to
// the process, and the close of ANY descriptor of the file drops every lock
// the process holds on it; another program's connection that closes next
// then takes itself for the last one and deletes the WAL the program still
// writes into, and every later save is lost when the program does not end
// normally.
//
// So every path the program reads or writes from a user's choice or a stored
// setting is judged by these questions (the one judge that asks them for a
// read and for a write is foundation/picked_files.h): by the file dialogs
// (foundation/ui/file_dialogs.h), which refuse such a file and stay open,
// and by every reader of a stored path, which refuses it (and clears a
// setting that names one). A path is judged as the same file by device and
// inode (`stat`, which opens nothing), never by its name: a link, another
// spelling of the folder or another letter case is the same file. A name that
// is not there is none of them.

#include <sys/types.h>

#include <QString>

// The SQLite connection on `path` opened, and closed (Database does both).
// Several connections may hold one file.
void holdBooksFile(const QString& path);
void releaseBooksFile(const QString& path);

// The books' file `path` is, as the program's connection names it (its
// database file, or that with "-wal", "-shm" or "-journal"); "" when it is
// none of them.
QString booksFileAt(const QString& path);

// The books' file with that device and inode (as `fstat` gives them of an
// open descriptor), as booksFileAt names it; "" when it is none of them.
QString booksFileWithIdentity(dev_t device, ino_t inode);

// The refusal of `path`, in Persian, naming the file; "" when it is no books
// file.
QString booksFileRefusal(const QString& path);
// The refusal of `path`, which is the books' file `books`: the path as
// chosen and, when that is another name, the file it is.
QString booksFileRefusalNaming(const QString& path, const QString& books);

// Where a write through `path` lands: the last target of its links, as
// QSaveFile resolves them (a loop of links is written as the name itself).
QString lastLinkTarget(const QString& path);

// For a writer of `path`: the books' file a write there would open, replace
// or make, "" when none. A write follows links as QFile and QSaveFile do (a
// rename puts the new file in place of the link's last target), so the last
// target is judged; a name that is not there yet is judged by its folder, as
// the same file, and its name (a "-journal" written beside the books would be
// played back into them at the next open).
QString booksFileWrittenAt(const QString& path);

// The refusal of writing `path`, in Persian, naming the file as
// booksFileRefusal does; "" when the write would reach no books file. It is
// the judge's use for writing: fileRefusal(path, FileUse::Write) of
// foundation/picked_files.h gives the same.
QString booksFileWriteRefusal(const QString& path);
