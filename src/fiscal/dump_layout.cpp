#include "fiscal/dump_layout.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include "books/schema/schema.h"
#include "foundation/db/database.h"

namespace {

// A name as pg_dump writes it (plain, or within double quotes), as the
// server reads it.
QString dumpedName(const QString& written) {
  if (!written.startsWith(QLatin1Char('"'))) return written;
  return written.mid(1, written.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// The declared widths of the live text columns: lower-case table -> lower-case
// column -> width.
QHash<QString, QHash<QString, int>> liveTextWidths(Database& db) {
  QHash<QString, QHash<QString, int>> out;
  QSqlQuery q = db.query(QStringLiteral("SELECT table_name, column_name, character_maximum_length FROM "
                                        "information_schema.columns WHERE table_schema = current_schema() AND "
                                        "character_maximum_length IS NOT NULL"));
  while (q.next()) out[q.value(0).toString().toLower()].insert(q.value(1).toString().toLower(), q.value(2).toInt());
  return out;
}

const QString kPercentIndex = QStringLiteral("ix_marketerpercent");

}  // namespace

DumpLayout readDumpLayout(const QByteArray& script, const QString& schema) {
  const QString name = QStringLiteral("([a-z_][a-z0-9_$]*|\"(?:[^\"]|\"\")+\")");
  static const QRegularExpression createTable(
      QStringLiteral("^CREATE (?:UNLOGGED )?TABLE %1\\.%1 \\($").arg(name));
  static const QRegularExpression column(QStringLiteral("^    %1 (.+?),?$").arg(name));
  static const QRegularExpression width(
      QStringLiteral("^(?:character varying|character|varchar|char|bpchar)\\((\\d{1,9})\\)"));
  static const QRegularExpression createIndex(
      QStringLiteral("^CREATE (?:UNIQUE )?INDEX %1 ON (?:ONLY )?%1\\.%1 USING ").arg(name));
  DumpLayout layout;
  QHash<QString, int>* table = nullptr;  // the columns of the table being read
  for (const QByteArray& raw : script.split('\n')) {
    const QString line = QString::fromUtf8(raw);
    if (table) {
      if (line.startsWith(QLatin1Char(')'))) {
        table = nullptr;
        continue;
      }
      const QRegularExpressionMatch m = column.match(line);
      // A constraint of the table's own (the keyword is never quoted).
      if (!m.hasMatch() || m.captured(1).compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) == 0) continue;
      const QRegularExpressionMatch w = width.match(m.captured(2));
      table->insert(dumpedName(m.captured(1)).toLower(), w.hasMatch() ? w.captured(1).toInt() : 0);
      continue;
    }
    if (const QRegularExpressionMatch m = createTable.match(line); m.hasMatch()) {
      if (dumpedName(m.captured(1)) == schema) table = &layout.columns[dumpedName(m.captured(2)).toLower()];
      continue;
    }
    if (const QRegularExpressionMatch m = createIndex.match(line); m.hasMatch() && dumpedName(m.captured(2)) == schema)
      layout.indexes.insert(dumpedName(m.captured(1)).toLower(), line);
  }
  return layout;
}

QStringList indexesTheDumpLacks(const DumpLayout& layout) {
  QStringList lacked;
  for (const IndexDef& i : schemaIndexes()) {
    const QString index = i.name.toLower();
    if (layout.columns.contains(i.table.toLower()) && !layout.indexes.contains(index)) lacked << index;
  }
  return lacked;
}

bool takeDumpLayout(Database& db, const DumpLayout& layout) {
  const Dialect& d = db.dialect();
  const Catalogue live = readCatalogue(db);
  const QHash<QString, QHash<QString, int>> widths = liveTextWidths(db);
  QStringList columnChanges;
  QStringList indexChanges;
  QSet<QString> dumpedTables;
  for (const TableDef& t : schemaTables()) {
    const QString table = t.name.toLower();
    const auto dumped = layout.columns.constFind(table);
    const auto have = live.columns.constFind(table);
    if (dumped == layout.columns.constEnd() || have == live.columns.constEnd()) continue;
    dumpedTables << table;
    // The price list's purchase-side price under the name earlier layouts
    // gave it; the upgrade gives it its name again.
    if (table == QLatin1String("anovan") && dumped->contains(QStringLiteral("res1")) &&
        !dumped->contains(QStringLiteral("ghk")) && have->contains(QStringLiteral("ghk")) &&
        !have->contains(QStringLiteral("res1")))
      columnChanges << QStringLiteral("ALTER TABLE %1 RENAME COLUMN ghk TO res1").arg(t.name);
    // A text column as narrow as the dump's (the upgrade widens it, and puts
    // the century in front of the two-digit years of a date's).
    for (const ColumnDef& c : t.columns) {
      if (c.type != ColType::Text && c.type != ColType::FixedText) continue;
      const int dumpedWidth = dumped->value(c.name.toLower());
      if (dumpedWidth > 0 && dumpedWidth < widths.value(table).value(c.name.toLower()))
        columnChanges << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                             .arg(t.name, c.name, d.columnType(c.type, dumpedWidth));
    }
  }
  // The program's indexes of those tables that the dump lacks: the rows
  // they would refuse come in, and the upgrade merges them before it makes
  // the indexes.
  const QStringList lacked = indexesTheDumpLacks(layout);
  for (const IndexDef& i : schemaIndexes()) {
    const QString index = i.name.toLower();
    if (dumpedTables.contains(i.table.toLower()) && live.indexes.contains(index) && lacked.contains(index))
      indexChanges << QStringLiteral("DROP INDEX ") + i.name;
  }
  // The percent key's index of earlier layouts let an empty goods or
  // marketer repeat; the upgrade renews it after keeping one row of each key.
  if (live.indexes.contains(kPercentIndex) && layout.indexes.contains(kPercentIndex) &&
      !layout.indexes.value(kPercentIndex).contains(QLatin1String("coalesce"), Qt::CaseInsensitive))
    indexChanges << QStringLiteral("DROP INDEX ix_MarketerPercent")
                 << QStringLiteral("CREATE UNIQUE INDEX ix_MarketerPercent ON M_Marketer_Percent (articleId, marketerId)");
  if (columnChanges.isEmpty() && indexChanges.isEmpty()) return false;
  // The server changes no column a view reads; the upgrade makes the views
  // again. Later views read earlier ones: dropped from the end.
  if (!columnChanges.isEmpty()) {
    const QList<ViewDef>& views = schemaViews();
    for (auto it = views.crbegin(); it != views.crend(); ++it)
      if (live.views.contains(it->name.toLower())) db.execRaw(QStringLiteral("DROP VIEW ") + it->name);
  }
  for (const QString& sql : columnChanges + indexChanges) db.execRaw(sql);
  db.clearStatementCache();
  return true;
}
