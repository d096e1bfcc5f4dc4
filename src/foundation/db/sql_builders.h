#pragma once
// Generic select of the rows of one table by a list of conditions, and the
// pieces the books' writer builds its statements from. Every value is bound;
// column and table names are the program's own and are checked to be plain
// names. Writes of the books go through their writer (books/books_writer.h).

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

// The refusal of a delete that found no row: another user deleted it first.
QString deletedFirstText();
