/*
 * Turns the declared tables, indexes and views into SQL for the dialect in use, creates those a
 * database lacks, and reads back what it holds. Creation goes through createSchema, which runs
 * tables, then indexes, then views in one transaction and skips whatever already exists by name. A
 * second group of functions answers from the declarations alone, without a database, what a column
 * can hold, and cuts or checks texts by that. Names are compared without regard to case
 * throughout, and readCatalogue returns them in lower case.
 */
#include "books/schema/schema.h"

#include <QSqlQuery>
#include <limits>

#include "books/schema/column_values.h"
#include "books/schema/schema_transaction.h"
#include "foundation/db/database.h"
#include "foundation/text/input_clean.h"

// The key of this file's transactions (the tables' creation; books/schema/schema_transaction.h):
// its definition is seen here alone.
class SchemaCreationKey {
 public:
  static SchemaKey make() { return SchemaKey(); }
};

namespace {

// Gives the first autonumber column or null; the pointer is into t.columns and lives no longer
// than the definition.
const ColumnDef* autoNumberColumn(const TableDef& t) {
  for (const ColumnDef& c : t.columns)
    if (c.type == ColType::AutoNumber) return &c;
  return nullptr;
}

// True only for a key of exactly this one column; a wider key that merely contains it does not
// count.
bool samePk(const QStringList& a, const QString& b) {
  return a.size() == 1 && a.first().compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString primaryKeyIndexName(const TableDef& t) {
  return t.primaryKeyName.isEmpty() ? t.name + QStringLiteral("_pk") : t.primaryKeyName;
}

// Returns the statements in the order they must run: the CREATE TABLE, and on SQLite sometimes a
// unique index after it.
QStringList createTableSql(const TableDef& t, const Dialect& d) {
  QStringList out;
  QStringList parts;
  const ColumnDef* autoCol = autoNumberColumn(t);
  // SQLite fills only an INTEGER PRIMARY KEY by itself, so there an autonumber
  // that is part of a wider key becomes the key, and the wider key a unique
  // index of the same name. The column lists stay the same on both engines.
  const bool autoIsWholeKey = autoCol && (t.primaryKey.isEmpty() || samePk(t.primaryKey, autoCol->name));
  // For a key (a, b) where a is the autonumber, SQLite gets a as the key in its column line plus a
  // unique index on (a, b), while a server gets PRIMARY KEY (a, b). When a alone is the key, or no
  // key is listed, both engines get it in the column line.
  const bool sqliteAutoKey = autoCol && d.isSQLite() && !autoIsWholeKey;

  for (const ColumnDef& c : t.columns) {
    QString line = c.name + QLatin1Char(' ');
    if (c.type == ColType::AutoNumber) {
      const bool isKey = autoIsWholeKey || sqliteAutoKey;
      line += d.columnType(ColType::AutoNumber, 0, 0, 0, isKey);
    } else {
      line += d.columnType(c.type, c.size, c.precision, c.scale);
      if (c.notNull) line += QStringLiteral(" NOT NULL");
      // The default is pasted in as SQL, so a text default must carry its own quotes.
      if (!c.defaultValue.isEmpty()) line += QStringLiteral(" DEFAULT ") + c.defaultValue;
    }
    parts << line;
  }
  // Left out whenever the column line already declares the key, since a table can have only one
  // primary key.
  if (!t.primaryKey.isEmpty() && !autoIsWholeKey && !sqliteAutoKey) {
    QString pk = QStringLiteral("PRIMARY KEY (") + t.primaryKey.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!t.primaryKeyName.isEmpty()) pk = QStringLiteral("CONSTRAINT ") + t.primaryKeyName + QLatin1Char(' ') + pk;
    parts << pk;
  }
  for (const ForeignKeyDef& fk : t.foreignKeys) {
    QString line = QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3)")
                       .arg(fk.columns.join(QLatin1Char(',')), fk.refTable, fk.refColumns.join(QLatin1Char(',')));
    if (fk.cascade) line += QStringLiteral(" ON DELETE CASCADE ON UPDATE CASCADE");
    parts << line;
  }
  // Name and body go to a single arg() call, so a percent sign with a digit inside a column's
  // default is not taken for a placeholder.
  out << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(t.name, parts.join(QStringLiteral(",\n  ")));
  if (sqliteAutoKey && !t.primaryKey.isEmpty()) {
    out << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)").arg(primaryKeyIndexName(t), t.name, t.primaryKey.join(QLatin1Char(',')));
  }
  return out;
}

// A non-empty where makes a partial index. It is appended after arg() has run and is written
// without the word WHERE.
QString createIndexSql(const IndexDef& i, const Dialect&) {
  return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
             .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), i.name, i.table, i.columns.join(QLatin1Char(','))) +
         (i.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.where);
}

QString createViewSql(const ViewDef& v, const Dialect& d) {
  return QStringLiteral("CREATE VIEW %1 AS %2").arg(v.name, v.select(d));
}

// The pointer is into the list schemaTables() gives, so callers must not keep it beyond that list;
// null means the table is not declared.
const TableDef* findTable(const QString& name) {
  for (const TableDef& t : schemaTables())
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

// Zero means no width to enforce: an undeclared table or column, a number, or a Memo. A text
// column declared without a size counts as 255.
int textColumnSize(const QString& table, const QString& column) {
  const TableDef* t = findTable(table);
  if (!t) return 0;
  for (const ColumnDef& c : t->columns)
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
      if (c.type == ColType::Text) return c.size > 0 ? c.size : 255;
      if (c.type == ColType::FixedText) return c.size > 0 ? c.size : 255;
      return 0;
    }
  return 0;
}

ColumnBounds columnBounds(const ColumnDef& c) {
  ColumnBounds b;
  // An autonumber is never required of the caller, because the database fills it in.
  b.required = c.notNull && c.type != ColType::AutoNumber;
  b.wholeOnly = c.wholeOnly;
  switch (c.type) {
    case ColType::AutoNumber:
    case ColType::Integer:
      b.kind = ColumnBounds::Whole;
      b.lowest = -2147483648LL;
      b.highest = 2147483647LL;
      break;
    case ColType::SmallInt:
    // Bit shares the 16-bit range of SmallInt, so a value other than 0 and 1 passes these bounds.
    case ColType::Bit:
      b.kind = ColumnBounds::Whole;
      b.lowest = -32768;
      b.highest = 32767;
      break;
    case ColType::BigInt:
      b.kind = ColumnBounds::Whole;
      b.lowest = std::numeric_limits<qint64>::min();
      b.highest = std::numeric_limits<qint64>::max();
      break;
    case ColType::Decimal:
      b.kind = ColumnBounds::Decimal;
      // Precision counts all digits: dec(16, 3), as for saghf, leaves 13 before the point and 3
      // after it.
      b.integerDigits = c.precision - c.scale;
      b.scale = c.scale;
      break;
    case ColType::Money:
      b.kind = ColumnBounds::Decimal;
      b.integerDigits = 15;
      b.scale = 4;
      break;
    case ColType::Float:
      b.kind = ColumnBounds::Real;
      b.realLimit = kLargestFloat;
      break;
    case ColType::Text:
    case ColType::FixedText:
      b.kind = ColumnBounds::Text;
      b.width = c.size > 0 ? c.size : 255;
      b.dateForms = c.dateForms;
      break;
    case ColType::Memo:
      b.kind = ColumnBounds::Text;
      // A Memo has a limit here although textColumnSize gives 0 for it, so cutToColumn returns a
      // long Memo text whole.
      b.width = kLongestMemo;
      break;
    case ColType::Guid:
      b.kind = ColumnBounds::Identity;
      break;
  }
  return b;
}

// No value means the column is not declared, which callers can tell apart from a column with wide
// bounds.
std::optional<ColumnBounds> columnBounds(const QString& table, const QString& column) {
  const TableDef* t = findTable(table);
  if (!t) return std::nullopt;
  for (const ColumnDef& c : t->columns)
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) return columnBounds(c);
  return std::nullopt;
}

bool numberFits(const ColumnBounds& b, double value) { return numberFault(b, value) == ColumnValueFault::None; }

// A misspelt table or column name gives size 0, and the text then comes back uncut without an
// error; fitsColumn likewise answers true.
QString cutToColumn(const QString& table, const QString& column, const QString& text) {
  const int size = textColumnSize(table, column);
  return size > 0 ? cutToLength(text, size) : text;
}

bool fitsColumn(const QString& table, const QString& column, const QString& text) {
  const int size = textColumnSize(table, column);
  return size <= 0 || columnLength(text) <= size;
}

// One declared table is enough to make this false, so a partly created schema is not empty, while
// tables that are not the program's do not count.
bool schemaIsEmpty(Database& db) {
  for (const TableDef& t : schemaTables())
    if (db.tableExists(t.name)) return false;
  return true;
}

void createSchema(Database& db) {
  const Dialect& d = db.dialect();
  SchemaTransaction tx(db, SchemaCreationKey::make());
  for (const TableDef& t : schemaTables()) {
    // An existing table is skipped with all its statements: columns it lacks are not added, nor is
    // the unique index that stands for a wide key on SQLite.
    if (db.tableExists(t.name)) continue;
    for (const QString& sql : createTableSql(t, d)) db.execRaw(sql);
  }
  // Read after the tables are made, so that it includes the indexes created along with them. Its
  // names are in lower case, hence the toLower() in the lookup.
  const Catalogue have = readCatalogue(db);
  for (const IndexDef& i : schemaIndexes()) {
    if (have.indexes.contains(i.name.toLower())) continue;
    db.execRaw(createIndexSql(i, d));
  }
  // Views come last because their SELECTs need the tables to exist.
  for (const ViewDef& v : schemaViews()) {
    if (db.tableExists(v.name)) continue;
    db.execRaw(createViewSql(v, d));
  }
  tx.commit();
  db.clearStatementCache();
}

Catalogue readCatalogue(Database& db) {
  Catalogue c;
  if (db.isSQLite()) {
    // The name filter keeps out SQLite's internal objects, such as sqlite_sequence and the
    // automatic indexes behind keys.
    QSqlQuery q = db.query(QStringLiteral("SELECT name, type FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
                                          "AND type IN ('table','view','index') ORDER BY name"));
    QStringList tables;
    while (q.next()) {
      const QString name = q.value(0).toString().toLower();
      const QString type = q.value(1).toString();
      if (type == QLatin1String("table")) tables << name;
      else if (type == QLatin1String("view")) c.views << name;
      else c.indexes << name;
    }
    for (const QString& t : tables) {
      // The lower-cased name still finds the table, as SQLite matches table names without regard
      // to case.
      QSqlQuery cols = db.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {t});
      QStringList names;
      while (cols.next()) names << cols.value(0).toString().toLower();
      c.columns.insert(t, names);
    }
  } else {
    // The join to information_schema.tables is needed because information_schema.columns also
    // lists the columns of views, which must not appear as tables.
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT c.table_name, c.column_name FROM information_schema.columns c "
        "JOIN information_schema.tables t ON t.table_name=c.table_name AND t.table_schema=c.table_schema "
        "WHERE c.table_schema=current_schema() AND t.table_type='BASE TABLE' "
        "ORDER BY c.table_name, c.ordinal_position"));
    while (q.next()) c.columns[q.value(0).toString().toLower()] << q.value(1).toString().toLower();
    QSqlQuery v = db.query(QStringLiteral(
        "SELECT table_name FROM information_schema.views WHERE table_schema=current_schema() ORDER BY table_name"));
    while (v.next()) c.views << v.value(0).toString().toLower();
    // Named indexes, including those that back a named key constraint; the
    // server's own names of unnamed keys (table_pkey) have no SQLite twin.
    QSqlQuery i = db.query(QStringLiteral(
        "SELECT indexname FROM pg_indexes WHERE schemaname=current_schema() "
        "AND indexname <> tablename || '_pkey' ORDER BY indexname"));
    while (i.next()) c.indexes << i.value(0).toString().toLower();
  }
  // Sorted after folding, so that both engines list names alike.
  c.views.sort();
  c.indexes.sort();
  return c;
}
