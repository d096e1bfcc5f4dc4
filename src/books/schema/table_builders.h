#pragma once
// What the schema's declaration files share: the column builders, and the
// tables each owner declares in its own file (books/schema/<owner>_tables.cpp).
// Only those files and the schema include it.
//
// Column order matters: several writers insert without a column list. Amount
// columns whose width is open hold three decimals; keys are whole numbers.

#include <QList>

#include "books/schema/schema.h"

namespace schemadecl {

// Column builders.
inline ColumnDef column(const QString& name, ColType type, int size = 0, int precision = 0, int scale = 0) {
  ColumnDef c;
  c.name = name;
  c.type = type;
  c.size = size;
  c.precision = precision;
  c.scale = scale;
  return c;
}
inline ColumnDef autoNum(const QString& name) { return column(name, ColType::AutoNumber); }
inline ColumnDef integer(const QString& name) { return column(name, ColType::Integer); }
inline ColumnDef smallInt(const QString& name) { return column(name, ColType::SmallInt); }
inline ColumnDef text(const QString& name, int size) { return column(name, ColType::Text, size); }
inline ColumnDef fixed(const QString& name, int size) { return column(name, ColType::FixedText, size); }
inline ColumnDef memo(const QString& name) { return column(name, ColType::Memo); }
inline ColumnDef dec(const QString& name, int p, int s) { return column(name, ColType::Decimal, 0, p, s); }
inline ColumnDef money(const QString& name) { return column(name, ColType::Money); }
inline ColumnDef flt(const QString& name) { return column(name, ColType::Float); }
inline ColumnDef bit(const QString& name) { return column(name, ColType::Bit); }
inline ColumnDef guid(const QString& name) { return column(name, ColType::Guid); }
// An amount of open width: three decimals.
inline ColumnDef amount(const QString& name) { return dec(name, 20, 3); }

inline ColumnDef notNull(ColumnDef c) {
  c.notNull = true;
  return c;
}
inline ColumnDef withDefault(ColumnDef c, const QString& value) {
  c.defaultValue = value;
  return c;
}
inline ColumnDef zeroDefault(ColumnDef c) { return withDefault(std::move(c), QStringLiteral("0")); }

// A column written only with a checked moment (MomentPart).
inline ColumnDef momentOf(ColumnDef c, MomentPart part = MomentPart::Whole) {
  c.moment = part;
  return c;
}

// A date, moment or time column and the forms of its texts (DateForm): those
// the program writes in it, no more, so that a save is never refused.
inline ColumnDef dated(ColumnDef c, DateForms forms) {
  c.dateForms = forms;
  return c;
}
// The forms of the columns of a row's moment and of a document's date:
// a date-time, or a date alone where the writer checked a date alone.
inline constexpr DateForms kMomentForms = DateForms(DateForm::Moment) | DateForm::Day;
inline constexpr DateForms kDayForms = DateForm::Day;
inline constexpr DateForms kTimeForms = DateForm::Time;

// A document's number in a decimal or floating column: whole numbers alone
// (ColumnDef::wholeOnly), judged so by every save and every restore.
inline ColumnDef documentNumber(ColumnDef c) {
  c.wholeOnly = true;
  return c;
}

// A column whose values the program keeps single (KeptSingle) among its
// table's rows and its archive twin's.
inline ColumnDef keptSingle(ColumnDef c, KeptSingle which = KeptSingle::Every) {
  c.single = which;
  return c;
}
// A column whose value above zero names a row of `table` (or of its archive
// twin) by its `column` (NamedRow); with `whenColumn`, only in the rows whose
// `whenColumn` holds one of `whenValues`.
inline ColumnDef naming(ColumnDef c, const QString& table, const QString& column, const QString& whenColumn = {},
                        const QStringList& whenValues = {}) {
  c.names = NamedRow{table, column, whenColumn, whenValues};
  return c;
}

inline QString s(const char* text) { return QString::fromLatin1(text); }

// Rows that belong to the year of their moment (TableDef::yearRows), with
// the columns a later year may still set on a closed year's row.
inline TableDef ofTheYear(TableDef t, const QStringList& carried = {}) {
  t.yearRows = true;
  for (const QString& c : carried) t.carried << c.toLower();
  return t;
}

// Rows of the year of the row of `table` that their `column` names by its
// `tableColumn` (TableDef::yearOf): they carry no moment of their own.
inline TableDef ofTheYearOf(TableDef t, const QString& column, const QString& table, const QString& tableColumn,
                            const QStringList& carried = {}) {
  t = ofTheYear(std::move(t), carried);
  t.yearOf = {column, table, tableColumn};
  return t;
}

inline TableDef table(const QString& name, QList<ColumnDef> columns, QStringList primaryKey = {},
               QList<ForeignKeyDef> foreignKeys = {}, const QString& primaryKeyName = {}) {
  TableDef t;
  t.name = name;
  t.columns = std::move(columns);
  t.primaryKey = std::move(primaryKey);
  t.primaryKeyName = primaryKeyName;
  t.foreignKeys = std::move(foreignKeys);
  return t;
}

inline ForeignKeyDef cascadeTo(const QString& column, const QString& refTable, const QString& refColumn) {
  return ForeignKeyDef{{column}, refTable, {refColumn}, true};
}

// The archive twin of a live table: same columns and widths, named with a
// leading "b". Keys that are autonumbers on the live table and move with
// their rows become plain integers on the twin.
inline TableDef twin(const TableDef& live, const QStringList& plainKeys = {}, const QString& primaryKeyName = {}) {
  TableDef t = live;
  t.name = QStringLiteral("b") + live.name;
  t.archiveOf = live.name;
  t.primaryKeyName = primaryKeyName;
  for (ColumnDef& c : t.columns)
    if (plainKeys.contains(c.name)) c.type = ColType::Integer;
  if (primaryKeyName.isEmpty()) t.primaryKey.clear();
  t.foreignKeys.clear();
  return t;
}

// The tables of each owner, the archive twins after their live tables.
void booksTables(QList<TableDef>& t);
void groupsTables(QList<TableDef>& t);
void personsTables(QList<TableDef>& t);
void goodsTables(QList<TableDef>& t);
void bankingTables(QList<TableDef>& t);
void invoicingTables(QList<TableDef>& t);
void expensesTables(QList<TableDef>& t);
void fiscalTables(QList<TableDef>& t);
void constructionTables(QList<TableDef>& t);
void photoTables(QList<TableDef>& t);

}  // namespace schemadecl
