/*
 * Builds the date clause of a filter from an operator, taken by its position in a fixed list, and
 * a whole day, choosing between a pattern match and a comparison.
 */
#include "expenses/filter_bounds.h"

#include "foundation/db/query_routines.h"

QStringList boundOperators() {
  return {QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("<>"),
          QStringLiteral("="), QStringLiteral(">"),  QStringLiteral(">=")};
}

QString boundOperator(int index) {
  const QStringList ops = boundOperators();
  return ops.value(index, ops.first());
}

// With ">" the day 1403/01/05 is compared as "1403/01/05-00:00:00", so a row from 08:00 that day
// passes.
void appendDayBound(SqlFilter& f, const QString& op, const QString& day) {
  const QString column = QStringLiteral("tarikh");
  if (op == QLatin1String("="))
    f.appendWhereLike(column, day + QLatin1Char('%'));
  else if (op == QLatin1String("<>"))
    f.appendWhereLike(column, day + QLatin1Char('%'), true);
  else
    f.appendWhere(column + op + QLatin1Char('?'), {day + QStringLiteral("-00:00:00")});
}
