#include "books/key_counters.h"

#include <QSet>
#include <QSqlQuery>

#include "books/schema/schema.h"
#include "foundation/db/database.h"

namespace {

// The program's autonumber columns, as "table.column" in lower case.
const QSet<QString>& programAutoNumbers() {
  static const QSet<QString> columns = [] {
    QSet<QString> out;
    for (const TableDef& t : schemaTables())
      for (const ColumnDef& c : t.columns)
        if (c.type == ColType::AutoNumber) out << t.name.toLower() + QLatin1Char('.') + c.name.toLower();
    return out;
  }();
  return columns;
}

// The key the sequence gives next, read from its own row.
const char* const kNextKeyOfSequence = "CASE WHEN s.is_called THEN s.last_value + 1 ELSE s.last_value END";

}  // namespace

QList<KeyCounter> readKeyCounters(Database& db) {
  QList<KeyCounter> counters;
  if (!db.isPostgres()) return counters;
  // The sequences the server keeps for a column (an identity column's, or a
  // serial one's), of the tables in the connection's schema.
  {
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT t.relname, a.attname, s.relname, quote_ident(n.nspname) || '.' || quote_ident(s.relname), "
        "quote_ident(tn.nspname) || '.' || quote_ident(t.relname), quote_ident(a.attname), q.seqmax "
        "FROM pg_catalog.pg_depend d "
        "JOIN pg_catalog.pg_class s ON s.oid = d.objid AND s.relkind = 'S' "
        "JOIN pg_catalog.pg_namespace n ON n.oid = s.relnamespace "
        "JOIN pg_catalog.pg_sequence q ON q.seqrelid = s.oid "
        "JOIN pg_catalog.pg_class t ON t.oid = d.refobjid "
        "JOIN pg_catalog.pg_namespace tn ON tn.oid = t.relnamespace "
        "JOIN pg_catalog.pg_attribute a ON a.attrelid = t.oid AND a.attnum = d.refobjsubid "
        "WHERE d.classid = 'pg_catalog.pg_class'::regclass AND d.refclassid = 'pg_catalog.pg_class'::regclass "
        "AND d.deptype IN ('a', 'i') AND t.relnamespace = current_schema()::regnamespace "
        "ORDER BY t.relname, a.attname"));
    while (q.next()) {
      KeyCounter c;
      c.table = q.value(0).toString();
      c.column = q.value(1).toString();
      if (!programAutoNumbers().contains(c.table + QLatin1Char('.') + c.column)) continue;
      c.sequence = q.value(2).toString();
      c.qualified = q.value(3).toString();
      c.qualifiedTable = q.value(4).toString();
      c.quotedColumn = q.value(5).toString();
      c.maxValue = q.value(6).toLongLong();
      counters << c;
    }
  }
  if (counters.isEmpty()) return counters;
  // Where each stands and its column's highest key, in one statement (the
  // names are the catalogue's, quoted by the server).
  QStringList parts;
  for (int i = 0; i < counters.size(); ++i) {
    const KeyCounter& c = counters.at(i);
    parts << QStringLiteral("SELECT %1, %2, (SELECT CAST(max(%3) AS bigint) FROM %4) FROM %5 s")
                 .arg(i)
                 .arg(QLatin1String(kNextKeyOfSequence), c.quotedColumn, c.qualifiedTable, c.qualified);
  }
  QSqlQuery q = db.query(parts.join(QStringLiteral(" UNION ALL ")));
  while (q.next()) {
    KeyCounter& c = counters[q.value(0).toInt()];
    c.nextKey = q.value(1).toLongLong();
    if (!q.isNull(2)) c.highestKey = q.value(2).toLongLong();
  }
  return counters;
}

void moveKeyCounterForward(Database& db, const KeyCounter& counter, qint64 next) {
  // No insert of another session can take a key between the reading of the
  // highest key and the move, and none can have taken one past it unseen.
  db.execRaw(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(counter.qualifiedTable));
  db.scalar(QStringLiteral("SELECT pg_catalog.setval(CAST(? AS regclass), w.next - 1, true) "
                           "FROM (SELECT GREATEST(CAST(? AS bigint), "
                           "COALESCE((SELECT CAST(max(%1) AS bigint) FROM %2), 0) + 1) AS next) w, %3 s "
                           "WHERE w.next > %4")
                .arg(counter.quotedColumn, counter.qualifiedTable, counter.qualified, QLatin1String(kNextKeyOfSequence)),
            {counter.qualified, next});
}

QStringList moveLaggingKeyCounters(Database& db) {
  QStringList moved;
  for (const KeyCounter& c : readKeyCounters(db)) {
    if (!c.lags()) continue;
    moveKeyCounterForward(db, c, c.nextKey);
    moved << c.table + QLatin1Char('.') + c.column;
  }
  return moved;
}
