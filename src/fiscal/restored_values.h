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

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "books/schema/column_values.h"

class Database;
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
  // it, as an earlier layout had it, until the upgrade widens it). A date
  // column two characters narrower held its years in two digits: the upgrade
  // puts the century in front of a value of that width, and the date's form
  // is judged on what it makes (upgradedDate).
  void narrowWidth(qsizetype column, int width);
  // The value of a date column of an earlier layout as the upgrade makes it,
  // judged by the column's date forms; None when the column is none such.
  ColumnValueFault upgradedDateFault(qsizetype column, QByteArrayView value) const;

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
  QList<DateForms> upgradedForms_;  // of the date columns of an earlier layout
  qsizetype key_ = -1;
};

// The column of the program's table that is a row's own number (an
// autonumber, a whole number the program keeps single, or a whole-number key
// of one column), if any.
const ColumnDef* rowNumberColumn(const TableDef& table);

// The reason a value is refused, for restoretext::valueRefused.
QString restoredFaultText(ColumnValueFault fault, const ColumnBounds& bounds);

// The most bytes a row of the program's tables takes written out: every
// column at its widest (a text's characters at four bytes each, the most
// UTF-8 or a dump's escape takes for one, a text of no declared width at
// kLongestMemo characters; a number, a date or a key at 64 bytes) and a
// byte after each. No row, and no value, the program writes is longer.
qsizetype longestRowBytes();

// A value of a row as the check of keys reads it: none (NULL), a whole
// number (of a whole-number column), or a text's bytes (UTF-8).
struct KeyValue {
  bool null = true;
  qint64 whole = 0;
  QByteArray text;
};

// The keys and references of a file's rows, judged alike on every road (the
// whole file, the server's dump, the container) before anything of the file
// is committed, and on the server before the server sees the rows: a value
// the program keeps single is single among its table's rows (the table's
// key, its unique indexes, an autonumber, and what the program keeps single
// where no index of a stored file says so: an invoice's key, an expense's
// code, across the table and its archive twin; ColumnDef::single), and a
// value that names a row of another table (a declared reference, or one the
// program keeps: an invoice line its header, a ledger row of an invoice's
// entry its invoice, a photo receipt's cheque its receipt; ColumnDef::names)
// names one the file holds. A refusal names, in Persian, the table, the
// columns and the row. Tables come in the schema's order (those referred to
// first); a reference to a table that comes later is judged once every table
// is in (finish). Whole-number keys are kept as eight bytes each, texts as
// their bytes; a key that holds a number of another kind (a decimal) is left
// to the database's own index.
class RestoredKeysCheck {
 public:
  RestoredKeysCheck();
  ~RestoredKeysCheck();
  RestoredKeysCheck(const RestoredKeysCheck&) = delete;
  RestoredKeysCheck& operator=(const RestoredKeysCheck&) = delete;

  // The program's unique indexes (lower-case names) the tables the rows go
  // into lack: a dump of an earlier layout, whose rows the upgrade merges
  // before it makes them (fiscal/dump_layout.h).
  void leaveOutIndexes(const QStringList& indexes);
  // The rows of the table `check` judges begin, their values in the order of
  // its columns (`check` lives while they come).
  void start(const RestoredTableCheck& check);
  // Whether the check reads the value of `column` of the current table;
  // the others may be given as none.
  bool reads(qsizetype column) const;
  // The refusal of the current table's next row, empty when it passes;
  // `values` one for each column, `row` names the row.
  QString take(const QList<KeyValue>& values, const std::function<QString()>& row);
  // The rows the books hold of a table the file leaves as it is (a
  // container of some tables), read from `db`: their keys are kept, and
  // rows of the file may name them.
  void takeStoredRows(Database& db, const TableDef& table);
  // Once every table is in: the refusal of the first reference to a table
  // that came after its row and holds no such row; empty when there is none.
  QString finish();

 private:
  struct State;
  std::unique_ptr<State> d_;
};
