#include "books/column_values.h"

#include <QLocale>
#include <QSqlQuery>
#include <cmath>

#include "books/books_writer.h"
#include "books/column_values_texts.h"
#include "books/schema/column_values.h"
#include "books/schema/schema.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"

namespace {

}  // namespace

// The column's field in Persian, with the row it belongs to. An archive
// twin's column is its table's.
QString columnFieldText(const QString& table, const QString& column, const QString& subject) {
  const auto& names = valuetext::fieldNames();
  const QString key = QLatin1Char('.') + column.toLower();
  QString field = names.value(table.toLower() + key);
  if (field.isEmpty() && table.startsWith(QLatin1Char('b'), Qt::CaseInsensitive))
    field = names.value(table.mid(1).toLower() + key);
  if (field.isEmpty()) field = valuetext::columnField(ltrIsolate(table), ltrIsolate(column));
  return subject.isEmpty() ? field : field + QStringLiteral(" «") + subject + QStringLiteral("»");
}

namespace {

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


// A column's bounds; a column the schema does not declare is no column of the
// program's books.
ColumnBounds boundsOf(const QString& table, const QString& column) {
  const std::optional<ColumnBounds> b = columnBounds(table, column);
  if (!b) throw AppError(QStringLiteral("no such column: ") + table + QLatin1Char('.') + column);
  return *b;
}

}  // namespace

bool isNumberValue(const QVariant& value) {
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

QString beyondColumnText(const QString& table, const QString& column, double value, const QString& subject) {
  const QString field = columnFieldText(table, column, subject);
  if (!std::isfinite(value)) return valuetext::notANumber(field);
  const ColumnBounds b = boundsOf(table, column);
  // A fraction where whole numbers belong (a whole-number column, a
  // document's number).
  if (numberFault(b, value) == ColumnValueFault::NotWhole) return valuetext::notWhole(field, shownNumber(value));
  switch (b.kind) {
    case ColumnBounds::Whole:
      return valuetext::beyondColumn(field, shownNumber(value), shownNumber(static_cast<double>(b.highest) + 1));
    case ColumnBounds::Decimal:
      return valuetext::beyondColumn(field, shownNumber(value), shownNumber(std::pow(10.0, b.integerDigits)));
    case ColumnBounds::Real:
      return valuetext::beyondColumn(field, shownNumber(value), shownNumber(b.realLimit));
    default:
      return valuetext::notANumber(field);
  }
}

void requireColumnFits(const QString& table, const QString& column, double value, const QString& subject) {
  if (!numberFits(boundsOf(table, column), value))
    throw ValueBeyondColumn(beyondColumnText(table, column, value, subject));
}

void requireValueFits(const QString& table, const QString& column, const QVariant& value, const QString& subject) {
  if (isNumberValue(value)) requireColumnFits(table, column, value.toDouble(), subject);
}

int insertCheckedRow(Database& db, const QString& table, const QString& columns, const QVariantList& values,
                     const QString& subject) {
  return TableWriter::of(db).insert(table, columns, values, subject);
}

qint64 insertCheckedRowReturningKey(Database& db, const QString& table, const QString& columns,
                                    const QVariantList& values, const QString& keyColumn, const QString& subject) {
  return TableWriter::of(db).insertReturningKey(table, columns, values, keyColumn, subject);
}

namespace {

// The further condition of a column of whole numbers alone: the result
// unrounded is whole.
QString wholeCondition(const Dialect& d, const ColumnBounds& b, const QString& expression) {
  if (!b.wholeOnly) return QString();
  const QString value = QStringLiteral("coalesce(%1,0)").arg(expression);
  return QStringLiteral(" AND %1=%2").arg(value, d.round(value, 0));
}

}  // namespace

QString columnFitsCondition(const Dialect& d, const QString& table, const QString& column, const QString& expression) {
  const ColumnBounds b = boundsOf(table, column);
  switch (b.kind) {
    case ColumnBounds::Decimal:
      return QStringLiteral("coalesce(abs(%1),0)<1e%2").arg(d.round(expression, b.scale)).arg(b.integerDigits) +
             wholeCondition(d, b, expression);
    case ColumnBounds::Whole:
      return QStringLiteral("coalesce(%1,0) BETWEEN %2 AND %3").arg(expression).arg(b.lowest).arg(b.highest);
    case ColumnBounds::Real:
      // A floating result below kLargestFloat in size (the server's NaN
      // compares above every number, and is refused too).
      return QStringLiteral("coalesce(abs(%1),0)<%2").arg(expression, QString::number(b.realLimit, 'g', 17)) +
             wholeCondition(d, b, expression);
    default:
      return QString();
  }
}

int updateCheckedWhere(Database& db, const QString& table, const QList<Assignment>& assignments,
                       const QList<Condition>& conditions, bool mustChangeOne, const QString& subject) {
  return TableWriter::of(db).update(table, assignments, conditions,
                                    mustChangeOne ? NoRow::ChangedOrDeleted : NoRow::Quiet, subject);
}

int addToRow(Database& db, const QString& table, const QList<ColumnMove>& moves, const QList<Condition>& where,
             const RowMove& rest) {
  return TableWriter::of(db).addToRow(table, moves, where, rest);
}
