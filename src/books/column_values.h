#pragma once
// A save writes only values its columns hold, so that every backup of the
// books restores. The writers of the books put their numbers into the tables
// through these routines: each number is checked against its column's bounds
// (columnBounds, books/schema/schema.h: what the server's type of the column
// takes, and what a restore takes) before it is written, alike on both
// engines. SQLite would store any number in any column and PostgreSQL refuse
// it with its own English words; here a number beyond its column raises
// ValueBeyondColumn, a refusal by a rule of the data: the caller's
// transaction rolls back whole, and failWith (foundation/failures.h) shows
// the Persian text alone, naming the value's field and the row it belongs to.
//
// A balance, stock or total that moves by a relative update can go beyond its
// column only once the amount is added: addToRow adds it in one statement
// that writes only a result that fits, and names the result it refused.

#include <QList>
#include <QString>
#include <QVariantList>

#include "foundation/db/database.h"
#include "foundation/db/dialect.h"
#include "foundation/db/sql_builders.h"

class ValueBeyondColumn : public DataRuleRefusal {
 public:
  using DataRuleRefusal::DataRuleRefusal;
};

// The field table.column holds, in Persian, with `subject` (the row it
// belongs to) where one is given: what a refusal of its value names.
QString columnFieldText(const QString& table, const QString& column, const QString& subject = QString());

// The refusal of `value` for table.column: the value's field in Persian (and
// `subject`, the row it belongs to where the field alone does not say: an
// article, a person, a bank), the value and the column's bound.
QString beyondColumnText(const QString& table, const QString& column, double value, const QString& subject = QString());

// Whether a bound value is a number (of any of the number types; not null).
bool isNumberValue(const QVariant& value);

// Raises ValueBeyondColumn unless `value` is a number table.column holds.
void requireColumnFits(const QString& table, const QString& column, double value, const QString& subject = QString());
// The same for a bound value: a number is checked, a text or a null is not
// (it is no number the program computed).
void requireValueFits(const QString& table, const QString& column, const QVariant& value,
                      const QString& subject = QString());

// Inserts one row into `table`: the `columns` as a statement lists them
// ("fakcode,kind,faknum") and `values` bound in their order. Every number is
// checked first (requireValueFits). Gives the rows inserted.
int insertCheckedRow(Database& db, const QString& table, const QString& columns, const QVariantList& values,
                     const QString& subject = QString());
// The same, giving the key the database filled in `keyColumn`.
qint64 insertCheckedRowReturningKey(Database& db, const QString& table, const QString& columns,
                                    const QVariantList& values, const QString& keyColumn,
                                    const QString& subject = QString());

// An update of the matching rows with every number set checked first
// (requireValueFits).
int updateCheckedWhere(Database& db, const QString& table, const QList<Assignment>& assignments,
                       const QList<Condition>& conditions, bool mustChangeOne, const QString& subject = QString());

// The SQL condition that `expression`, written into table.column, is a value
// the column holds as the server stores it (a null passes): the guard of a
// statement that computes what it writes (addToRow). Empty for a column that
// holds no number (a text).
QString columnFitsCondition(const Dialect& dialect, const QString& table, const QString& column,
                            const QString& expression);

// One number of a row moved by a signed amount: column = column + amount.
struct ColumnMove {
  QString column;
  double amount = 0;
  bool fromZero = false;  // an empty (NULL) value counts as 0
};

// What a move that found no row does: nothing (the caller decides), or what
// a write that must change one row raises (a DbError of kind RowChanged):
// Database::execOne's "changed by another user", or the "changed or deleted"
// of a write that must change one row, with the writer's tag before the
// statement.
enum class NoRow { Quiet, ChangedByOthers, ChangedOrDeleted };

// The rest of a move: further columns set to values, the row as a refusal
// names it (an article, a person, a bank), and what no row means.
struct RowMove {
  QList<Assignment> alsoSet = {};
  QString subject = {};
  NoRow noRow = NoRow::Quiet;
  QString tag = QStringLiteral("UPDATE");
};

// Moves numbers of the row `where` picks (one row: a key, a name that is
// unique) by signed amounts, and sets the columns of `alsoSet` to their
// values, in one statement. A decimal column's result is rounded to its
// places, as the server stores it, on both engines. The row is written only
// when every result fits its column; when one would not, ValueBeyondColumn
// names the field, the subject and the result, and nothing is written. Gives
// the rows changed.
int addToRow(Database& db, const QString& table, const QList<ColumnMove>& moves, const QList<Condition>& where,
             const RowMove& rest = {});
