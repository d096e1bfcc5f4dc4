#pragma once
// The backup container: the tables of the main database written out table by
// table as text, each text compressed with zlib, packed behind a short header
// into one ".SMZ" file; and read back into the database.
//
// The file: the header length H (32-bit little-endian, UTF-16 code units) and
// the header in UTF-16LE; the table count N; for each table its name's length
// and the name in UTF-16LE, the size S of its text, then the text as one zlib
// stream (its length is not stored: the next entry starts right after it).
//
// A table's text is written in UTF-8: a line of one flag per column ("y" a
// text, "n" anything else), a tab and the column names separated by tabs,
// CR LF; then for every row and column a double quote followed by the value
// (a NULL is empty; "\" and a double quote inside a value are escaped with
// "\"); then one closing double quote. A value is written as the database
// stores it: a decimal as its text, a floating number in the shortest form
// that reads back the same. Containers of older versions carry the
// flags line alone, in the Persian Windows code page, values unescaped and in
// the column order of the schema.
//
// Older containers split over floppy volumes (".s01", ".s02", ... each with a
// 2-byte marker "1" when another volume follows, "0" on the last) are joined
// when read; new containers are always one file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
class ExclusiveAccess;

// The compression the user chooses: none, fastest, zlib's default, maximum.
enum class ContainerLevel { None = 0, Fastest = 1, Default = 2, Maximum = 3 };
int zlibLevel(ContainerLevel level);

// The texts of the container and its window.
namespace containertext {
QString caption();  // "ذخیره و بازیابی"
QString othersUsing();
QString fileExists();
QString cancelled(const QString& code);  // "قطع عملیات توسط كاربر-Error code EC006"
QString copyFailed(const QString& code);
QString needFirstVolume();  // EC009
QString wrongExtension(const QString& expected);  // EC010
QString damaged();  // the file is no container, or is cut short
// damaged(), then what was found in the file: one of the texts below.
QString damagedBecause(const QString& found);
QString fileCut();
QString bytesAfterEnd();
QString tableCountRefused(qint64 count);
QString streamBroken(const QString& table);
QString noColumnsLine(const QString& table);
QString flagsAndNames(const QString& table, qsizetype flags, qsizetype names);
QString columnTwice(const QString& table, const QString& column);
QString badFlags(const QString& table);
QString rowsNotBegun(const QString& table);
QString valueNotClosed(const QString& table, qint64 row);
QString volumeNotOurs(int volume);
QString tooManyVolumes();
QString tableTwice(const QString& table);
QString unknownTable(const QString& table);
QString unknownColumn(const QString& table, const QString& column);
QString columnCount(const QString& table);
QString rowRefused(const QString& table, int row, const QString& error);
QString missingVolume(const QString& path);
QString restoreFailed();  // the prefix of the restore's error, the earlier data put back
}  // namespace containertext

// One table as the container holds it.
struct ContainerTable {
  QString name;  // as written in the container
  QByteArray text;  // the table's text, uncompressed
};

// ---- the file's bytes

// Packs a header and the tables' texts into the container's bytes.
QByteArray packContainer(const QString& header, const QList<ContainerTable>& tables, ContainerLevel level);
// Reads the container's bytes. Every length is checked against what is left
// of the bytes before anything is taken; a damaged container raises AppError.
QString unpackContainerHeader(const QByteArray& bytes);
QList<ContainerTable> unpackContainer(const QByteArray& bytes, QString* header = nullptr);

// The container's bytes from a file: an ".smz" file as it stands, a first
// volume ".s01" joined with the volumes after it. Any other extension raises
// EC010 (expected ".smz"), a later volume EC009. A file that is one of the
// books' own (a link to them under a container's name) or no plain file (a
// FIFO, a device) is refused before it is opened (foundation/picked_files.h).
QByteArray readContainerFile(const QString& path);

// The header of a container or of its first volume, the file judged as
// readContainerFile judges it. A later volume raises EC009; a file whose
// extension is not `expectedExtension` (letter case ignored; empty accepts
// any) raises EC010.
QString readContainerHeader(const QString& path, const QString& expectedExtension = QStringLiteral(".smz"));

// The header the program writes: the date and time, the user, a blank line.
QString containerHeader(const QString& dateTime, const QString& user);

// ---- dumps of the database

// The text of one table of the schema.
QByteArray dumpTable(Database& db, const QString& table);
// Every table of the schema in its creation order.
QStringList containerTables();

// Writes the container of `tables` (schema names; empty for every table of
// the schema) to `path` through a temporary file. An existing file is
// replaced only after the user agreed; No raises EC006. Holds the database
// alone while it reads, so that the tables are written as one moment.
void saveContainer(Database& db, const QString& path, const QString& header, ContainerLevel level,
                   const QStringList& tables = {});

// ---- the restore

struct ContainerRestoreOptions {
  // Empty every table of the schema and put its default rows back, instead
  // of emptying only the tables the container holds.
  bool clean = false;
};

// Restores the container's tables in one transaction: each table of the
// container (a table of the schema; any other name refuses the container) is
// emptied and refilled; the key counters are then settled as every restore
// settles them (settleKeyCounters, books/key_counters.h: past the restored
// keys, the archive tables' and the documents' keys their key tables gave,
// the counter rows past their documents' numbers, a missing one made). Every value passes the
// check every restore shares (fiscal/restored_values.h) before it is bound: a
// value the program never writes, a row the database refuses (a key that
// repeats), or a key counter with no key left rolls everything back and
// raises AppError naming, in Persian, the table, the column and the row. The
// caller holds the database alone (`alone`, the proof of that hold).
void restoreContainerBytes(const ExclusiveAccess& alone, const QByteArray& bytes,
                           const ContainerRestoreOptions& options = {});

// The whole restore as the user runs it: holds the database alone (refused
// with the container's message while others use it), writes the safety copy
// of every table to `safetyCopyPath`, restores `path`; a failure rolls back,
// so that the books are as they were (the safety copy stays in its file),
// and shows restoreFailed() with the reason. Gives whether the restore
// succeeded.
bool runContainerRestore(Database& db, const QString& path, const QString& safetyCopyPath,
                         const ContainerRestoreOptions& options = {});

// ---- the container window's rules

// The name the save proposes: "daftar_" + the Solar date with "_" for "/".
QString proposedContainerName(const QString& shamsiDate);
// Whether a name the user typed for a new folder or a renamed file is one
// plain component of a path (no folder separator, not "." or "..").
bool isPlainFileName(const QString& name);
// Whether the restore may take the file: ".smz" or a first volume ".s01", in
// any letter case.
bool isRestorableContainer(const QString& path);
// The header's lines as the window lists them: the user, the date and time,
// and each further line (one row each), from the third line on.
struct ContainerHeaderRow {
  QString user;
  QString dateTime;
  QString info;
};
QList<ContainerHeaderRow> containerHeaderRows(const QString& header);
