#pragma once
// What the filters of the expense list and of the day book share: the
// operators of their bound and the clause of a bound on a date.

#include <QString>
#include <QStringList>

class SqlFilter;

// "<", "<=", "<>", "=", ">", ">=", as the operator lists show them.
QStringList boundOperators();
// The operator at `index`; the first one for an index outside the list.
QString boundOperator(int index);

// A bound on the date-time column `tarikh` by a whole date `day`: "=" and
// "<>" compare the day whatever the time; any other operator compares with
// the day's first second.
void appendDayBound(SqlFilter& filter, const QString& op, const QString& day);
