#include "books/key_counters.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

#include "books/books_writer.h"
#include "books/key_counter_texts.h"
#include "books/keys.h"
#include "books/schema/schema.h"
#include "books/stored_words.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"

namespace {

// The largest key of the program's key columns: the server's integer, which
// the columns are there and every backup must fit.
constexpr qint64 kLargestKey = 2147483647;

// A column whose values a counter gives: its highest value, or, where the
// values are stored negative (the expense codes), its lowest negated.
struct FedColumn {
  QString table;  // lower case
  QString column;
  bool negated = false;
  // Whether the program's own work also fills it with keys of other
  // counters: only a restore settles the counter past it.
  bool shared = false;
};

// The documents' keys the key tables give, beside their own rows.
QList<FedColumn> keyTableFeeds(const QString& table, const QString& column) {
  auto cols = [](std::initializer_list<const char*> tables, const char* column, bool negated = false,
                 bool shared = false) {
    QList<FedColumn> out;
    for (const char* t : tables) out << FedColumn{QLatin1String(t), QLatin1String(column), negated, shared};
    return out;
  };
  const QString name = table + QLatin1Char('.') + column;
  if (name == QLatin1String("wnextfakid.akey"))
    return cols({"faktor01", "bfaktor01", "faktorl", "bfaktorl", "uzamin", "umasaleh"}, "fakcode") +
           cols({"uvhfak"}, "fid");
  if (name == QLatin1String("wnexthazinehid.akey"))
    return cols({"hazineh", "bhazineh"}, "code", true) + cols({"uhazineh"}, "scode", true);
  // A ledger row's key is an entry's own, or the key of the invoice, deal or
  // receipt it belongs to (told apart by the entry's kind).
  if (name == QLatin1String("washkhaskeys.akey"))
    return cols({"ashkhas", "ashkhas2", "bashkhas", "bashkhas2"}, "fchcode", false, true);
  if (name == QLatin1String("wshnames.shcode")) return cols({"mashkhas", "mashkhas2"}, "code");
  return {};
}

// The program's autonumber columns, as "table.column" in lower case, each
// with the columns it feeds: its own, its archive twin's and a key table's
// documents' keys.
const QHash<QString, QList<FedColumn>>& programAutoNumbers() {
  static const QHash<QString, QList<FedColumn>> columns = [] {
    QSet<QString> schemaColumns;
    for (const TableDef& t : schemaTables())
      for (const ColumnDef& c : t.columns) schemaColumns << t.name.toLower() + QLatin1Char('.') + c.name.toLower();
    QHash<QString, QList<FedColumn>> out;
    for (const TableDef& t : schemaTables())
      for (const ColumnDef& c : t.columns) {
        if (c.type != ColType::AutoNumber) continue;
        const QString table = t.name.toLower();
        const QString column = c.name.toLower();
        QList<FedColumn> fed{FedColumn{table, column}};
        const QString twin = QLatin1Char('b') + table;
        if (schemaColumns.contains(twin + QLatin1Char('.') + column)) fed << FedColumn{twin, column};
        fed << keyTableFeeds(table, column);
        out.insert(table + QLatin1Char('.') + column, fed);
      }
    return out;
  }();
  return columns;
}

// The columns of the connection's tables, as "table.column" in lower case.
QSet<QString> databaseColumns(Database& db) {
  QSqlQuery q = db.query(
      db.isSQLite()
          ? QStringLiteral("SELECT lower(m.name), lower(p.name) FROM sqlite_master m JOIN pragma_table_info(m.name) p "
                           "WHERE m.type = 'table'")
          : QStringLiteral("SELECT c.relname, a.attname FROM pg_catalog.pg_attribute a "
                           "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                           "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'p') "
                           "AND a.attnum > 0 AND NOT a.attisdropped"));
  QSet<QString> out;
  while (q.next()) out << q.value(0).toString().toLower() + QLatin1Char('.') + q.value(1).toString().toLower();
  return out;
}

// The select of the highest value of the columns the database has of `fed`
// (the shared ones when `scope` is a restore); empty when it has none.
QString highestKeySql(const QList<FedColumn>& fed, const QSet<QString>& have, KeyCounterScope scope) {
  QStringList parts;
  for (const FedColumn& f : fed) {
    if (!have.contains(f.table + QLatin1Char('.') + f.column)) continue;
    if (f.shared && scope != KeyCounterScope::Restore) continue;
    parts << (f.negated ? QStringLiteral("SELECT -CAST(min(%1) AS bigint) AS v FROM %2")
                        : QStringLiteral("SELECT CAST(max(%1) AS bigint) AS v FROM %2"))
                 .arg(quotedName(f.column), quotedName(f.table));
  }
  if (parts.isEmpty()) return QString();
  return QStringLiteral("(SELECT max(v) FROM (%1) f)").arg(parts.join(QStringLiteral(" UNION ALL ")));
}

std::optional<qint64> optionalKey(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return std::nullopt;
  return v.toLongLong();
}

// The key the sequence gives next, read from its own row.
const char* const kNextKeyOfSequence = "CASE WHEN s.is_called THEN s.last_value + 1 ELSE s.last_value END";

QList<KeyCounter> readServerCounters(Database& db, const QSet<QString>& have, KeyCounterScope scope) {
  QList<KeyCounter> counters;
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
      const auto fed = programAutoNumbers().constFind(c.table + QLatin1Char('.') + c.column);
      if (fed == programAutoNumbers().constEnd()) continue;
      c.sequence = q.value(2).toString();
      c.qualified = q.value(3).toString();
      c.qualifiedTable = q.value(4).toString();
      c.quotedColumn = q.value(5).toString();
      c.maxValue = q.value(6).toLongLong();
      c.highestKeySql = highestKeySql(*fed, have, scope);
      counters << c;
    }
  }
  if (counters.isEmpty()) return counters;
  // Where each stands and the highest key of the columns it feeds, in one
  // statement (the names of the sequences are the catalogue's, quoted by the
  // server).
  QStringList parts;
  for (int i = 0; i < counters.size(); ++i) {
    const KeyCounter& c = counters.at(i);
    parts << QStringLiteral("SELECT %1, %2, %3 FROM %4 s")
                 .arg(i)
                 .arg(QLatin1String(kNextKeyOfSequence), c.highestKeySql, c.qualified);
  }
  QSqlQuery q = db.query(parts.join(QStringLiteral(" UNION ALL ")));
  while (q.next()) {
    KeyCounter& c = counters[q.value(0).toInt()];
    c.nextKey = q.value(1).toLongLong();
    c.highestKey = optionalKey(q.value(2));
  }
  return counters;
}

// On SQLite an autonumber is its table's INTEGER PRIMARY KEY AUTOINCREMENT,
// whose next key is one past the larger of the table's row of
// `sqlite_sequence` and its highest key.
QList<KeyCounter> readFileCounters(Database& db, const QSet<QString>& have, KeyCounterScope scope) {
  QList<KeyCounter> counters;
  QHash<QString, QString> tableNames;  // lower case -> as the file names it
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (q.next()) tableNames.insert(q.value(0).toString().toLower(), q.value(0).toString());
  }
  const bool sequences = tableNames.contains(QStringLiteral("sqlite_sequence"));
  for (const TableDef& t : schemaTables()) {
    for (const ColumnDef& col : t.columns) {
      if (col.type != ColType::AutoNumber) continue;
      KeyCounter c;
      c.table = t.name.toLower();
      c.column = col.name.toLower();
      if (!have.contains(c.table + QLatin1Char('.') + c.column)) continue;
      c.sequence = tableNames.value(c.table);
      c.qualifiedTable = quotedName(c.sequence);
      c.quotedColumn = quotedName(c.column);
      c.maxValue = kLargestKey;
      c.highestKeySql =
          highestKeySql(programAutoNumbers().value(c.table + QLatin1Char('.') + c.column), have, scope);
      // SQLite finds the table's row by its name as the file has it.
      const QString last = sequences ? QStringLiteral("(SELECT max(seq) FROM sqlite_sequence WHERE name = ?)")
                                     : QStringLiteral("NULL");
      QSqlQuery q = db.query(QStringLiteral("SELECT %1, (SELECT CAST(max(%2) AS bigint) FROM %3), %4")
                                 .arg(last, c.quotedColumn, c.qualifiedTable, c.highestKeySql),
                             sequences ? QVariantList{c.sequence} : QVariantList{});
      if (!q.next()) continue;
      c.nextKey = std::max(q.value(0).toLongLong(), q.value(1).toLongLong()) + 1;
      c.highestKey = optionalKey(q.value(2));
      counters << c;
    }
  }
  return counters;
}

// The stored word of the invoices each number counter numbers.
QString invoiceKindOf(InvoiceCounter counter) {
  switch (counter) {
    case InvoiceCounter::Kharid:
      return words::invoicePurchase();
    case InvoiceCounter::Foorosh:
      return words::invoiceSale();
    case InvoiceCounter::Marjooeas:
      return words::invoiceSalesReturn();
    case InvoiceCounter::Marjooebe:
      return words::invoicePurchaseReturn();
  }
  return words::invoiceSale();
}

std::optional<qint64> optionalNumber(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return std::nullopt;
  return static_cast<qint64>(std::llround(v.toDouble()));
}

// The invoice tables the database has.
QStringList invoiceTables(const QSet<QString>& have) {
  QStringList out;
  for (const char* t : {"faktor01", "bfaktor01"})
    if (have.contains(QLatin1String(t) + QLatin1String(".faknum")) && have.contains(QLatin1String(t) + QLatin1String(".kind")))
      out << QLatin1String(t);
  return out;
}

// The select of the highest number of the invoices of one kind (bound once
// for each table).
QString highestNumberSql(const QStringList& tables) {
  QStringList parts;
  for (const QString& t : tables) parts << QStringLiteral("SELECT max(faknum) AS v FROM %1 WHERE kind = ?").arg(t);
  return QStringLiteral("(SELECT max(v) FROM (%1) f)").arg(parts.join(QStringLiteral(" UNION ALL ")));
}

}  // namespace

QList<KeyCounter> readKeyCounters(Database& db, KeyCounterScope scope) {
  const QSet<QString> have = databaseColumns(db);
  return db.isPostgres() ? readServerCounters(db, have, scope) : readFileCounters(db, have, scope);
}

void moveKeyCounterForward(Database& db, const KeyCounter& counter, qint64 next, bool lockTable) {
  const QString highest = counter.highestKeySql.isEmpty() ? QStringLiteral("NULL") : counter.highestKeySql;
  if (db.isPostgres()) {
    // No insert of another session can take a key between the reading of the
    // highest key and the move, and none can have taken one past it unseen.
    if (lockTable)
      db.execRaw(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(counter.qualifiedTable));
    db.scalar(QStringLiteral("SELECT pg_catalog.setval(CAST(? AS regclass), w.next - 1, true) "
                             "FROM (SELECT GREATEST(CAST(? AS bigint), COALESCE(%1, 0) + 1) AS next) w, %2 s "
                             "WHERE w.next > %3")
                  .arg(highest, counter.qualified, QLatin1String(kNextKeyOfSequence)),
              {counter.qualified, next});
    return;
  }
  // SQLite: the caller's write transaction holds the file, so the highest
  // key stays as read until it ends.
  const qint64 target =
      std::max(next, db.scalar(QStringLiteral("SELECT COALESCE(%1, 0) + 1").arg(highest)).toLongLong());
  const qint64 last = target - 1;
  if (db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
              {last, counter.sequence, last}) > 0)
    return;
  if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE name = ?"), {counter.sequence}).toInt() == 0)
    db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {counter.sequence, last});
}

QList<NumberCounter> readNumberCounters(Database& db) {
  QList<NumberCounter> counters;
  const QSet<QString> have = databaseColumns(db);
  const QStringList tables = invoiceTables(have);
  if (tables.isEmpty()) return counters;
  QVariantList kinds;
  for (const InvoiceCounter which :
       {InvoiceCounter::Kharid, InvoiceCounter::Foorosh, InvoiceCounter::Marjooeas, InvoiceCounter::Marjooebe}) {
    NumberCounter n;
    n.column = invoiceCounterColumn(which);
    n.kind = invoiceKindOf(which);
    if (!have.contains(QStringLiteral("wfaknums.") + n.column)) continue;
    counters << n;
    kinds << n.kind;
  }
  if (counters.isEmpty()) return counters;
  // The highest number of each kind, in one pass over each table.
  QStringList parts;
  QVariantList values;
  QStringList marks(kinds.size(), QStringLiteral("?"));
  for (const QString& t : tables) {
    parts << QStringLiteral("SELECT kind, faknum FROM %1 WHERE kind IN (%2)").arg(t, marks.join(QLatin1Char(',')));
    values << kinds;
  }
  QHash<QString, std::optional<qint64>> highest;
  QSqlQuery q = db.query(QStringLiteral("SELECT kind, max(faknum) FROM (%1) f GROUP BY kind")
                             .arg(parts.join(QStringLiteral(" UNION ALL "))),
                         values);
  while (q.next()) highest.insert(q.value(0).toString(), optionalNumber(q.value(1)));
  QStringList columns;
  for (const NumberCounter& n : counters) columns << n.column;
  QSqlQuery stored =
      db.query(QStringLiteral("SELECT %1 FROM WFakNums WHERE akey = 1").arg(columns.join(QStringLiteral(", "))));
  const bool hasRow = stored.next();
  for (int i = 0; i < counters.size(); ++i) {
    NumberCounter& n = counters[i];
    n.highest = highest.value(n.kind);
    if (hasRow) n.stored = optionalNumber(stored.value(i));
  }
  return counters;
}

bool makeNumberCounterRow(Database& db) {
  const QSet<QString> have = databaseColumns(db);
  if (!have.contains(QStringLiteral("wfaknums.akey"))) return false;
  if (db.scalar(QStringLiteral("SELECT count(*) FROM WFakNums WHERE akey = 1")).toLongLong() > 0) return false;
  QHash<QString, qint64> highest;
  for (const NumberCounter& n : readNumberCounters(db)) highest.insert(n.column, n.highest.value_or(0));
  QStringList columns{QStringLiteral("akey")};
  QVariantList values{1};
  for (const InvoiceCounter which :
       {InvoiceCounter::Kharid, InvoiceCounter::Foorosh, InvoiceCounter::Marjooeas, InvoiceCounter::Marjooebe}) {
    const QString column = invoiceCounterColumn(which);
    if (!have.contains(QStringLiteral("wfaknums.") + column)) continue;
    columns << column;
    values << static_cast<double>(highest.value(column, 0));
  }
  const bool made = TableWriter::of(db).tryInsert(QStringLiteral("WFakNums"), columns.join(QLatin1Char(',')), values);
  // The row's own key was given here: its counter moves past it.
  const QString after = db.dialect().afterExplicitKey(QStringLiteral("WFakNums"), QStringLiteral("akey"));
  if (!after.isEmpty()) db.execRaw(after);
  return made;
}

bool keyCountersLag(Database& db, KeyCounterScope scope) {
  for (const KeyCounter& c : readKeyCounters(db, scope))
    if (c.lags()) return true;
  if (scope == KeyCounterScope::Restore)
    for (const NumberCounter& n : readNumberCounters(db))
      if (n.lags()) return true;
  return false;
}

KeyCounterFull::KeyCounterFull(const KeyCounter& counter, qint64 next)
    : AppError(keytext::counterPastColumn(ltrIsolate(counter.table), ltrIsolate(counter.column),
                                          formatAmount(static_cast<double>(next)),
                                          formatAmount(static_cast<double>(counter.maxValue)))) {}

SettledKeyCounters settleKeyCounters(Database& db, const KeyCounterSettling& how) {
  SettledKeyCounters settled;
  const QList<KeyCounter> counters = readKeyCounters(db, how.scope);
  QList<std::optional<qint64>> wanted;
  for (const KeyCounter& c : counters) {
    qint64 next = std::max(c.nextKey, how.atLeast.value(c.sequence, 0));
    if (c.highestKey) next = std::max(next, *c.highestKey + 1);
    if (next > c.maxValue) {
      if (how.refuseFull) throw KeyCounterFull(c, next);
      settled.full << c.table + QLatin1Char('.') + c.column;
      wanted << std::nullopt;
      continue;
    }
    wanted << (next > c.nextKey ? std::optional<qint64>(next) : std::nullopt);
  }
  for (qsizetype i = 0; i < counters.size(); ++i) {
    if (!wanted.at(i)) continue;
    moveKeyCounterForward(db, counters.at(i), *wanted.at(i), how.lockTables);
    settled.moved << counters.at(i).table + QLatin1Char('.') + counters.at(i).column;
  }
  // The number counters, each to the highest number of its kind as it stands
  // inside the transaction (whose update holds the counters' row).
  if (how.scope != KeyCounterScope::Restore) return settled;
  const QStringList tables = invoiceTables(databaseColumns(db));
  for (const NumberCounter& n : readNumberCounters(db)) {
    if (!n.lags()) continue;
    const QString highest = highestNumberSql(tables);
    QVariantList kinds;
    for (qsizetype i = 0; i < tables.size(); ++i) kinds << n.kind;
    if (TableWriter::of(db).updateComputed(
            QStringLiteral("WFakNums"), {{n.column, highest, kinds}},
            RowFilter{QStringLiteral("akey = 1 AND (%1 IS NULL OR %1 < %2)").arg(n.column, highest), kinds}) > 0)
      settled.moved << QStringLiteral("wfaknums.") + n.column;
  }
  return settled;
}
