#pragma once
// What the filters of the lists share (the logic beside the dialogs' widgets
// of foundation/ui/filter_dialog_parts.h): the advanced part's choices — a
// text field matched with a pattern the user writes, a value field compared
// with an amount or a date — and their stored records, the operators of the
// comparison, and the clauses a filter adds to its select, every value bound.

#include <QString>
#include <QStringList>
#include <functional>

class PrefGroup;
class SqlFilter;

// The advanced part of a filter: its conditions apply while it is open.
struct FilterAdvancedChoices {
  bool advancedOpen = false;
  int textField = 0;  // an index into the filter's text fields
  int likeIndex = 0;  // ـــ (like), غیر (not like)
  QString pattern;  // "%" and "_" are the user's wildcards
  int valueField = 0;  // an index into the filter's value fields
  int operatorIndex = 0;  // an index into filterOperators()
  QString valueText;  // an amount, or a date for the value field of a date
  bool operator==(const FilterAdvancedChoices&) const = default;
};

// The advanced part's seven records from `first` on, in the order of the
// struct: open, text field, match, pattern, value field, operator, value. The
// pattern and the value of a closed part read empty when their record is
// missing; the value of the date field (`dateField`, the value field's index
// that compares a date) that is no whole date becomes the empty date mask.
void loadFilterAdvanced(const PrefGroup& g, int first, int dateField, FilterAdvancedChoices& c);
void saveFilterAdvanced(PrefGroup& g, int first, const FilterAdvancedChoices& c);

// A value of the advanced part was written: not blank, and not the empty
// date mask of a date's field.
bool hasFilterValue(const FilterAdvancedChoices& c);

// The dates a filter uses, checked with the system's messages (a one-digit
// day it repairs is written back): the range's two when it is on, then the
// advanced part's value when the part is open, its field compares a date
// (`dateField`) and a value was written (hasFilterValue). Gives the first
// that is no valid date, None when all are.
enum class FilterDateField { None, From, To, Value };
FilterDateField checkFilterDates(bool rangeOn, QString& fromDate, QString& toDate, FilterAdvancedChoices& c,
                                 int dateField);

// "<", "<=", "<>", "=", ">", ">=", as the operator lists show them.
QStringList filterOperators();
// The operator at `index`; the first one for an index outside the list.
QString filterOperator(int index);

// A compared value or a range end as a number; AppError with the system's
// text about unreadable digits when it is none.
double filterNumber(const QString& text);

// The whole days from `fromDay` to `toDay` of the date-time column.
void appendDayRange(SqlFilter& f, const QString& column, const QString& fromDay, const QString& toDay);
// A date compared with the date-time column: "=" and "<>" the whole day (any
// time of it), the other operators the day's first second.
void appendDateComparison(SqlFilter& f, const QString& column, const QString& op, const QString& date);

// The pattern of the advanced part, when one was written, on the column of
// its text field (`textColumns` by index; the first for one outside them).
void appendPatternMatch(SqlFilter& f, const FilterAdvancedChoices& c, const QStringList& textColumns);
// The advanced part's value compared with `column` by its operator: a date
// by day (appendDateComparison), else a number (filterNumber).
void appendValueComparison(SqlFilter& f, const FilterAdvancedChoices& c, const QString& column, bool date);

// The advanced part's clauses, while it is open: its pattern on the column of
// its text field (appendPatternMatch) and, when a value was written
// (hasFilterValue), the value compared with `valueColumn`, a date when
// `valueIsDate` (appendValueComparison).
void appendAdvancedPart(SqlFilter& f, const FilterAdvancedChoices& c, const QStringList& textColumns,
                        const QString& valueColumn, bool valueIsDate);

// " order by column asc" (or "desc"); rows alike in it follow `tieColumn`
// (" , tieColumn asc" or "desc"), unless it is the column itself.
void appendOrderBy(SqlFilter& f, const QString& column, bool descending, const QString& tieColumn,
                   bool tieDescending);

// The select of a list whose table has an archive twin: of the archive alone
// (`archiveOnly`), of the live table alone, or of both (`withArchive`): the
// live rows' select without its order, "union all", then the archived rows'
// select, whose order orders the whole. `select` makes the select of one table.
SqlFilter selectWithArchive(const QString& table, const QString& archiveTable, bool archiveOnly, bool withArchive,
                            const std::function<SqlFilter(const QString& table)>& select);
