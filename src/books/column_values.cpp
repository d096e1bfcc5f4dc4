#include "books/column_values.h"

#include <QLocale>
#include <QSqlQuery>
#include <cmath>

#include "books/column_values_texts.h"
#include "books/schema/schema.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"

namespace {

// The column's field in Persian, with the row it belongs to. An archive
// twin's column is its table's.
QString fieldOf(const QString& table, const QString& column, const QString& subject) {
  const auto& names = valuetext::fieldNames();
  const QString key = QLatin1Char('.') + column.toLower();
  QString field = names.value(table.toLower() + key);
  if (field.isEmpty() && table.startsWith(QLatin1Char('b'), Qt::CaseInsensitive))
    field = names.value(table.mid(1).toLower() + key);
  if (field.isEmpty()) field = valuetext::columnField(ltrIsolate(column), ltrIsolate(table));
  return subject.isEmpty() ? field : field + QStringLiteral(" «") + subject + QStringLiteral("»");
}

// A number as the refusal shows it: its thousands separated, whole numbers
// without places. Beyond fifteen digits a double holds no more digits than
// its shortest form, which is shown with zeros after them, so that no digit
// shows that the number does not hold.
QString shownNumber(double value) {
  QString text;
  if (std::fabs(value) < 1e15) {
    text = formatAmount(value);
    if (text.endsWith(QLatin1String(".000"))) text.chop(4);
    return ltrIsolate(text);
  }
  // "d.ddde+N": the digits, the first of them at the place of 10^N.
  const QString shortest = QString::number(std::fabs(value), 'e', QLocale::FloatingPointShortest);
  const qsizetype e = shortest.indexOf(QLatin1Char('e'));
  const QString digits = shortest.left(e).remove(QLatin1Char('.'));
  const qsizetype whole = shortest.mid(e + 1).toInt() + 1;
  text = digits.left(whole).leftJustified(whole, QLatin1Char('0'));
  for (qsizetype i = text.size() - 3; i > 0; i -= 3) text.insert(i, QLatin1Char(','));
  if (digits.size() > whole) text += QLatin1Char('.') + digits.mid(whole);
  if (value < 0) text.prepend(QLatin1Char('-'));
  return ltrIsolate(text);
}

bool isNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
      return !value.isNull();
    default:
      return false;
  }
}

// A column's bounds; a column the schema does not declare is no column of the
// program's books.
ColumnBounds boundsOf(const QString& table, const QString& column) {
  const std::optional<ColumnBounds> b = columnBounds(table, column);
  if (!b) throw AppError(QStringLiteral("no such column: ") + table + QLatin1Char('.') + column);
  return *b;
}

QStringList columnList(const QString& columns) {
  QStringList out;
  for (const QString& c : columns.split(QLatin1Char(','))) out << checkedIdentifier(c.trimmed());
  return out;
}

QString insertStatement(const QString& table, const QStringList& columns) {
  QStringList marks;
  for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  return QStringLiteral("INSERT INTO ") + checkedIdentifier(table) + QStringLiteral(" (") +
         columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) +
         QLatin1Char(')');
}

QString insertChecked(const QString& table, const QString& columns, const QVariantList& values,
                      const QString& subject) {
  const QStringList names = columnList(columns);
  if (names.size() != values.size())
    throw AppError(
        QStringLiteral("insert into %1: %2 columns, %3 values").arg(table).arg(names.size()).arg(values.size()));
  for (qsizetype i = 0; i < names.size(); ++i) requireValueFits(table, names.at(i), values.at(i), subject);
  return insertStatement(table, names);
}

}  // namespace

QString beyondColumnText(const QString& table, const QString& column, double value, const QString& subject) {
  const QString field = fieldOf(table, column, subject);
  if (!std::isfinite(value)) return valuetext::notANumber(field);
  const ColumnBounds b = boundsOf(table, column);
  switch (b.kind) {
    case ColumnBounds::Whole:
      if (value != std::trunc(value)) return valuetext::notWhole(field, shownNumber(value));
      return valuetext::beyondColumn(field, shownNumber(value), shownNumber(static_cast<double>(b.highest) + 1));
    case ColumnBounds::Decimal:
      return valuetext::beyondColumn(field, shownNumber(value), shownNumber(std::pow(10.0, b.integerDigits)));
    default:
      return valuetext::notANumber(field);
  }
}

void requireColumnFits(const QString& table, const QString& column, double value, const QString& subject) {
  if (!numberFits(boundsOf(table, column), value))
    throw ValueBeyondColumn(beyondColumnText(table, column, value, subject));
}

void requireValueFits(const QString& table, const QString& column, const QVariant& value, const QString& subject) {
  if (isNumber(value)) requireColumnFits(table, column, value.toDouble(), subject);
}

int insertCheckedRow(Database& db, const QString& table, const QString& columns, const QVariantList& values,
                     const QString& subject) {
  return db.exec(insertChecked(table, columns, values, subject), values);
}

qint64 insertCheckedRowReturningKey(Database& db, const QString& table, const QString& columns,
                                    const QVariantList& values, const QString& keyColumn, const QString& subject) {
  return db.insertReturningKey(insertChecked(table, columns, values, subject), values, keyColumn);
}

QString columnFitsCondition(const Dialect& d, const QString& table, const QString& column, const QString& expression) {
  const ColumnBounds b = boundsOf(table, column);
  switch (b.kind) {
    case ColumnBounds::Decimal:
      return QStringLiteral("coalesce(abs(%1),0)<1e%2").arg(d.round(expression, b.scale)).arg(b.integerDigits);
    case ColumnBounds::Whole:
      return QStringLiteral("coalesce(%1,0) BETWEEN %2 AND %3").arg(expression).arg(b.lowest).arg(b.highest);
    default:
      return QString();
  }
}

int updateCheckedWhere(Database& db, const QString& table, const QList<Assignment>& assignments,
                       const QList<Condition>& conditions, bool mustChangeOne, const QString& subject) {
  for (const Assignment& a : assignments) requireValueFits(table, a.column, a.value, subject);
  return updateWhere(db, table, assignments, conditions, mustChangeOne);
}

int addToRow(Database& db, const QString& table, const QList<ColumnMove>& moves, const QList<Condition>& where,
             const RowMove& rest) {
  const QString& subject = rest.subject;
  if (moves.isEmpty()) throw AppError(QStringLiteral("a move without an amount"));
  if (where.isEmpty()) throw AppError(QStringLiteral("a move of every row of ") + table + QStringLiteral(" refused"));
  const Dialect& d = db.dialect();
  QStringList sets;
  QStringList results;  // each move's result as the column would store it
  QStringList guards;
  QVariantList setValues;
  QVariantList moveValues;  // each move's amount, once for its result
  for (const ColumnMove& m : moves) {
    const QString column = checkedIdentifier(m.column);
    if (!std::isfinite(m.amount)) throw ValueBeyondColumn(beyondColumnText(table, column, m.amount, subject));
    const ColumnBounds b = boundsOf(table, column);
    const QString sum = column + QStringLiteral("+?");
    const QString result = b.kind == ColumnBounds::Decimal ? d.round(sum, b.scale) : sum;
    const bool guarded = b.kind == ColumnBounds::Decimal || b.kind == ColumnBounds::Whole;
    if (guarded) guards << columnFitsCondition(d, table, column, sum);
    sets << column + QLatin1Char('=') + result;
    results << result;
    setValues << m.amount;
    if (guarded) moveValues << m.amount;
  }
  for (const Assignment& a : rest.alsoSet) {
    requireValueFits(table, a.column, a.value, subject);
    sets << checkedIdentifier(a.column) + QStringLiteral("=?");
    setValues << a.value;
  }
  QVariantList whereValues;
  const QString whereSql = whereClause(db, where, whereValues);
  QVariantList values = setValues + whereValues + moveValues;
  QString sql = QStringLiteral("UPDATE ") + checkedIdentifier(table) + QStringLiteral(" SET ") +
                sets.join(QLatin1Char(',')) + whereSql;
  if (!guards.isEmpty()) sql += QStringLiteral(" AND ") + guards.join(QStringLiteral(" AND "));
  const int changed = db.exec(sql, values);
  if (changed == 0) {
    // The row is gone, or a result would not fit. The results are read as
    // the update would have written them, to name the one refused.
    QVariantList readValues;
    for (const ColumnMove& m : moves) readValues << m.amount;
    readValues << whereValues;
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + results.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                               table + whereSql,
                           readValues);
    while (q.next())
      for (qsizetype i = 0; i < moves.size(); ++i) {
        const QVariant result = q.value(static_cast<int>(i));
        if (!result.isNull()) requireColumnFits(table, moves.at(i).column, result.toDouble(), subject);
      }
  }
  if (changed == 1) return changed;
  switch (rest.noRow) {
    case NoRow::Quiet:
      break;
    case NoRow::ChangedByOthers:
      throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged, sql);
    case NoRow::ChangedOrDeleted:
      throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged, rest.tag + QStringLiteral(": ") + sql);
  }
  return changed;
}
