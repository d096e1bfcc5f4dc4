#pragma once
// Small shared query routines: running a statement, building the WHERE clause
// of a filter dialog with placeholders and a list of values, and filtering the
// rows a grid shows while the user types in a search box.

#include <QList>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

class Database;

// Runs a select with bound values; errors go to the caller unchanged.
QSqlQuery openQuery(Database& db, const QString& sql, const QVariantList& values = {});
// Runs a statement with bound values; gives the number of rows it changed.
int execQuery(Database& db, const QString& sql, const QVariantList& values = {});

// The item of one of the program's fixed lists of column names that a stored
// choice points at; the first item for a choice out of range, so a stored
// number never reaches the SQL text.
template <size_t N>
QString pickFixed(const char* const (&list)[N], int index) {
  return QString::fromLatin1(list[index >= 0 && index < static_cast<int>(N) ? index : 0]);
}

// A statement a filter dialog builds: the SQL text with "?" placeholders and
// the values they stand for, in order. Field names are the program's own
// (checked to be plain, optionally table-qualified names); values are always
// bound.
class SqlFilter {
 public:
  SqlFilter() = default;
  explicit SqlFilter(const QString& sql) : sql_(sql) {}

  // " where field=?" the first time, " and field=?" afterwards.
  void appendWhereEquals(const QString& field, const QVariant& value);
  // " where condition" the first time, " and condition" afterwards: a
  // condition of the program's own with "?" placeholders for `values`.
  void appendWhere(const QString& condition, const QVariantList& values = {});
  // " where field>=? and field<=?" (or " and ..." after the first).
  void appendWhereBetween(const QString& field, const QVariant& lower, const QVariant& upper);
  // A search filter typed by the user: the field contains the text, "%" and
  // "_" matching themselves.
  void appendWhereContains(const QString& field, const QString& text);
  // A pattern the user typed for a "like" (or, with `negate`, "not like")
  // filter: "%" and "_" are the user's wildcards, every other character
  // (a backslash too) matches itself.
  void appendWhereLike(const QString& field, const QString& pattern, bool negate = false);
  // " and field in (?" for the first value, ",?" for the later ones; the list
  // needs a where clause before it and is closed with closeInList().
  void appendInListItem(const QString& field, const QVariant& value);
  void closeInList();
  // Appends SQL text of the program's own (an order by, a group by), with
  // the values of its placeholders.
  void appendText(const QString& text) { sql_ += text; }
  void appendText(const QString& text, const QVariantList& values) {
    sql_ += text;
    values_ << values;
  }

  const QString& sql() const { return sql_; }
  const QVariantList& values() const { return values_; }
  bool whereWritten() const { return whereWritten_; }
  QSqlQuery open(Database& db) const;

 private:
  void appendJoin();
  QString sql_;
  QVariantList values_;
  bool whereWritten_ = false;
  bool listStarted_ = false;
};

// The text up to (not including) the first "order by"; unchanged without one.
QString removeOrderBy(const QString& sql);

// Filters the rows of a grid's model as the user types, without reloading
// them. Text columns match when they contain the text (any case); other
// columns take part only when the text is made of digits, shorter than 10
// characters, and then match when their number equals it. Columns marked
// computed never take part.
class GridSearchFilter : public QSortFilterProxyModel {
 public:
  enum class ColumnKind { Auto, Text, Number, Computed };
  explicit GridSearchFilter(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

  // The kind of each source column; Auto (the default) decides by the value's
  // type in each row.
  void setColumnKinds(const QList<ColumnKind>& kinds);

  // The goods search: every word in the name column, or the whole text in any
  // other column.
  void filterGridSearch(const QString& text, int nameColumn);
  // The whole text in any column.
  void filterGridAllColumns(const QString& text);
  // Every word of the text in the column.
  void filterGridWords(const QString& text, int column);
  // The column equals the number typed; a text that is not digits only shows
  // every row.
  void filterGridEquals(const QString& text, int column);
  // Shows every row.
  void clearGridFilter();
  bool filterActive() const { return mode_ != Mode::Off; }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  enum class Mode { Off, Search, AllColumns, Words, Equals };
  void apply(Mode mode, const QString& text, int column);
  ColumnKind kindOf(int column, const QVariant& value) const;
  bool anyColumnMatches(int sourceRow, const QModelIndex& parent, int skipColumn) const;
  bool allWordsIn(int sourceRow, const QModelIndex& parent, int column) const;

  Mode mode_ = Mode::Off;
  QString text_;
  QStringList words_;
  bool digits_ = false;
  int column_ = -1;
  QList<ColumnKind> kinds_;
};
