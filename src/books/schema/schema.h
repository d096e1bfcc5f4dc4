#pragma once
// The main database's schema, declared once in code and created on either
// engine through the dialect.

#include <QFlags>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "foundation/db/dialect.h"

class Database;

// The part of a row's moment a column holds: the moment the year's check
// passed for the posting that wrote the row (books/posting_moment.h), whole
// ("1403/01/15-10:20:30", or a date alone where the writer checked a date
// alone), or its date and its time of day in two columns.
enum class MomentPart { None, Whole, Date, Time };

// The forms of the texts a date, moment or time column holds (as the
// program writes them in it): every date a real day of the Solar Hijri
// calendar, every time a real time of day.
enum class DateForm : quint16 {
  Moment = 1 << 0,  // "1403/01/15-10:20:30"
  Day = 1 << 1,  // "1403/01/15"
  Time = 1 << 2,  // "10:20:30"
  ShortTime = 1 << 3,  // "10:20", as a typed time
  Year = 1 << 4,  // "1403"
  // The texts the program writes where no date or time is: the date edit's
  // empty mask "____/__/__", a moment of it "____/__/__-00:00:00", an
  // automatic row's time "__:__:__", the time edit's empty "  :  " (":"
  // as its text gives it), and an empty text.
  DayMask = 1 << 5,
  MomentMask = 1 << 6,
  TimeMask = 1 << 7,
  ShortTimeMask = 1 << 8,
  Empty = 1 << 9,
  // The first year's start "0000/00/00-00:00:00": before every date.
  FirstYearStart = 1 << 10,
};
using DateForms = QFlags<DateForm>;
Q_DECLARE_OPERATORS_FOR_FLAGS(DateForms)

// Whether the program keeps a column's values single among its table's rows
// and its archive twin's, where no index of a stored file says so.
enum class KeptSingle {
  No,
  Every,  // every value (an invoice's key)
  // the values below zero, which its counter gives (an expense's code; a
  // photo receipt's discount rows carry the receipt's own key, one a year)
  BelowZero,
};

// A row another table's column names, kept by the program where no
// reference of a stored file says so: a value above zero (the keys the
// counters give; zero and below mark no document, or a summary row) names a
// row of `table` or of its archive twin whose `column` holds it. With
// `whenColumn`, only in the rows whose `whenColumn` holds one of `whenValues`
// (a ledger row names an invoice as an invoice's entry alone).
struct NamedRow {
  QString table;  // empty: the column names no row
  QString column;
  QString whenColumn;
  QStringList whenValues;
};

struct ColumnDef {
  QString name;
  ColType type = ColType::Integer;
  int size = 0;  // text width
  int precision = 0;  // decimal
  int scale = 0;
  bool notNull = false;
  QString defaultValue;  // an SQL literal ("0", "''"), empty for none
  // Written only with a moment a transaction's check gave (the books'
  // writer, books/books_writer.h, refuses any other value for it).
  MomentPart moment = MomentPart::None;
  // A date, moment or time column: the forms of its texts (none: a text of
  // any form).
  DateForms dateForms = {};
  KeptSingle single = KeptSingle::No;
  NamedRow names;
  // A decimal or floating column that holds whole numbers alone (a
  // document's number): a fraction is no value of it, though its type
  // would keep one (SQLite) or round it onto another number (the server).
  bool wholeOnly = false;
};

struct ForeignKeyDef {
  QStringList columns;
  QString refTable;
  QStringList refColumns;
  bool cascade = true;  // on delete and update
};

struct TableDef {
  QString name;
  QList<ColumnDef> columns;
  // Key columns. A table whose autonumber column is not its whole key keeps
  // that column filled by the database all the same.
  QStringList primaryKey;
  QString primaryKeyName;  // the name the key's index carries, where one is given
  QList<ForeignKeyDef> foreignKeys;
  // The rows belong to the year their moment (the columns marked `moment`)
  // lies in: the books' writer removes a row, or changes any column of it
  // but those `carried`, only while its stored moment lies in the active
  // year, so that no figure of a closed year moves.
  bool yearRows = false;
  // The columns a later year still sets on a closed year's row (a carried
  // cheque's state, a receipt handed over or settled later), in lower case.
  QStringList carried;
  // Rows of the year that carry no moment of their own (a receipt's lines,
  // an invoice's marketer and installments) belong to the year of the row of
  // `yearOf.table` whose `yearOf.tableColumn` their `yearOf.column` holds,
  // and are asked its moment; a row that names none belongs to no year.
  struct YearOfRow {
    QString column;
    QString table;
    QString tableColumn;
  } yearOf;
  // The live table whose archive twin this is (twin(), table_builders.h);
  // empty for a live table.
  QString archiveOf;
};

struct IndexDef {
  QString name;
  QString table;
  QStringList columns;
  bool unique = false;
  // A partial index: only the rows this condition holds for (its literals
  // are stored words, never a user's value).
  QString where;
};

struct ViewDef {
  QString name;
  // The select the view stands for, in the given dialect.
  std::function<QString(const Dialect&)> select;
};

// The whole schema, in creation order (referenced tables first).
const QList<TableDef>& schemaTables();
const QList<IndexDef>& schemaIndexes();
const QList<ViewDef>& schemaViews();
const TableDef* findTable(const QString& name);
// The size of a text column as declared, in characters (as cutToLength of
// foundation/text/input_clean.h counts them); 0 when the column is no text
// of a fixed size.
int textColumnSize(const QString& table, const QString& column);
// A text for a column of fixed size cut to it (cutToLength), for texts that
// may be cut: descriptions and notes. Other columns take the text whole.
QString cutToColumn(const QString& table, const QString& column, const QString& text);
// Whether the text fits its column: a text that is a key (a name others refer
// to, a number) is refused when it does not, never cut.
bool fitsColumn(const QString& table, const QString& column, const QString& text);

// How a column's declared type bounds the values it holds: what the server's
// type of the column takes (PostgreSQL refuses anything else, SQLite would
// store it and no backup of the books would restore). The saves write only
// such values (books/column_values.h) and every restore takes only such
// values (books/schema/column_values.h judges them), from this one place.
struct ColumnBounds {
  enum Kind { Whole, Decimal, Real, Text, Identity } kind = Text;
  qint64 lowest = 0;  // Whole
  qint64 highest = 0;
  int integerDigits = 0;  // Decimal: digits before the point
  int scale = 0;  // Decimal: places after it
  int width = 0;  // Text: characters (a memo's kLongestMemo)
  // Real: the size a number stays below (kLargestFloat).
  double realLimit = 0;
  // Text: the forms of a date, moment or time column's texts (none: any).
  DateForms dateForms = {};
  bool required = false;  // NOT NULL (an autonumber, which fills itself, is not)
  // Decimal, Real: whole numbers alone (ColumnDef::wholeOnly).
  bool wholeOnly = false;
};
// The characters a text of no declared width (a memo) holds at most: far past
// anything the program writes there.
inline constexpr int kLongestMemo = 1000000;
// The size every floating number of the program's columns stays below: the
// amounts, prices, quantities and percents its boxes take and its saves
// compute never reach 10^15 (an amount's box takes 15 digits before its
// point), so that every sum of them the reports and the year's totals make
// stays a number of the decimal columns.
inline constexpr double kLargestFloat = 1e15;
ColumnBounds columnBounds(const ColumnDef& column);
// Of a column of the program's tables; none for a column the schema does not
// declare.
std::optional<ColumnBounds> columnBounds(const QString& table, const QString& column);
// Whether a number is one the column holds (numberFault of
// books/schema/column_values.h, the one rule of numbers): finite; for a
// whole-number column whole and within its range; for a decimal column,
// rounded to its places, below 10 to the power of its integer digits in size;
// for a floating column below kLargestFloat in size; whole in a column of
// whole numbers alone (ColumnBounds::wholeOnly). A text or identity column
// takes no number of the program's: true.
bool numberFits(const ColumnBounds& bounds, double value);

// DDL of one table, its indexes and a view, in a dialect.
QStringList createTableSql(const TableDef& table, const Dialect& dialect);
// The name of the unique index that holds a table's key where the engine
// makes one (SQLite with an autonumber column), as createTableSql gives it.
QString primaryKeyIndexName(const TableDef& table);
QString createIndexSql(const IndexDef& index, const Dialect& dialect);
QString createViewSql(const ViewDef& view, const Dialect& dialect);

// Creates every table, index and view that is missing, in one transaction.
void createSchema(Database& db);
// True when the database holds no table of the schema yet.
bool schemaIsEmpty(Database& db);

// Catalogue of a live database, for comparisons: table -> lower-case column
// names in order, and the index and view names.
struct Catalogue {
  QMap<QString, QStringList> columns;  // key: lower-case table name
  QStringList views;  // lower-case
  QStringList indexes;  // lower-case, named indexes only
};
Catalogue readCatalogue(Database& db);
