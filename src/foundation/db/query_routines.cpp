/*
 * Builds filter statements with bound values, and decides row by row what a grid shows for a typed
 * text. SqlFilter grows its SQL text and its value list together, so the order of the append calls
 * fixes which value meets which placeholder when open() hands both to the database.
 * GridSearchFilter keeps one mode with its text, words and column; apply() sets them and then
 * invalidates the proxy, which makes Qt ask filterAcceptsRow() again.
 */
#include "foundation/db/query_routines.h"

#include <QRegularExpression>

#include "foundation/db/database.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

namespace {

// Names cannot be bound as values, so they are matched against a pattern before they join the SQL:
// "goods.code" passes, "a.b.c" or "code desc" raises AppError. The result refers to the argument
// itself and lives no longer than it.
const QString& checkedField(const QString& field) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
  if (!plain.match(field).hasMatch()) throw AppError(QStringLiteral("invalid SQL name: ") + field);
  return field;
}

bool isDigitsOnly(const QString& text) { return isDigits(text); }

}  // namespace

QSqlQuery openQuery(Database& db, const QString& sql, const QVariantList& values) { return db.query(sql, values); }

int execQuery(Database& db, const QString& sql, const QVariantList& values) { return db.exec(sql, values); }

// ---------------------------------------------------------------- SqlFilter

void SqlFilter::appendJoin() {
  // The flag starts false whatever text the constructor was given, so a starting statement must
  // not hold a where clause of its own.
  sql_ += whereWritten_ ? QStringLiteral(" and ") : QStringLiteral(" where ");
  whereWritten_ = true;
}

void SqlFilter::appendWhereEquals(const QString& field, const QVariant& value) {
  appendJoin();
  sql_ += checkedField(field) + QStringLiteral("=?");
  values_ << value;
}

// The condition goes in as written: one that contains "or" must bring its own parentheses, because
// "and" binds tighter.
void SqlFilter::appendWhere(const QString& condition, const QVariantList& values) {
  appendJoin();
  sql_ += condition;
  values_ << values;
}

void SqlFilter::appendWhereLike(const QString& field, const QString& pattern, bool negate) {
  appendJoin();
  // The ESCAPE clause makes the backslash the escape character that the bound pattern relies on.
  // In SQL a NULL field satisfies neither form, so "not like" leaves such rows out too.
  sql_ += checkedField(field) + (negate ? QStringLiteral(" NOT LIKE ? ESCAPE '\\'") : QStringLiteral(" LIKE ? ESCAPE '\\'"));
  values_ << userPattern(pattern);
}

void SqlFilter::appendWhereBetween(const QString& field, const QVariant& lower, const QVariant& upper) {
  appendJoin();
  // Both ends are included. The second use of the name relies on the check made by the first, and
  // the lower value must be bound before the upper.
  sql_ += checkedField(field) + QStringLiteral(">=? and ") + field + QStringLiteral("<=?");
  values_ << lower << upper;
}

void SqlFilter::appendWhereContains(const QString& field, const QString& text) {
  appendJoin();
  sql_ += checkedField(field) + QStringLiteral(" LIKE ? ESCAPE '\\'");
  values_ << likePattern(text);
}

// Values 3 and 5 for the field code give " and code in (?,?" until closeInList() adds the bracket.
// The field counts for the first item alone, and any other condition has to wait until the list is
// closed.
void SqlFilter::appendInListItem(const QString& field, const QVariant& value) {
  if (!listStarted_) {
    sql_ += QStringLiteral(" and ") + checkedField(field) + QStringLiteral(" in (?");
    listStarted_ = true;
  } else {
    sql_ += QStringLiteral(",?");
  }
  values_ << value;
}

void SqlFilter::closeInList() {
  // With no item added there is no open bracket, so an empty choice leaves the statement
  // unrestricted.
  if (!listStarted_) return;
  sql_ += QLatin1Char(')');
  listStarted_ = false;
}

QSqlQuery SqlFilter::open(Database& db) const { return db.query(sql_, values_); }

QString removeOrderBy(const QString& sql) {
  // The search is case-sensitive: "ORDER BY" in capitals is not found and stays in the text.
  const int at = static_cast<int>(sql.indexOf(QLatin1String("order by")));
  return at < 0 ? sql : sql.left(at);
}

// ---------------------------------------------------------------- GridSearchFilter

void GridSearchFilter::setColumnKinds(const QList<ColumnKind>& kinds) {
  kinds_ = kinds;
  invalidateFilter();
}

void GridSearchFilter::apply(Mode mode, const QString& text, int column) {
  text_ = latinDigits(text);
  // Equals compares numbers, so a text with anything but digits switches the filter off instead of
  // hiding every row.
  if (text_.isEmpty() || (mode == Mode::Equals && !isDigitsOnly(text_))) {
    clearGridFilter();
    return;
  }
  mode_ = mode;
  column_ = column;
  words_ = text_.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  digits_ = isDigitsOnly(text_) && text_.size() < 10;
  // Comes last, since the rows are judged again with the mode, column, words and digit flag set
  // above.
  invalidateFilter();
}

void GridSearchFilter::filterGridSearch(const QString& text, int nameColumn) { apply(Mode::Search, text, nameColumn); }
void GridSearchFilter::filterGridAllColumns(const QString& text) { apply(Mode::AllColumns, text, -1); }
void GridSearchFilter::filterGridWords(const QString& text, int column) { apply(Mode::Words, text, column); }
void GridSearchFilter::filterGridEquals(const QString& text, int column) { apply(Mode::Equals, text, column); }

void GridSearchFilter::clearGridFilter() {
  mode_ = Mode::Off;
  text_.clear();
  words_.clear();
  invalidateFilter();
}

GridSearchFilter::ColumnKind GridSearchFilter::kindOf(int column, const QVariant& value) const {
  // A column beyond the end of the list counts as Auto, so a short or empty list is enough. Auto
  // is settled per value: the same column may be text in one row and a number in the next.
  const ColumnKind k = column < kinds_.size() ? kinds_.at(column) : ColumnKind::Auto;
  if (k != ColumnKind::Auto) return k;
  const int type = value.typeId();
  if (type == QMetaType::QString || type == QMetaType::QChar || type == QMetaType::QByteArray) return ColumnKind::Text;
  if (!value.isValid() || value.isNull()) return ColumnKind::Text;
  return ColumnKind::Number;
}

bool GridSearchFilter::anyColumnMatches(int row, const QModelIndex& parent, int skipColumn) const {
  const QAbstractItemModel* m = sourceModel();
  for (int c = 0; c < m->columnCount(parent); ++c) {
    if (c == skipColumn) continue;
    const QVariant v = m->data(m->index(row, c, parent), Qt::EditRole);
    switch (kindOf(c, v)) {
      case ColumnKind::Text:
        if (v.toString().contains(text_, Qt::CaseInsensitive)) return true;
        break;
      case ColumnKind::Number: {
        bool ok = false;
        const double n = v.toDouble(&ok);
        // The whole number must agree: a typed 12 finds 12.0 but not 120, while a text column
        // holding "A120" does match.
        if (digits_ && ok && n == text_.toDouble()) return true;
        break;
      }
      default:
        break;
    }
  }
  return false;
}

bool GridSearchFilter::allWordsIn(int row, const QModelIndex& parent, int column) const {
  const QString cell = sourceModel()->data(sourceModel()->index(row, column, parent), Qt::EditRole).toString();
  for (const QString& w : words_)
    if (!cell.contains(w, Qt::CaseInsensitive)) return false;
  // A text of blanks splits into no words and matches no row here, rather than every row.
  return !words_.isEmpty();
}

bool GridSearchFilter::filterAcceptsRow(int row, const QModelIndex& parent) const {
  switch (mode_) {
    case Mode::Off:
      return true;
    case Mode::AllColumns:
      return anyColumnMatches(row, parent, -1);
    case Mode::Words:
      return allWordsIn(row, parent, column_);
    case Mode::Search:
      // The name column can be skipped in the second pass: a name holding the whole text already
      // holds each of its words. For "ab 12" the name "12 AB" matches, while another text column
      // needs "ab 12" as it stands.
      return allWordsIn(row, parent, column_) || anyColumnMatches(row, parent, column_);
    case Mode::Equals: {
      bool ok = false;
      // The column's kind is not asked here; a cell that does not convert to a number is hidden.
      const double n = sourceModel()->data(sourceModel()->index(row, column_, parent), Qt::EditRole).toDouble(&ok);
      return ok && n == text_.toDouble();
    }
  }
  return true;
}
