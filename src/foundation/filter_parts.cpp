/*
 * Carries a filter's advanced choices from stored records through the date check into SQL clauses.
 * The stored numbers are indexes, turned into a column or an operator only when a clause is built.
 * A dialog's dates should pass checkFilterDates before the clauses are made, since the append
 * functions put a date into its bound value without checking it. Values travel beside the text as
 * bound parameters, so text and values must grow in the same order. The order-by goes on last,
 * after every condition.
 */
#include "foundation/filter_parts.h"

#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

// The records lie at fixed offsets from `first`: with first = 10 the open flag is 10, the pattern
// 13 and the value 16. saveFilterAdvanced must keep the same offsets.
void loadFilterAdvanced(const PrefGroup& g, int first, int dateField, FilterAdvancedChoices& c) {
  c.advancedOpen = g.flag(first);
  c.textField = g.index(first + 1);
  c.likeIndex = g.index(first + 2);
  c.pattern = g.textIf(first + 3, c.advancedOpen);
  c.valueField = g.index(first + 4);
  c.operatorIndex = g.index(first + 5);
  c.valueText = g.textIf(first + 6, c.advancedOpen);
  // Needs valueField read above: only a date is reset, an amount keeps its text as stored.
  if (c.valueField == dateField) c.valueText = resetIncompleteDate(c.valueText);
}

void saveFilterAdvanced(PrefGroup& g, int first, const FilterAdvancedChoices& c) {
  g.setFlag(first, c.advancedOpen);
  g.setIndex(first + 1, c.textField);
  g.setIndex(first + 2, c.likeIndex);
  g.setText(first + 3, c.pattern);
  g.setIndex(first + 4, c.valueField);
  g.setIndex(first + 5, c.operatorIndex);
  g.setText(first + 6, c.valueText);
}

bool hasFilterValue(const FilterAdvancedChoices& c) {
  return !c.valueText.trimmed().isEmpty() && c.valueText != emptyDateMask();
}

// Stops at the first bad date, so the ones after it are neither checked nor repaired in that call.
FilterDateField checkFilterDates(bool rangeOn, QString& fromDate, QString& toDate, FilterAdvancedChoices& c,
                                 int dateField) {
  if (rangeOn) {
    if (!validateShamsiDate(fromDate, false)) return FilterDateField::From;
    if (!validateShamsiDate(toDate, false)) return FilterDateField::To;
  }
  // The validator may rewrite its text, so the tests before it keep an amount or an empty mask
  // from ever reaching it.
  if (c.advancedOpen && c.valueField == dateField && hasFilterValue(c) && !validateShamsiDate(c.valueText, false))
    return FilterDateField::Value;
  return FilterDateField::None;
}

QStringList filterOperators() {
  return {QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("<>"),
          QStringLiteral("="), QStringLiteral(">"),  QStringLiteral(">=")};
}

QString filterOperator(int index) {
  const QStringList ops = filterOperators();
  // value() falls back for a negative index too, so -1 gives "<" rather than an out-of-range
  // access.
  return ops.value(index, ops.first());
}

double filterNumber(const QString& text) {
  try {
    return toFloat(text.trimmed());
  } catch (const ConversionError&) {
    throw AppError(digitConversionErrorText());
  }
}

void appendDayRange(SqlFilter& f, const QString& column, const QString& fromDay, const QString& toDay) {
  // The column holds day and time as one text, "day-hh:mm:ss", so the end day needs its last
  // second to take in the whole of it. The days are used as given, without trimming.
  f.appendWhereBetween(column, fromDay + QStringLiteral("-00:00:00"), toDay + QStringLiteral("-23:59:59"));
}

void appendDateComparison(SqlFilter& f, const QString& column, const QString& op, const QString& date) {
  const QString day = date.trimmed();
  // Equality matches the day as a prefix, "day%", because a stored value also has its time; the
  // last argument turns the match into "not like" for "<>". With any other operator the comparison
  // is with midnight: ">" also lets through later times of the same day.
  if (op == QLatin1String("=") || op == QLatin1String("<>"))
    f.appendWhereLike(column, day + QLatin1Char('%'), op == QLatin1String("<>"));
  else
    f.appendWhere(column + op + QLatin1Char('?'), {day + QStringLiteral("-00:00:00")});
}

void appendPatternMatch(SqlFilter& f, const FilterAdvancedChoices& c, const QStringList& textColumns) {
  if (c.pattern.isEmpty() || textColumns.isEmpty()) return;
  const int field = c.textField >= 0 && c.textField < textColumns.size() ? c.textField : 0;
  f.appendWhereLike(textColumns.at(field), c.pattern, c.likeIndex == 1);
}

void appendValueComparison(SqlFilter& f, const FilterAdvancedChoices& c, const QString& column, bool date) {
  const QString op = filterOperator(c.operatorIndex);
  if (date)
    appendDateComparison(f, column, op, c.valueText);
  else
    f.appendWhere(column + op + QLatin1Char('?'), {filterNumber(c.valueText)});
}

void appendAdvancedPart(SqlFilter& f, const FilterAdvancedChoices& c, const QStringList& textColumns,
                        const QString& valueColumn, bool valueIsDate) {
  if (!c.advancedOpen) return;
  appendPatternMatch(f, c, textColumns);
  // A blank value adds no condition, so the pattern can be used alone.
  if (hasFilterValue(c)) appendValueComparison(f, c, valueColumn, valueIsDate);
}

void appendOrderBy(SqlFilter& f, const QString& column, bool descending, const QString& tieColumn,
                   bool tieDescending) {
  f.appendText(QStringLiteral(" order by ") + column + (descending ? QStringLiteral(" desc") : QStringLiteral(" asc")));
  // A second key makes the order of equal rows definite; naming the same column twice would add
  // nothing.
  if (column != tieColumn)
    f.appendText(QStringLiteral(", ") + tieColumn + (tieDescending ? QStringLiteral(" desc") : QStringLiteral(" asc")));
}

SqlFilter selectWithArchive(const QString& table, const QString& archiveTable, bool archiveOnly, bool withArchive,
                            const std::function<SqlFilter(const QString& table)>& select) {
  if (archiveOnly) return select(archiveTable);
  const SqlFilter live = select(table);
  if (!withArchive) return live;
  const SqlFilter archived = select(archiveTable);
  // In a union only the end may carry an order-by, hence its removal from the live select. The
  // values are joined live first, then archived, because the placeholders are filled in the order
  // they stand in the text; swapping them would bind values to the wrong half.
  SqlFilter both(removeOrderBy(live.sql()) + QStringLiteral(" union all ") + archived.sql());
  both.appendText(QString(), live.values() + archived.values());
  return both;
}
