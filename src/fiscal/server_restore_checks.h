#pragma once
// What the server restore (fiscal/database_backup.cpp) asks of a dump's data
// beyond the form of its script: that it brings only what the program itself
// could have written, or the file is refused with the books as they were.
//
// - A data line holds no end of the data in the middle of it: pg_dump doubles
//   every backslash of a value, so a backslash is always the first of a pair,
//   never followed by a dot (the server reads "\." as the end of the table's
//   data, wherever it stands) and never the last byte of the line (the server
//   would join the next line to it).
// - A dump brings at most so many rows and bytes for its size (DumpBounds).
// - Every table holds as many rows after the copy as the file gave it.
// - Every key counter gives its next key past the columns it feeds and
//   within what the column can hold; it only ever moves forward.

#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

class Database;

// Whether the escapes of one data line (without its line end) are those
// pg_dump writes.
bool dataLineEscapesSound(QByteArrayView line);

// The rows and bytes of data a dump may bring, for the size of its file.
//
// Both bounds grow with the file: a dump is compressed, and the data of a
// shop's books do not compress past a certain ratio, however large they are,
// while a crafted dump of rows that are all alike does (a 228 KB file of
// 20,000,000 empty rows made 660 MB on the server). Measured on dumps of the
// program's tables written by pg_dump: 500,000 invoice lines and journal rows
// of varied books gave 0.05 rows and 8 bytes of data for every byte of the
// file; 500,000 journal rows all alike but their moment (the most alike rows
// the program writes) gave 0.17 rows and 25 bytes. The bounds are one row and
// 256 bytes for every byte of the file (six and ten times those, and more
// than twenty and thirty times what varied books give), and never less than
// 1,000,000 rows and 256 MB, so that no small dump of real books comes near
// them. A file of 227 KB holding 20,000,000 empty rows is refused after its
// 1,227,475th row, in under two seconds, and leaves nothing on the server.
class DumpBounds {
 public:
  static constexpr qint64 kRowsAtLeast = 1000000;
  static constexpr qint64 kRowsPerFileByte = 1;
  static constexpr qint64 kBytesAtLeast = qint64(256) << 20;
  static constexpr qint64 kBytesPerFileByte = 256;

  explicit DumpBounds(qint64 fileBytes);
  // Counts one data line of `table` of `bytes` (its line end included);
  // raises AppError naming the table when a bound is passed.
  void take(const QString& table, qint64 bytes);
  qint64 maxRows() const { return maxRows_; }
  qint64 maxBytes() const { return maxBytes_; }

 private:
  qint64 fileBytes_;
  qint64 maxRows_;
  qint64 maxBytes_;
  qint64 rows_ = 0;
  qint64 bytes_ = 0;
};

// After the copy, inside the restore's transaction: every table of
// `rowsGiven` (lower-case name -> the rows of the file's data for it) holds as
// many rows; raises AppError naming the first that does not.
void checkRowsArrived(Database& db, const QString& schema, const QMap<QString, qint64>& rowsGiven);

// A sequence's position as the dump sets it: the value it gave last, or the
// next one when it was not yet called.
struct DumpedPosition {
  QString sequence;  // lower-case
  qint64 value = 0;
  bool called = false;
};

// After the copy, inside the restore's transaction (whose tables are locked):
// every key counter of the program moves forward to the dump's position,
// when that is further, and past the columns it feeds, the invoice number
// counters to their highest numbers (settleKeyCounters of
// books/key_counters.h, the check every restore shares). Before any moves,
// a counter whose next key would lie past what its column can hold refuses
// the file (AppError naming the table and column). A counter never moves
// back: the books may still come out as they were before the restore (a
// refusal or failure after this, or the program killed before the commit),
// and a counter ahead of its column only skips keys.
void settleKeyCounters(Database& db, const QList<DumpedPosition>& dumped);
