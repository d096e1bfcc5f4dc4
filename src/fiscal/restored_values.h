#pragma once
// The check of a file's values that every restore road shares: the whole
// file (fiscal/sqlite_restore_checks.h), the server's dump and the container
// (fiscal/database_backup.cpp, fiscal/container_format.cpp). Each value is
// judged against its column by one routine (books/schema/column_values.h)
// before anything of the file is committed, and on the server before the
// server sees it, so that every road takes and refuses the same values; a
// refusal names, in Persian, the table, the column and the row.
//
// A row is named by the key the program gave it (its table's own number,
// when the file holds it), else by its place in the file's data for the
// table.

#include <QList>
#include <QString>

#include "books/schema/column_values.h"

struct ColumnDef;
struct TableDef;

// The values of one table of a file, in the file's order of its columns.
class RestoredTableCheck {
 public:
  // `fileName`: the table as the file names it; `columns`: the program's
  // columns, in the order the file gives their values.
  RestoredTableCheck(const TableDef& table, const QString& fileName, const QList<const ColumnDef*>& columns);

  const TableDef& table() const { return *table_; }
  const QString& fileName() const { return fileName_; }
  const QList<const ColumnDef*>& columns() const { return columns_; }
  qsizetype size() const { return columns_.size(); }
  const ColumnBounds& bounds(qsizetype column) const { return bounds_[column]; }
  // The column whose value names a row, -1 when the file does not hold one.
  qsizetype keyColumn() const { return key_; }
  // A text column the file's table declares narrower than the program's:
  // its values are bound by that width (the table the rows go into takes
  // it, as an earlier layout had it, until the upgrade widens it).
  void narrowWidth(qsizetype column, int width);

  // A row of the file, by its key as the file writes it (`keyText` null
  // when the row gives none), else by its place (1 for the first).
  QString rowName(const QString* keyText, qint64 place) const;
  // The refusal of the value of `column` in `row` (rowName).
  QString refusal(qsizetype column, ColumnValueFault fault, const QString& row) const;
  // Raises AppError with that refusal.
  [[noreturn]] void refuse(qsizetype column, ColumnValueFault fault, const QString& row) const;

 private:
  const TableDef* table_;
  QString fileName_;
  QList<const ColumnDef*> columns_;
  QList<ColumnBounds> bounds_;
  qsizetype key_ = -1;
};

// The column of the program's table that is a row's own number (an
// autonumber, or a whole-number key of one column), if any.
const ColumnDef* rowNumberColumn(const TableDef& table);

// The reason a value is refused, for restoretext::valueRefused.
QString restoredFaultText(ColumnValueFault fault, const ColumnBounds& bounds);

// The most bytes a row of the program's tables takes written out: every
// column at its widest (a text's characters at four bytes each, the most
// UTF-8 or a dump's escape takes for one, a text of no declared width at
// kLongestMemo characters; a number, a date or a key at 64 bytes) and a
// byte after each. No row, and no value, the program writes is longer.
qsizetype longestRowBytes();

// The keys of the program's table that a row must not share with another:
// the table's key and its unique indexes, each as its columns.
QList<QStringList> uniqueKeysOf(const TableDef& table);
