#include "books/key_counters.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

#include "books/books_writer.h"
#include "books/document_numbers.h"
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

// Where the documents a counter numbers keep their numbers: a column of a
// table (and of its archive twin, where the database has one), of the rows
// whose `whenColumn` holds `when` (every row without one).
struct NumberSource {
  QString table;
  QString column;
  QString whenColumn;
  QString when;
};

struct CounterDef {
  QString column;
  QList<NumberSource> sources;
};

// A counter row: its table, its key (1 in the row), and its counters.
struct CounterRowDef {
  QString table;
  QString key;
  bool text = false;
  QList<CounterDef> counters;
};

const QList<CounterRowDef>& counterRowDefs() {
  static const QList<CounterRowDef> defs = [] {
    CounterRowDef invoices{QStringLiteral("WFakNums"), QStringLiteral("akey"), false, {}};
    for (const InvoiceCounter which :
         {InvoiceCounter::Kharid, InvoiceCounter::Foorosh, InvoiceCounter::Marjooeas, InvoiceCounter::Marjooebe})
      invoices.counters << CounterDef{invoiceCounterColumn(which),
                                      {{QStringLiteral("faktor01"), QStringLiteral("faknum"), QStringLiteral("kind"),
                                        invoiceKindOf(which)}}};
    const auto receipts = [](const QString& family) {
      return QList<NumberSource>{{QStringLiteral("AFish"), QStringLiteral("FNum"), QStringLiteral("perother"), family}};
    };
    const CounterRowDef photo{QStringLiteral("anums"),
                              QStringLiteral("akey"),
                              true,
                              {{QStringLiteral("ghabznum"), receipts(words::receiptPersonnel())},
                               {QStringLiteral("faknums"), receipts(words::receiptGeneral())}}};
    const auto deals = [](const char* table, const char* column) {
      return QList<NumberSource>{{QLatin1String(table), QLatin1String(column), QString(), QString()}};
    };
    const CounterRowDef construction{QStringLiteral("unos"),
                                     QStringLiteral("kno"),
                                     false,
                                     {{QStringLiteral("czamin"), deals("uzamin", "faknum")},
                                      {QStringLiteral("chazineh"), deals("uhazineh", "num")},
                                      {QStringLiteral("cmasaleh"), deals("umasaleh", "faknum")},
                                      {QStringLiteral("cvahed"), deals("uvhfak", "fnum")}}};
    return QList<CounterRowDef>{invoices, photo, construction};
  }();
  return defs;
}

QString lowerName(const QString& table, const QString& column) {
  return table.toLower() + QLatin1Char('.') + column.toLower();
}

// The tables of `source` the database has with its columns: the table and
// its archive twin.
QStringList sourceTables(const NumberSource& source, const QSet<QString>& have) {
  QStringList out;
  for (const QString& t : {source.table, QLatin1Char('b') + source.table}) {
    if (!have.contains(lowerName(t, source.column))) continue;
    if (!source.whenColumn.isEmpty() && !have.contains(lowerName(t, source.whenColumn))) continue;
    out << t;
  }
  return out;
}

// The digits of a receipt number as the receipt counters count on from it
// (every digit in order, whatever letters lie between), without leading
// zeros.
QString numberDigits(const QString& number) {
  QString digits;
  for (const QChar c : number)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
  while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
  return digits;
}

// The highest number of the documents of `def` into `counter`.
void readHighest(Database& db, const QSet<QString>& have, const CounterDef& def, RowCounter& counter) {
  for (const NumberSource& source : def.sources) {
    for (const QString& t : sourceTables(source, have)) {
      const QString where = source.whenColumn.isEmpty() ? QString() : QStringLiteral(" WHERE %1 = ?").arg(source.whenColumn);
      const QVariantList values = source.whenColumn.isEmpty() ? QVariantList{} : QVariantList{source.when};
      if (counter.text) {
        // A receipt's number is a text: the one with the most in its digits.
        QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2%3").arg(source.column, t, where), values);
        while (q.next()) {
          const QString number = q.value(0).toString();
          if (!counter.highestText || receiptNumberAbove(number, *counter.highestText)) counter.highestText = number;
        }
        continue;
      }
      const QVariant v = db.scalar(QStringLiteral("SELECT max(%1) FROM %2%3").arg(source.column, t, where), values);
      if (v.isNull() || !v.isValid()) continue;
      const double number = v.toDouble();
      if (!counter.highest || number > *counter.highest) counter.highest = number;
    }
  }
}

// Whether a counter needs its row made, its value filled or moved, as
// `scope` asks. An uncountable counter already at what it would be set to
// (a 0 above documents numbered 0 alone) stays.
bool needsSettling(const RowCounter& c, KeyCounterScope scope) {
  return c.missing() || (!c.countable() && c.settledValue().toString() != c.stored.toString()) ||
         (scope == KeyCounterScope::Restore && c.behind() && !c.pastColumn());
}

// Makes the missing rows of `counters` and fills or moves the counters of
// the rows there as `scope` asks, inside the caller's transaction; gives
// "table.column" of each counter written.
QStringList writeRowCounters(Database& db, const QList<RowCounter>& counters, KeyCounterScope scope) {
  QStringList written;
  TableWriter& w = TableWriter::of(db);
  for (qsizetype i = 0; i < counters.size();) {
    // The counters of one row come together.
    qsizetype end = i;
    while (end < counters.size() && counters.at(end).table == counters.at(i).table) ++end;
    const RowCounter& first = counters.at(i);
    if (!first.rowThere) {
      QStringList columns{first.keyColumn};
      QVariantList values{1};
      QStringList names;
      for (qsizetype k = i; k < end; ++k) {
        columns << counters.at(k).column;
        values << counters.at(k).settledValue();
        names << lowerName(counters.at(k).table, counters.at(k).column);
      }
      if (w.tryInsert(first.table, columns.join(QLatin1Char(',')), values)) written << names;
      // The row's own key was given here: its counter moves past it.
      const QString after = db.dialect().afterExplicitKey(first.table, first.keyColumn);
      if (!after.isEmpty()) db.execRaw(after);
    } else {
      for (qsizetype k = i; k < end; ++k) {
        const RowCounter& c = counters.at(k);
        if (!needsSettling(c, scope)) continue;
        const QVariant value = c.settledValue();
        // Written only over the value read, so that a counter another
        // computer moved meanwhile (at the start) stays.
        RowFilter filter{QStringLiteral("%1 = 1 AND %2 IS NULL").arg(c.keyColumn, c.column)};
        if (c.text && !c.missing()) {
          // A receipt's counter as it is stored, byte for byte.
          filter.sql = QStringLiteral("%1 = 1 AND %2 = ?").arg(c.keyColumn, db.dialect().textBytes(c.column));
          filter.values = {storedBytes(c.stored.toString())};
        } else if (!c.missing()) {
          const bool same = !c.countable();
          filter.sql = QStringLiteral("%1 = 1 AND %2 %3 ?").arg(c.keyColumn, c.column,
                                                                 same ? QStringLiteral("=") : QStringLiteral("<"));
          filter.values = {same ? c.stored : value};
        }
        if (w.update(c.table, {setTo(c.column, value)}, filter) > 0) written << lowerName(c.table, c.column);
      }
    }
    i = end;
  }
  return written;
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

bool RowCounter::behind() const {
  if (missing()) return false;
  if (text) return highestText && receiptNumberAbove(*highestText, stored.toString());
  return highest && stored.toDouble() < std::floor(*highest);
}

bool RowCounter::pastColumn() const { return !text && highest && std::floor(*highest) > static_cast<double>(largest); }

bool RowCounter::countableAlone() const {
  if (missing()) return true;
  if (!counterCountable(documentCounter(table, column), stored)) return false;
  // A receipt's counter counts on from its digits: none, or zeros alone, are
  // a 0.
  return text ? !numberDigits(stored.toString()).isEmpty() : stored.toDouble() >= 1;
}

bool RowCounter::countable() const {
  if (countableAlone()) return true;
  if (!counterCountable(documentCounter(table, column), stored)) return false;
  // A 0: the default row's while its documents are numbered 0 at most.
  if (text) return !highestText || numberDigits(*highestText).isEmpty();
  return !highest || std::floor(*highest) < 1;
}

QVariant RowCounter::settledValue() const {
  if (text) {
    // The blanks a receipt of an earlier version may hold would stand in
    // front of every number after it.
    QString number = highestText.value_or(QString());
    number.removeIf(breaksReceiptNumber);
    return numberDigits(number).isEmpty() ? QStringLiteral("0") : number;
  }
  if (!highest || pastColumn() || *highest < 1) return qint64(0);
  return static_cast<qint64>(std::floor(*highest));
}

QList<RowCounter> readRowCounters(Database& db, KeyCounterScope scope) {
  const QSet<QString> have = databaseColumns(db);
  QList<RowCounter> out;
  for (const CounterRowDef& def : counterRowDefs()) {
    if (!have.contains(lowerName(def.table, def.key))) continue;
    QStringList columns;
    QList<const CounterDef*> defs;
    for (const CounterDef& c : def.counters)
      if (have.contains(lowerName(def.table, c.column))) {
        // A receipt's counter as it is stored, a mark in front of it too.
        columns << (def.text ? db.dialect().storedText(c.column) : c.column);
        defs << &c;
      }
    if (columns.isEmpty()) continue;
    const QVariantList row = db.firstRow(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1").arg(columns.join(QStringLiteral(", ")), def.table, def.key));
    for (qsizetype i = 0; i < defs.size(); ++i) {
      RowCounter c;
      c.table = def.table;
      c.keyColumn = def.key;
      c.column = defs.at(i)->column;
      const NumberSource& source = defs.at(i)->sources.first();
      c.numbers = source.table + QLatin1Char('.') + source.column;
      c.text = def.text;
      c.largest = def.text ? 0 : largestWholeNumber(def.table, c.column);
      c.rowThere = !row.isEmpty();
      if (c.rowThere) c.stored = def.text ? db.dialect().textAsStored(row.at(i)) : row.at(i);
      if (scope == KeyCounterScope::Restore || c.missing() || !c.countableAlone())
        readHighest(db, have, *defs.at(i), c);
      out << c;
    }
  }
  return out;
}

QStringList makeCounterRows(Database& db) {
  QStringList made;
  const QList<RowCounter> counters = readRowCounters(db, KeyCounterScope::Start);
  for (const QString& column : writeRowCounters(db, counters, KeyCounterScope::Start)) {
    const QString table = column.section(QLatin1Char('.'), 0, 0);
    if (!made.contains(table)) made << table;
  }
  return made;
}

bool keyCountersLag(Database& db, KeyCounterScope scope) {
  for (const KeyCounter& c : readKeyCounters(db, scope))
    if (c.lags()) return true;
  for (const RowCounter& c : readRowCounters(db, scope))
    if (needsSettling(c, scope)) return true;
  return false;
}

KeyCounterFull::KeyCounterFull(const KeyCounter& counter, qint64 next)
    : AppError(keytext::counterPastColumn(ltrIsolate(counter.table), ltrIsolate(counter.column),
                                          formatAmount(static_cast<double>(next)),
                                          formatAmount(static_cast<double>(counter.maxValue)))) {}

KeyCounterFull::KeyCounterFull(const RowCounter& counter)
    : AppError(keytext::counterRowPastColumn(ltrIsolate(counter.table), ltrIsolate(counter.keyColumn),
                                             ltrIsolate(counter.column), ltrIsolate(counter.numbers),
                                             formatAmount(counter.highest.value_or(0)),
                                             formatAmount(static_cast<double>(counter.largest)))) {}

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
  // The counter rows: a row missing, or a counter empty, is made at the
  // highest number of its documents, which its column must hold; for a
  // restore each counter moves forward to that number where it can (one the
  // books held already behind a number past its column, the program's own
  // books may hold: a changed document's number is not counted).
  const QList<RowCounter> rows = readRowCounters(db, how.scope);
  for (const RowCounter& c : rows) {
    if (!c.missing() || !c.pastColumn()) continue;
    if (how.refuseFull) throw KeyCounterFull(c);
    settled.full << lowerName(c.table, c.column);
  }
  for (qsizetype i = 0; i < counters.size(); ++i) {
    if (!wanted.at(i)) continue;
    moveKeyCounterForward(db, counters.at(i), *wanted.at(i), how.lockTables);
    settled.moved << counters.at(i).table + QLatin1Char('.') + counters.at(i).column;
  }
  settled.moved << writeRowCounters(db, rows, how.scope);
  return settled;
}

bool receiptNumberAbove(const QString& number, const QString& than) {
  const QString x = numberDigits(number), y = numberDigits(than);
  if (x.size() != y.size()) return x.size() > y.size();
  return x > y;
}

QString counterNumbersColumn(const QString& table, const QString& column) {
  for (const CounterRowDef& def : counterRowDefs()) {
    if (def.table.compare(table, Qt::CaseInsensitive) != 0) continue;
    for (const CounterDef& c : def.counters)
      if (c.column.compare(column, Qt::CaseInsensitive) == 0)
        return c.sources.first().table + QLatin1Char('.') + c.sources.first().column;
  }
  return QString();
}
