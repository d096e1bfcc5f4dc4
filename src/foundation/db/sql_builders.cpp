/*
 * Assembles a select on one table from checked names, a fixed set of operators and bound values.
 * selectWhere() lets whereClause() write the conditions and collect their values in the same
 * order, then runs both together. A wrong name or operator raises AppError before the database
 * sees a statement.
 */
#include "foundation/db/sql_builders.h"

#include <QRegularExpression>

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"

namespace {

QString sqlOperator(const QString& op) {
  static const QStringList plain{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"),
                                 QStringLiteral("<="), QStringLiteral(">=")};
  if (plain.contains(op)) return op;
  throw AppError(QStringLiteral("invalid SQL operator: ") + op);
}

}  // namespace

QString deletedFirstText() { return QStringLiteral("رکورد مورد نظر حذف شده است"); }

const QString& checkedIdentifier(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(name).hasMatch()) throw AppError(QStringLiteral("invalid SQL name: ") + name);
  return name;
}

QString quotedName(const QString& name) {
  // The copy is needed because replace() changes the string in place. A name a"b comes out as
  // "a""b".
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString whereClause(Database& db, const QList<Condition>& conditions, QVariantList& values) {
  QStringList parts;
  for (const Condition& c : conditions) {
    const QString column = checkedIdentifier(c.column);
    // The dialect's text has to bring its own placeholder, as a value is added for every
    // condition. Conditions on code with "=" and price with "<" give " WHERE code=? AND price<?".
    if (c.op.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0)
      parts << column + QLatin1Char(' ') + db.dialect().like();
    else
      parts << column + sqlOperator(c.op) + QLatin1Char('?');
    values << c.value;
  }
  return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QSqlQuery selectWhere(Database& db, const QString& table, const QList<Condition>& conditions,
                      const QString& orderColumn, bool descending) {
  QVariantList values;
  QString sql = QStringLiteral("SELECT * FROM ") + checkedIdentifier(table) + whereClause(db, conditions, values);
  if (!orderColumn.isEmpty())
    sql += QStringLiteral(" ORDER BY ") + checkedIdentifier(orderColumn) +
           (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
  return db.query(sql, values);
}
