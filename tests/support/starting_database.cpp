#include "support/starting_database.h"

#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

#include "books/main_database.h"
#include "books/schema/schema.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QStringList& coreTableNames() {
  static const QStringList names = {
      "anbar",    "faktor01", "bfaktor01", "faktorl",        "bfaktorl",       "mashkhas",     "mashkhas2",
      "ashkhas",  "ashkhas2", "bashkhas",  "bashkhas2",      "sandoogh",       "bsandoogh",    "checkk",
      "bcheckk",  "bank",     "obank",     "BankBalanceChg", "asandooghs",     "hazineh",      "bhazineh",
      "gooroh",   "bon",      "tghest",    "mes",            "WAshkhasKeys",   "WNextFakID",   "WNextHazinehID",
      "WSHNames", "WFakNums", "WDeletedRecords", "unos",     "anums"};
  return names;
}

// Columns later versions added, by table.
QStringList addedLater(const QString& table) {
  // The table list mixes cases, as in BankBalanceChg, so names are compared in lower case here and
  // in oldWidth.
  const QString t = table.toLower();
  if (t == "faktorl" || t == "bfaktorl")
    return {"rowDiscount", "rowDesc", "rowWage", "rowWagePercent", "VATPercentL", "VATIncludedL", "VATVal"};
  if (t == "faktor01" || t == "bfaktor01") return {"invIden", "taxStatus", "billType"};
  if (t == "anbar") return {"userCode", "VATType", "VATPercent", "VATIncluded", "sstid"};
  if (t == "bank" || t == "asandooghs") return {"initBalance"};
  return {};
}

// Widths later versions widened: (table, column) -> old width. The due date
// of installments still has its two-digit year.
int oldWidth(const QString& table, const QString& column) {
  const QString t = table.toLower(), c = column.toLower();
  if ((t == "mashkhas" || t == "mashkhas2") && c == "address") return 100;
  if ((t == "hazineh" || t == "bhazineh") && c == "sharh") return 100;
  if (t == "bankbalancechg" && c == "docnum") return 30;
  // Eight characters hold a date such as 99/12/29; a four-digit year needs ten.
  if (t == "tghest" && c == "tarikh") return 8;
  // Zero stands for no change: the caller then keeps the current width.
  return 0;
}

}  // namespace

void createStartingLayout(Database& db) {
  TestTransaction tx(db);
  for (const QString& name : coreTableNames()) {
    const TableDef* full = findTable(name);
    if (!full) throw std::runtime_error("unknown core table");
    // A copy is changed, since findTable points at a definition that is not this function's to
    // alter.
    TableDef t = *full;
    const QStringList later = addedLater(name);
    QList<ColumnDef> cols;
    for (ColumnDef c : t.columns) {
      if (later.contains(c.name, Qt::CaseInsensitive)) continue;
      if (const int w = oldWidth(name, c.name)) c.size = w;
      cols << c;
    }
    t.columns = cols;
    // The row key of invoice rows did not yet hold the row number.
    if (!t.primaryKeyName.isEmpty()) t.primaryKey.removeAll(QStringLiteral("mrowid"));
    for (const QString& sql : createTableSql(t, db.dialect())) db.execRaw(sql);
  }
  tx.commit();
  db.clearStatementCache();
}

ScratchDatabase::ScratchDatabase(Engine engine, bool startingLayout) {
  if (engine == Engine::SQLite) {
    info_ = ConnectionInfo::sqliteFile(tmp_.filePath(QStringLiteral("main.db")));
  } else {
    auto info = ConnectionInfo::parse(testPostgresUrl());
    if (!info) throw std::runtime_error("DAFTAR_TEST_PG is not a server address");
    // The name is "s_" and 20 random hexadecimal digits: 22 characters, well within PostgreSQL's
    // limit of 63 bytes, and unlikely to meet that of another test running at the same time.
    info->database = QStringLiteral("s_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    info_ = *info;
  }
  // The database must exist before it can be opened, and the layout needs the open connection.
  createDatabaseIfMissing(info_);
  db_ = Database::open(info_);
  if (startingLayout) createStartingLayout(*db_);
}

ScratchDatabase::~ScratchDatabase() {
  // The connection closes first, because a plain DROP DATABASE is refused while a session is on
  // it. For SQLite the file is closed before the temporary folder, a member destroyed after this
  // body, is removed.
  db_.reset();
  if (info_.engine == Engine::PostgreSQL) {
    // An exception leaving a destructor would end the whole test program, so a failed drop is
    // passed over and the database stays on the server.
    try {
      dropPostgresDatabase(info_);
    } catch (...) {
    }
  }
}

QMap<QString, QString> columnTypes(Database& db) {
  QMap<QString, QString> out;
  if (db.isSQLite()) {
    for (const QString& t : db.tables()) {
      // Each value is type, not-null flag and default, so a nullable VARCHAR(100) without a
      // default reads "VARCHAR(100)|0|". The flag's column is quoted because NOTNULL is an SQL
      // keyword.
      QSqlQuery q = db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)"), {t});
      while (q.next())
        out.insert(t.toLower() + "." + q.value(0).toString().toLower(),
                   QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join('|'));
    }
  } else {
    // The join with the tables view keeps base tables only; information_schema.columns lists the
    // columns of views as well.
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT c.table_name, c.column_name, c.data_type, c.character_maximum_length, c.numeric_precision, "
        "c.numeric_scale, c.is_nullable, c.column_default FROM information_schema.columns c "
        "JOIN information_schema.tables t ON t.table_name = c.table_name AND t.table_schema = c.table_schema "
        "WHERE c.table_schema = current_schema() AND t.table_type = 'BASE TABLE'"));
    while (q.next()) {
      QStringList parts;
      // A null becomes an empty part but keeps its place: a nullable varchar(100) without a
      // default reads "character varying|100|||YES|".
      for (int i = 2; i < 8; ++i) parts << q.value(i).toString();
      out.insert(q.value(0).toString() + "." + q.value(1).toString(), parts.join('|'));
    }
  }
  return out;
}

QMap<QString, QString> indexColumns(Database& db) {
  QMap<QString, QString> out;
  for (const QString& name : readCatalogue(db).indexes) {
    QStringList cols;
    if (db.isSQLite()) {
      // The order counts: an index on a,b serves other queries than one on b,a, so the two must
      // not compare equal.
      QSqlQuery q = db.query(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {name});
      while (q.next()) cols << q.value(0).toString().toLower();
    } else {
      // indkey holds the column numbers in index order, and the ordinality carries that order
      // through the join. An expression has number 0 and matches no attribute, so it is left out.
      QSqlQuery q = db.query(QStringLiteral(
          "SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
          "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, ord) "
          "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
          "WHERE c.relname = ? ORDER BY k.ord"),
                             {name});
      while (q.next()) cols << q.value(0).toString();
    }
    out.insert(name, cols.join(','));
  }
  return out;
}

QMap<QString, QString> foreignKeys(Database& db) {
  QMap<QString, QStringList> found;
  const Catalogue catalogue = readCatalogue(db);
  for (const QString& table : catalogue.columns.keys()) {
    if (db.isSQLite()) {
      QSqlQuery q = db.query(QStringLiteral("SELECT id, \"table\", \"from\", \"to\", on_delete FROM "
                                            "pragma_foreign_key_list(?) ORDER BY id, seq"),
                             {table});
      // Rows with one id are the columns of one reference. A key of two columns becomes "a->t.x
      // cascade+b->t.y cascade", which differs from two separate references joined by ";".
      QMap<int, QStringList> byId;
      while (q.next())
        byId[q.value(0).toInt()] << QStringLiteral("%1->%2.%3 %4")
                                        .arg(q.value(2).toString().toLower(), q.value(1).toString().toLower(),
                                             q.value(3).toString().toLower(), q.value(4).toString().toLower());
      for (const QStringList& parts : byId) found[table] << parts.join(QLatin1Char('+'));
    } else {
      // Unnesting both arrays together pairs each referencing column with the one it names. The
      // action is spelled out in the words the SQLite branch gives after lower-casing.
      QSqlQuery q = db.query(QStringLiteral(
          "SELECT c.conname, a.attname, f.relname, fa.attname, CASE c.confdeltype WHEN 'c' THEN 'cascade' "
          "ELSE 'no action' END FROM pg_constraint c "
          "JOIN pg_class r ON r.oid = c.conrelid "
          "JOIN pg_namespace n ON n.oid = r.relnamespace AND n.nspname = current_schema() "
          "JOIN pg_class f ON f.oid = c.confrelid "
          "CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(attnum, fattnum, ord) "
          "JOIN pg_attribute a ON a.attrelid = r.oid AND a.attnum = k.attnum "
          "JOIN pg_attribute fa ON fa.attrelid = f.oid AND fa.attnum = k.fattnum "
          "WHERE r.relname = ? AND c.contype = 'f' ORDER BY c.conname, k.ord"),
                             {table});
      // The constraint's name only groups its columns and does not enter the text, so the same
      // reference under another name compares equal.
      QMap<QString, QStringList> byName;
      while (q.next())
        byName[q.value(0).toString()] << QStringLiteral("%1->%2.%3 %4")
                                             .arg(q.value(1).toString().toLower(), q.value(2).toString().toLower(),
                                                  q.value(3).toString().toLower(), q.value(4).toString());
      for (const QStringList& parts : byName) found[table] << parts.join(QLatin1Char('+'));
    }
  }
  QMap<QString, QString> out;
  for (auto it = found.begin(); it != found.end(); ++it) {
    // Ids and constraint names may order the same references differently, so they are sorted by
    // their text before joining.
    it.value().sort();
    out.insert(it.key(), it.value().join(QLatin1Char(';')));
  }
  return out;
}
