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
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class Database;
class RestoredTableCheck;
struct ServerCopyError;

// Whether the escapes of one data line (without its line end) are those
// pg_dump writes.
bool dataLineEscapesSound(QByteArrayView line);

// The data of a dump's tables judged line by line before the server sees
// them, as pg_restore's script gives them (each line without its line end,
// its escapes already found sound): a line holds one value for each column
// its table's data name, split at its tabs, and no carriage return of its
// own; each value, its escapes undone, passes the check every restore shares
// (fiscal/restored_values.h), and so do the row's keys and references
// (RestoredKeysCheck: the tables are emptied before the copy, and their data
// come referred tables first).
class DumpDataCheck {
 public:
  DumpDataCheck();
  ~DumpDataCheck();
  DumpDataCheck(const DumpDataCheck&) = delete;
  DumpDataCheck& operator=(const DumpDataCheck&) = delete;

  // The program's unique indexes the tables the rows go into lack (a dump of
  // an earlier layout): RestoredKeysCheck::leaveOutIndexes.
  void leaveOutIndexes(const QStringList& indexes);
  // The data of `table` begin, of `columns` in that order (lower-case, as
  // the script names them); raises AppError naming a column the program's
  // schema does not declare (but the price list's purchase-side price under
  // its earlier name). `textWidths` (lower-case column -> width) are those
  // the dump declares: a text column narrower than the program's bounds its
  // values so, as the table the rows go into takes the dump's layout.
  void start(const QString& table, const QStringList& columns, const QHash<QString, int>& textWidths = {});
  // The refusal of the table's next data line, at `place` (1 for the
  // first), or empty when it passes. `toCopy`, when given, is the line the
  // server is to take: the line itself, or, where it writes a whole number
  // with a point or an exponent ("1.0", "1e0", which the check takes as the
  // number it is and the server's integer would refuse), the line with that
  // number in digits (valid until the next line).
  QString take(QByteArrayView line, qint64 place, QByteArrayView* toCopy = nullptr);
  // Once every table's data are in: the refusal of a reference to a row of a
  // table whose data came later, empty when there is none.
  QString finish();
  // The check of the current table's values.
  const RestoredTableCheck& table() const;
  // How a refusal names the current table's row at `place`: by the key its
  // line gave, when the table has one.
  QString rowAt(qint64 place) const;

 private:
  struct State;
  std::unique_ptr<State> d_;
};

// The server refused a table's rows that passed the values' and keys'
// checks (what remains: a key of an index the check leaves to the server,
// a missing value). Told in Persian, naming the table, the columns and the
// row (`rowAt` names it by its place in the rows, which the server gives);
// anything else is no refusal of a value, and its text follows the table's.
QString serverCopyRefusal(const RestoredTableCheck& check, const std::function<QString(qint64 place)>& rowAt,
                          const ServerCopyError& error);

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
// when that is further, and past the columns it feeds, the counter rows'
// counters to their documents' highest numbers, a missing row made there
// (settleKeyCounters of books/key_counters.h, the check every restore
// shares). Before any moves, a counter whose next key would lie past what its
// column can hold, or a missing counter row that cannot be made past its
// documents' numbers, refuses the file (AppError naming the table and
// column). A counter never moves back: the books may still come out as they
// were before the restore (a refusal or failure after this, or the program
// killed before the commit), and a counter ahead of its column only skips
// keys.
void settleKeyCounters(Database& db, const QList<DumpedPosition>& dumped);
