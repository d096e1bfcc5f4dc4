#pragma once
// Generic select, update and delete of the rows of one table by a list of
// conditions. Every value is bound; column and table names are the program's
// own and are checked to be plain names. They run inside the caller's
// transaction and raise their refusals to it.

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class Database;

// One condition: column, operator and a bound value. Operators: "=", "<>",
// "<", ">", "<=", ">=" and "like" (for the user's search filters only: pair
// the value with likePattern(); the escape clause is added here).
struct Condition {
  QString column;
  QString op;
  QVariant value;
};
inline Condition eq(const QString& column, const QVariant& value) { return {column, QStringLiteral("="), value}; }
inline Condition like(const QString& column, const QString& pattern) {
  return {column, QStringLiteral("like"), pattern};
}

// One column to set to a value. A number that moves by a signed amount
// (column = column + amount: a balance, a stock, a total) moves through the
// books' addToRow (books/column_values.h), which writes only a result its
// column holds.
struct Assignment {
  QString column;
  QVariant value;
};
inline Assignment setTo(const QString& column, const QVariant& value) { return {column, value}; }

// Raises AppError unless `name` is a plain SQL identifier. Table and column
// names are the program's own; this keeps a wrong one from becoming SQL.
const QString& checkedIdentifier(const QString& name);
// A name as a quoted SQL identifier, any double quote in it doubled: for a
// name that is not the program's own (a file's, a server's), which then
// names one thing whatever it holds.
QString quotedName(const QString& name);

// The WHERE clause (with its leading blank) of the conditions, appending their
// values to `values`; empty for no condition.
QString whereClause(Database& db, const QList<Condition>& conditions, QVariantList& values);

// The rows of `table` matching every condition, ordered by `orderColumn` when
// one is given.
QSqlQuery selectWhere(Database& db, const QString& table, const QList<Condition>& conditions,
                      const QString& orderColumn = QString(), bool descending = false);

// Sets columns of the matching rows; gives the number of rows changed. At
// least one condition is required (an update of a whole table is refused).
// With `mustChangeOne`, anything but exactly one changed row raises the
// "changed or deleted" error ("UPDATE") and the caller's document rolls back.
int updateWhere(Database& db, const QString& table, const QList<Assignment>& assignments,
                const QList<Condition>& conditions, bool mustChangeOne);

// Deletes the matching rows; gives their number. At least one condition is
// required (a delete of a whole table is refused). With `mustExist`, no row
// raises "رکورد مورد نظر حذف شده است" (another user deleted it first). Tables
// whose rows carry a rule of their own are deleted through their owner's
// writer (cheques: banking/cheque_writers.h).
int deleteWhere(Database& db, const QString& table, const QList<Condition>& conditions, bool mustExist);

// The refusal of a delete that found no row: another user deleted it first.
QString deletedFirstText();

// Runs a statement that must change exactly one row; otherwise raises
// DbError (kind RowChanged) with the system's text of a row changed or gone
// (dbtext::rowChangedOrDeleted), the refusal the user reads alone. The tag of
// the writer ("UPDATE", "ANBAR_UPDATE") goes with the error's statement, for
// whoever reads a log, never into what the user reads.
void execExactlyOne(Database& db, const QString& sql, const QVariantList& values, const QString& tag);
