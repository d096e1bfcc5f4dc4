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
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void execExactlyOne(Database& db, const QString& sql, const QVariantList& values, const QString& tag) {
  if (db.exec(sql, values) != 1)
    throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged, tag + QStringLiteral(": ") + sql);
}

QString whereClause(Database& db, const QList<Condition>& conditions, QVariantList& values) {
  QStringList parts;
  for (const Condition& c : conditions) {
    const QString column = checkedIdentifier(c.column);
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

int updateWhere(Database& db, const QString& table, const QList<Assignment>& assignments,
                const QList<Condition>& conditions, bool mustChangeOne) {
  if (assignments.isEmpty()) throw AppError(QStringLiteral("update without a column to set"));
  if (conditions.isEmpty()) throw AppError(QStringLiteral("update of every row of ") + table + QStringLiteral(" refused"));
  QStringList sets;
  QVariantList values;
  for (const Assignment& a : assignments) {
    const QString column = checkedIdentifier(a.column);
    sets << column + QStringLiteral("=?");
    values << a.value;
  }
  const QString sql = QStringLiteral("UPDATE ") + checkedIdentifier(table) + QStringLiteral(" SET ") +
                      sets.join(QLatin1Char(',')) + whereClause(db, conditions, values);
  if (mustChangeOne) {
    execExactlyOne(db, sql, values, QStringLiteral("UPDATE"));
    return 1;
  }
  return db.exec(sql, values);
}

int deleteWhere(Database& db, const QString& table, const QList<Condition>& conditions, bool mustExist) {
  if (conditions.isEmpty()) throw AppError(QStringLiteral("delete of every row of ") + table + QStringLiteral(" refused"));
  QVariantList values;
  const QString where = whereClause(db, conditions, values);
  const int deleted = db.exec(QStringLiteral("DELETE FROM ") + checkedIdentifier(table) + where, values);
  if (mustExist && deleted == 0) throw AppError(deletedFirstText());
  return deleted;
}
