#include "books/schema/schema_upgrade.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <utility>

#include "books/schema/own_objects.h"
#include "books/schema/own_objects_texts.h"
#include "books/schema/schema.h"
#include "books/schema/schema_transaction.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/settings/settings_pref_mng.h"

// The key of this file's transactions (the upgrade of the layout; books/schema/schema_transaction.h):
// its definition is seen here alone.
class SchemaUpgradeKey {
 public:
  static SchemaKey make() { return SchemaKey(); }
};

// The upgrade's own door of the books' tables (Database refuses their writes
// from anywhere else): it turns the stored rows of an earlier layout into the
// program's, by statements over the values the books already hold.
class SchemaWrites {
 public:
  static const WriteDoorKey& key() {
    static const WriteDoorKey k;
    return k;
  }
};

// The upgrade's data scripts are compiled into the program.
static void initSchemaScripts() { Q_INIT_RESOURCE(schema_scripts); }

QString schemaVersionKey() { return QStringLiteral("SchemaVersion"); }

int recordedSchemaVersion(Database& db) {
  if (!db.tableExists(QStringLiteral("Pref_Mng"))) return 0;
  const QVariant v = db.scalar(QStringLiteral("SELECT aValue FROM Pref_Mng WHERE akey = ?"), {schemaVersionKey()});
  bool ok = false;
  const int n = v.toString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

void writeCompatibilityKeys(Database& db) {
  PrefMngStore prefs(db);
  prefs.writeInt(QStringLiteral("COMP_W2M"), 100);
  prefs.writeInt(QStringLiteral("COMP_M2W"), 201);
  prefs.writeInt(QStringLiteral("COMPMOADIAN"), 20003);
}

namespace {

// Objects of the user's own found in the upgrade's way: the transaction goes
// back and the user is told which.
struct UpgradeStoppedByOwnObjects {
  QList<OwnObject> objects;
};

// Runs a statement that changes a table's layout. SQLite checks every view,
// trigger and index of the file after it, and refuses the change for the
// first one it cannot read, naming it: one of the user's own is noted in
// `inTheWay` and dropped for the rest of this transaction (which then goes
// back), so that the next one is found too. Anything else stops the work.
void changeLayout(Database& db, const QString& sql, QList<OwnObject>& inTheWay) {
  for (;;) {
    try {
      db.execRaw(SchemaWrites::key(), sql);
      return;
    } catch (const DbError& e) {
      const std::optional<OwnObject> own = ownObjectNamedIn(db, e.text());
      if (!own || inTheWay.contains(*own)) throw;
      inTheWay.append(*own);
      dropOwnObjectForTrial(db, *own);
    }
  }
}

void addOwnObjectsOnce(QList<OwnObject>& list, const QList<OwnObject>& more) {
  for (const OwnObject& o : more)
    if (!list.contains(o)) list.append(o);
}

// Date columns whose values once had a two-digit year: a column found two
// characters narrower than this width gets the century in front of the values
// of that old length.
struct DateColumn {
  const char* table;
  const char* column;
  int width;
};
constexpr DateColumn kDateColumns[] = {
    {"NYFirstLogin", "loginDate", 19}, {"MAshkhas", "tarikh", 19},   {"MAshkhas2", "tarikh", 19},
    {"Sandoogh", "tarikh", 19},        {"bsandoogh", "tarikh", 19},  {"Ashkhas", "tarikh", 19},
    {"Ashkhas", "st", 10},             {"Ashkhas2", "tarikh", 19},   {"Ashkhas2", "st", 10},
    {"bashkhas", "tarikh", 19},        {"bashkhas", "st", 10},       {"bashkhas2", "tarikh", 19},
    {"bashkhas2", "st", 10},           {"bon", "tarikhvoorod", 19},  {"NYYearInfo", "startDate", 19},
    {"checkk", "tarikhvoorod", 19},    {"checkk", "tarikh", 10},     {"bcheckk", "tarikhvoorod", 19},
    {"bcheckk", "tarikh", 10},         {"Hazineh", "tarikh", 19},    {"bhazineh", "tarikh", 19},
    {"Faktor01", "tarikh", 19},        {"bfaktor01", "tarikh", 19},  {"Faktorl", "tarikh", 19},
    {"bfaktorl", "tarikh", 19},        {"mes", "tarikh", 19},        {"TGhest", "tarikh", 10},
    {"RTrans", "tarikh", 10},          {"RZaye", "tarikh", 10},      {"AMasraf", "tarikh", 10},
    {"AFish", "tarikhv", 10},          {"AFish", "tarikht", 10},     {"AFish", "tanjam", 10},
    {"VATInfo", "vYear", 4},           {"PersonExtraInfo", "nationalCodeInDate", 19},
    {"SMembers", "birthdate", 10},     {"SMembers", "maryDate", 10}, {"UHazineh", "tarikh", 10},
    {"UHazineh", "tarikhv", 19},       {"UMasaleh", "tarikh", 10},   {"UMasaleh", "tarikhv", 19},
    {"UMsList", "tarikh", 10},         {"UMsList", "tarikhv", 19},   {"UPrj", "tarikh", 10},
    {"UTrans", "tarikh", 10},          {"UTrans", "tarikhv", 19},    {"UVHFak", "tarikh", 10},
    {"UVHFak", "tarikhv", 19},         {"UZamin", "tarikh", 10},     {"UZamin", "tarikhv", 19},
};

bool isDateColumn(const QString& table, const QString& column, int width) {
  for (const DateColumn& d : kDateColumns)
    if (table.compare(QLatin1String(d.table), Qt::CaseInsensitive) == 0 &&
        column.compare(QLatin1String(d.column), Qt::CaseInsensitive) == 0 && d.width == width)
      return true;
  return false;
}

bool isTextType(ColType t) { return t == ColType::Text || t == ColType::FixedText; }
int schemaWidth(const ColumnDef& c) { return c.size > 0 ? c.size : 255; }

// Declared widths of the text columns of one table: lower-case name -> width
// (0 where the type has none).
QHash<QString, int> textWidths(Database& db, const QString& table) {
  QHash<QString, int> out;
  if (db.isSQLite()) {
    static const QRegularExpression re(QStringLiteral("\\((\\d+)\\)"));
    QSqlQuery q = db.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    while (q.next()) {
      const auto m = re.match(q.value(1).toString());
      out.insert(q.value(0).toString().toLower(), m.hasMatch() ? m.captured(1).toInt() : 0);
    }
  } else {
    QSqlQuery q = db.query(QStringLiteral("SELECT column_name, character_maximum_length FROM information_schema.columns "
                                          "WHERE table_schema = current_schema() AND table_name = lower(?)"),
                           {table});
    while (q.next()) out.insert(q.value(0).toString().toLower(), q.value(1).isNull() ? 0 : q.value(1).toInt());
  }
  return out;
}

// PostgreSQL: the columns of the table the schema keeps as floating-point
// numbers but an earlier layout stored as decimals of fixed places (lower-case
// names).
QStringList floatsStoredAsDecimals(Database& db, const TableDef& t) {
  QStringList out;
  if (!db.isPostgres()) return out;
  QSet<QString> numeric;
  QSqlQuery q = db.query(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                        "current_schema() AND table_name = lower(?) AND data_type = 'numeric'"),
                         {t.name});
  while (q.next()) numeric.insert(q.value(0).toString().toLower());
  for (const ColumnDef& c : t.columns)
    if (c.type == ColType::Float && numeric.contains(c.name.toLower())) out << c.name;
  return out;
}

// Columns of the named row key (or unique index standing for it), lower case
// in order; empty when there is none.
QStringList keyColumns(Database& db, const TableDef& t) {
  QStringList cols;
  if (db.isSQLite()) {
    QSqlQuery q = db.query(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {t.primaryKeyName});
    while (q.next()) cols << q.value(0).toString().toLower();
  } else {
    QSqlQuery q = db.query(QStringLiteral("SELECT a.attname FROM pg_constraint c "
                                          "JOIN pg_class r ON r.oid = c.conrelid "
                                          "JOIN pg_namespace n ON n.oid = r.relnamespace AND n.nspname = current_schema() "
                                          "CROSS JOIN LATERAL unnest(c.conkey) WITH ORDINALITY AS k(attnum, ord) "
                                          "JOIN pg_attribute a ON a.attrelid = r.oid AND a.attnum = k.attnum "
                                          "WHERE r.relname = lower(?) AND c.contype = 'p' ORDER BY k.ord"),
                           {t.name});
    while (q.next()) cols << q.value(0).toString().toLower();
  }
  return cols;
}

QString pgKeyConstraint(Database& db, const QString& table) {
  return db
      .scalar(QStringLiteral("SELECT c.conname FROM pg_constraint c JOIN pg_class r ON r.oid = c.conrelid "
                             "JOIN pg_namespace n ON n.oid = r.relnamespace AND n.nspname = current_schema() "
                             "WHERE r.relname = lower(?) AND c.contype = 'p'"),
              {table})
      .toString();
}

QStringList lower(const QStringList& in) {
  QStringList out;
  for (const QString& s : in) out << s.toLower();
  return out;
}

// Column DDL for ALTER TABLE ADD COLUMN.
QString addColumnSql(const TableDef& t, const ColumnDef& c, const Dialect& d) {
  QString type = d.columnType(c.type, c.size, c.precision, c.scale, false);
  QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(t.name, c.name, type);
  if (!c.defaultValue.isEmpty()) sql += QStringLiteral(" DEFAULT ") + c.defaultValue;
  if (c.notNull) {
    // A column added to a table with rows needs a value for them.
    if (c.defaultValue.isEmpty() && d.isSQLite()) sql += QStringLiteral(" DEFAULT 0");
    sql += QStringLiteral(" NOT NULL");
  }
  return sql;
}

// What the upgrade ends with once the layout is current, the same for an
// upgraded layout and a new one: the data put right, the default person's
// address, the compatibility keys, and the layout's version as the last
// statement. `current` names each step before it runs.
void finishCurrentLayout(Database& db, QString& current) {
  current = QStringLiteral("data");
  runScriptFile(db, QStringLiteral(":/schema/upgrade_data.sql"));
  // The default person's address says that unnamed invoices are booked on
  // it; an address the user wrote there stays.
  current = QStringLiteral("default person's address");
  db.exec(SchemaWrites::key(), QStringLiteral("UPDATE mashkhas SET address = ? WHERE esm = ? AND (address IS NULL OR address = '')"),
          {words::personDefaultAddress(), words::personDefault()});
  current = QStringLiteral("compatibility keys");
  writeCompatibilityKeys(db);
  current = QStringLiteral("version");
  PrefMngStore(db).writeInt(schemaVersionKey(), kSchemaVersion);
}

class Upgrader {
 public:
  Upgrader(Database& db, SchemaUpgradeResult& result) : db_(db), d_(db.dialect()), result_(result) {}

  void run() {
    // A trigger or rule of another's on a table of the books would run with
    // the upgrade's writes: nothing is done while one is there.
    const QList<OwnObject> running = ownObjectsRunByWrites(db_);
    if (!running.isEmpty()) throw UpgradeStoppedByOwnObjects{running};
    const Catalogue have = readCatalogue(db_);
    const bool tablesChange = tablesNeedWork(have);
    // PostgreSQL refuses to change a column that a view reads, so the views
    // step aside while tables change and come back from the code afterwards.
    if (tablesChange || viewsDiffer(have)) dropSchemaViews(have);
    createMissingTables(have);
    addMissingColumns(renameOldColumns(have) ? readCatalogue(db_) : have);
    widenTextColumns();
    floatColumnsAsFloats();
    dropUndeclaredForeignKeys();
    rebuildRowKeys();
    mergeRowsNewIndexesRefuse();
    renewMarketerPercentIndex();
    createMissingIndexes();
    createMissingViews();
    if (!inTheWay_.isEmpty()) throw UpgradeStoppedByOwnObjects{inTheWay_};
    finishCurrentLayout(db_, current_);
  }

 private:
  template <typename F>
  void step(const QString& name, F&& body) {
    current_ = name;
    body();
  }
  void exec(const QString& what, const QString& sql) {
    current_ = what;
    changeLayout(db_, sql, inTheWay_);
    result_.changes << what;
  }
  // PostgreSQL refuses to change or drop what objects of another's depend
  // on: those found stop the upgrade before the step.
  void refuseOwnDependents(const QList<OwnObject>& dependents) {
    addOwnObjectsOnce(inTheWay_, dependents);
    if (!inTheWay_.isEmpty()) throw UpgradeStoppedByOwnObjects{inTheWay_};
  }

 public:
  QString current_;
  const QList<OwnObject>& inTheWay() const { return inTheWay_; }

 private:
  bool tablesNeedWork(const Catalogue& have) {
    for (const TableDef& t : schemaTables()) {
      const auto it = have.columns.constFind(t.name.toLower());
      if (it == have.columns.constEnd()) return true;
      for (const ColumnDef& c : t.columns)
        if (!it->contains(c.name.toLower())) return true;
      if (db_.isPostgres()) {
        const QHash<QString, int> widths = textWidths(db_, t.name);
        for (const ColumnDef& c : t.columns)
          if (isTextType(c.type) && widths.value(c.name.toLower()) > 0 &&
              widths.value(c.name.toLower()) < schemaWidth(c))
            return true;
      }
      if (!t.primaryKeyName.isEmpty() && keyColumns(db_, t) != lower(t.primaryKey)) return true;
      if (!floatsStoredAsDecimals(db_, t).isEmpty()) return true;
    }
    return false;
  }

  // On SQLite the stored text of each view can be compared with the code's;
  // a view of an older program is renewed.
  bool viewsDiffer(const Catalogue& have) {
    if (!db_.isSQLite()) return false;
    for (const ViewDef& v : schemaViews()) {
      if (!have.views.contains(v.name.toLower())) continue;
      const QString stored =
          db_.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND lower(name) = lower(?)"),
                     {v.name})
              .toString();
      if (stored != createViewSql(v, d_)) return true;
    }
    return false;
  }

  void dropSchemaViews(const Catalogue& have) {
    const QList<ViewDef>& views = schemaViews();
    if (db_.isPostgres()) {
      QList<QPair<QString, QString>> dropped;
      for (const ViewDef& v : views)
        if (have.views.contains(v.name.toLower())) dropped.append({v.name, QString()});
      refuseOwnDependents(ownDependents(db_, dropped));
    }
    // Later views read earlier ones: drop from the end.
    for (auto it = views.crbegin(); it != views.crend(); ++it)
      if (have.views.contains(it->name.toLower()))
        exec(QStringLiteral("drop view ") + it->name, QStringLiteral("DROP VIEW ") + it->name);
  }

  void createMissingTables(const Catalogue& have) {
    for (const TableDef& t : schemaTables()) {
      if (have.columns.contains(t.name.toLower())) continue;
      current_ = QStringLiteral("create table ") + t.name;
      for (const QString& sql : createTableSql(t, d_)) db_.execRaw(SchemaWrites::key(), sql);
      result_.changes << current_;
    }
  }

  // The price list's purchase-side price was a column of no name of its own
  // in older programs; its values stay under the column's name.
  bool renameOldColumns(const Catalogue& have) {
    const auto it = have.columns.constFind(QStringLiteral("anovan"));
    if (it == have.columns.constEnd() || !it->contains(QStringLiteral("res1")) || it->contains(QStringLiteral("ghk")))
      return false;
    exec(QStringLiteral("rename column ANovAn.res1"), QStringLiteral("ALTER TABLE ANovAn RENAME COLUMN res1 TO ghk"));
    return true;
  }

  void addMissingColumns(const Catalogue& have) {
    for (const TableDef& t : schemaTables()) {
      const auto it = have.columns.constFind(t.name.toLower());
      if (it == have.columns.constEnd()) continue;  // created whole above
      for (const ColumnDef& c : t.columns) {
        if (it->contains(c.name.toLower())) continue;
        if (c.type == ColType::AutoNumber && d_.isSQLite())
          throw DbError(QStringLiteral("the autonumber column %1.%2 cannot be added").arg(t.name, c.name));
        exec(QStringLiteral("add column %1.%2").arg(t.name, c.name), addColumnSql(t, c, d_));
      }
    }
  }

  void widenTextColumns() {
    QHash<QString, QHash<QString, int>> widthsOf;
    for (const TableDef& t : schemaTables()) widthsOf.insert(t.name, textWidths(db_, t.name));
    if (db_.isPostgres()) {
      QList<QPair<QString, QString>> widened;
      for (const TableDef& t : schemaTables())
        for (const ColumnDef& c : t.columns) {
          const int now = widthsOf.value(t.name).value(c.name.toLower());
          if (isTextType(c.type) && now > 0 && now < schemaWidth(c)) widened.append({t.name, c.name});
        }
      refuseOwnDependents(ownDependents(db_, widened));
    }
    for (const TableDef& t : schemaTables()) {
      const QHash<QString, int>& widths = widthsOf[t.name];
      for (const ColumnDef& c : t.columns) {
        if (!isTextType(c.type)) continue;
        const int target = schemaWidth(c);
        const int now = widths.value(c.name.toLower());
        if (now <= 0 || now >= target) continue;
        const bool twoDigitYear = isDateColumn(t.name, c.name, target) && now == target - 2;
        if (db_.isPostgres()) {
          exec(QStringLiteral("widen %1.%2 to %3").arg(t.name, c.name).arg(target),
               QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                   .arg(t.name, c.name, d_.columnType(c.type, c.size)));
        }
        if (twoDigitYear) centuryInFront(t.name, c.name, target);
      }
    }
  }

  // A value the schema keeps in full (a price net of VAT) loses nothing to
  // the places of a decimal column of an earlier layout.
  void floatColumnsAsFloats() {
    QList<QPair<QString, QString>> changed;
    for (const TableDef& t : schemaTables())
      for (const QString& c : floatsStoredAsDecimals(db_, t)) changed.append({t.name, c});
    refuseOwnDependents(ownDependents(db_, changed));
    for (const auto& [table, column] : std::as_const(changed))
      exec(QStringLiteral("%1.%2 as a floating-point number").arg(table, column),
           QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, d_.columnType(ColType::Float)));
  }

  // A date of the old two-digit-year length gets "13" in front; an empty
  // mask that this turned into "13__/__/__" is the mask again.
  void centuryInFront(const QString& table, const QString& column, int width) {
    current_ = QStringLiteral("years of %1.%2").arg(table, column);
    const int n = db_.exec(SchemaWrites::key(), QStringLiteral("UPDATE %1 SET %2 = %3 WHERE length(%2) = ?")
                               .arg(table, column, d_.concat(QStringLiteral("'13'"), column)),
                           {width - 2});
    db_.exec(SchemaWrites::key(), QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column),
             {QStringLiteral("____/__/__"), QStringLiteral("13__/__/__")});
    if (n > 0) result_.changes << current_;
  }

  // A reference an earlier layout declared and this one does not (a year's
  // stock, cash and bank rows once went with the goods row, cash box or bank
  // they name) is taken away; the rows stay as they are. The server drops
  // the constraint; SQLite cannot, so the table is made again from the
  // schema with its rows and its key counter.
  void dropUndeclaredForeignKeys() {
    for (const TableDef& t : schemaTables()) {
      QSet<QString> declared;
      for (const ForeignKeyDef& fk : t.foreignKeys) declared << foreignKeyId(lower(fk.columns), fk.refTable);
      const QList<LiveForeignKey> live = liveForeignKeys(t.name);
      bool rebuild = false;
      for (const LiveForeignKey& fk : live) {
        if (declared.contains(foreignKeyId(fk.columns, fk.refTable))) continue;
        const QString what = QStringLiteral("drop reference %1(%2) to %3")
                                 .arg(t.name, fk.columns.join(QLatin1Char(',')), fk.refTable);
        if (db_.isPostgres()) exec(what, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(t.name, fk.name));
        else {
          current_ = what;
          result_.changes << what;
          rebuild = true;
        }
      }
      if (rebuild) rebuildSqliteTable(t);
    }
  }

  struct LiveForeignKey {
    QString name;  // the server's constraint name; empty on SQLite
    QStringList columns;  // lower case, in order
    QString refTable;  // lower case
  };

  static QString foreignKeyId(const QStringList& columns, const QString& refTable) {
    return columns.join(QLatin1Char(',')) + QStringLiteral("->") + refTable.toLower();
  }

  QList<LiveForeignKey> liveForeignKeys(const QString& table) {
    QList<LiveForeignKey> out;
    if (db_.isSQLite()) {
      QSqlQuery q = db_.query(QStringLiteral("SELECT id, \"table\", \"from\" FROM pragma_foreign_key_list(?) "
                                             "ORDER BY id, seq"),
                              {table});
      int id = -1;
      while (q.next()) {
        if (q.value(0).toInt() != id) {
          id = q.value(0).toInt();
          out.append({QString(), {}, q.value(1).toString().toLower()});
        }
        out.last().columns << q.value(2).toString().toLower();
      }
    } else {
      QSqlQuery q = db_.query(QStringLiteral("SELECT c.conname, f.relname, a.attname FROM pg_constraint c "
                                             "JOIN pg_class r ON r.oid = c.conrelid "
                                             "JOIN pg_namespace n ON n.oid = r.relnamespace AND n.nspname = current_schema() "
                                             "JOIN pg_class f ON f.oid = c.confrelid "
                                             "CROSS JOIN LATERAL unnest(c.conkey) WITH ORDINALITY AS k(attnum, ord) "
                                             "JOIN pg_attribute a ON a.attrelid = r.oid AND a.attnum = k.attnum "
                                             "WHERE r.relname = lower(?) AND c.contype = 'f' ORDER BY c.conname, k.ord"),
                              {table});
      while (q.next()) {
        const QString name = q.value(0).toString();
        if (out.isEmpty() || out.last().name != name) out.append({name, {}, q.value(1).toString().toLower()});
        out.last().columns << q.value(2).toString().toLower();
      }
    }
    return out;
  }

  // SQLite: the table made again as the schema declares it, with its rows
  // and the counter of its autonumber (so no key is handed out twice). A
  // table others refer to would lose their rows with it: refused.
  void rebuildSqliteTable(const TableDef& t) {
    current_ = QStringLiteral("rebuild ") + t.name;
    for (const TableDef& other : schemaTables())
      for (const ForeignKeyDef& fk : other.foreignKeys)
        if (fk.refTable.compare(t.name, Qt::CaseInsensitive) == 0)
          throw DbError(QStringLiteral("%1 cannot be rebuilt: %2 refers to it").arg(t.name, other.name));
    const QStringList have = readCatalogue(db_).columns.value(t.name.toLower());
    QStringList columns;
    for (const ColumnDef& c : t.columns)
      if (have.contains(c.name.toLower())) columns << c.name;
    // What of another's hangs on the table would go with it (an index, a
    // trigger), lose its rows (a table that refers to it) or its values (a
    // column added to it): the table stays as it is, and the user is told.
    QList<OwnObject> own = sqliteObjectsOn(t);
    for (const QString& c : have)
      if (!columns.contains(c, Qt::CaseInsensitive)) own.append({OwnObject::Kind::Column, c, t.name});
    if (!own.isEmpty()) {
      addOwnObjectsOnce(inTheWay_, own);
      return;
    }
    const QVariant counter =
        db_.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE lower(name) = lower(?)"), {t.name});
    const QString list = columns.join(QLatin1Char(','));
    db_.execRaw(SchemaWrites::key(), QStringLiteral("CREATE TEMP TABLE upgrade_rows AS SELECT %1 FROM %2").arg(list, t.name));
    db_.execRaw(SchemaWrites::key(), QStringLiteral("DROP TABLE ") + t.name);
    for (const QString& sql : createTableSql(t, d_)) db_.execRaw(SchemaWrites::key(), sql);
    db_.execRaw(SchemaWrites::key(), QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM temp.upgrade_rows").arg(t.name, list));
    db_.execRaw(SchemaWrites::key(), QStringLiteral("DROP TABLE temp.upgrade_rows"));
    if (counter.isValid() && !counter.isNull()) {
      const qint64 kept = counter.toLongLong();
      if (db_.scalar(QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE name = ?"), {t.name}).toLongLong() == 0)
        db_.exec(SchemaWrites::key(), QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {t.name, kept});
      else
        db_.exec(SchemaWrites::key(), QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"), {kept, t.name, kept});
    }
  }

  // SQLite: the indexes and triggers not the program's on the table, and
  // the tables not the program's that refer to it.
  QList<OwnObject> sqliteObjectsOn(const TableDef& t) {
    QList<OwnObject> out;
    {
      QSqlQuery q = db_.query(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                             "AND lower(tbl_name) = lower(?) ORDER BY name"),
                              {t.name});
      while (q.next()) {
        const QString name = q.value(1).toString();
        if (q.value(0).toString() == QLatin1String("trigger")) {
          out.append({OwnObject::Kind::Trigger, name, t.name});
          continue;
        }
        if (name.startsWith(QLatin1String("sqlite_autoindex_"), Qt::CaseInsensitive) ||
            name.compare(primaryKeyIndexName(t), Qt::CaseInsensitive) == 0)
          continue;
        bool programs = false;
        for (const IndexDef& i : schemaIndexes())
          programs = programs || (i.name.compare(name, Qt::CaseInsensitive) == 0 &&
                                  i.table.compare(t.name, Qt::CaseInsensitive) == 0);
        if (!programs) out.append({OwnObject::Kind::Index, name, t.name});
      }
    }
    QSqlQuery q = db_.query(QStringLiteral("SELECT DISTINCT m.name FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                                           "WHERE m.type = 'table' AND lower(f.\"table\") = lower(?) ORDER BY m.name"),
                            {t.name});
    while (q.next())
      if (!findTable(q.value(0).toString())) out.append({OwnObject::Kind::Reference, q.value(0).toString(), t.name});
    return out;
  }

  void rebuildRowKeys() {
    // The tables whose row key is not the declared one, with the key's
    // columns as they are.
    QList<std::pair<const TableDef*, QStringList>> remake;
    for (const TableDef& t : schemaTables()) {
      if (t.primaryKeyName.isEmpty()) continue;
      QStringList have = keyColumns(db_, t);
      if (have != lower(t.primaryKey)) remake.append({&t, std::move(have)});
    }
    if (db_.isPostgres()) {
      // A reference of another's to a key the server must make again.
      QList<QPair<QString, QString>> remade;
      for (const auto& [t, have] : std::as_const(remake)) {
        const QString old = pgKeyConstraint(db_, t->name);
        if (!old.isEmpty()) remade.append({old, QString()});
      }
      refuseOwnDependents(ownDependents(db_, remade));
    }
    for (const auto& [table, have] : std::as_const(remake)) {
      const TableDef& t = *table;
      const QString what = QStringLiteral("row key of ") + t.name;
      const QString cols = t.primaryKey.join(QLatin1Char(','));
      if (db_.isSQLite()) {
        if (!have.isEmpty()) exec(what, QStringLiteral("DROP INDEX ") + t.primaryKeyName);
        exec(what, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)").arg(t.primaryKeyName, t.name, cols));
      } else {
        const QString old = pgKeyConstraint(db_, t.name);
        if (!old.isEmpty()) exec(what, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(t.name, old));
        exec(what, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(t.name, t.primaryKeyName, cols));
      }
    }
  }

  // Rows that a new unique index would refuse, left by older programs on
  // PostgreSQL, are merged before it is made: the row-discount totals of a
  // month and direction add up into the row the postings update, and the
  // rows of several opening-stock invoices move under the first, whose
  // totals take theirs. Each merge is a few statements over all its rows at
  // once, whatever the number of repeated keys.
  void mergeRowsNewIndexesRefuse() {
    const Catalogue have = readCatalogue(db_);
    if (!have.indexes.contains(QStringLiteral("ix_hazineh_row_discount_month"))) {
      current_ = QStringLiteral("merge row-discount months");
      // Of each month and direction the row of the highest code stays, with
      // the month's total: the kept rows are set aside with their totals,
      // every row of those months goes, and the kept rows come back.
      const QVariantList kind{words::expenseRowDiscount()};
      const QString month =
          QStringLiteral("kind = ? AND code IS NOT NULL AND tarikh IS NOT NULL AND pardar IS NOT NULL");
      const QStringList columns = have.columns.value(QStringLiteral("hazineh"));
      QStringList merged;
      for (const QString& c : columns) merged << (c == QLatin1String("mablagh") ? QStringLiteral("merged_total") : c);
      db_.execRaw(SchemaWrites::key(), QStringLiteral("CREATE TEMP TABLE upgrade_merged AS SELECT *, mablagh AS merged_total FROM hazineh "
                                 "WHERE 1 = 0"));
      const int months = db_.exec(SchemaWrites::key(), 
          QStringLiteral("INSERT INTO upgrade_merged SELECT h.*, m.total FROM hazineh h JOIN (SELECT max(code) AS "
                         "kept, sum(mablagh) AS total, tarikh, pardar FROM hazineh WHERE %1 GROUP BY tarikh, pardar "
                         "HAVING count(*) > 1) m ON h.code = m.kept AND h.tarikh = m.tarikh AND h.pardar = m.pardar "
                         "WHERE h.kind = ?")
              .arg(month),
          kind + kind);
      if (months > 0) {
        db_.exec(SchemaWrites::key(), QStringLiteral("DELETE FROM hazineh WHERE %1 AND (tarikh, pardar) IN (SELECT tarikh, pardar FROM "
                                "upgrade_merged)")
                     .arg(month),
                 kind);
        db_.execRaw(SchemaWrites::key(), QStringLiteral("INSERT INTO hazineh (%1) SELECT %2 FROM upgrade_merged")
                        .arg(columns.join(QStringLiteral(", ")), merged.join(QStringLiteral(", "))));
        result_.changes << current_;
      }
      db_.execRaw(SchemaWrites::key(), QStringLiteral("DROP TABLE upgrade_merged"));
    }
    if (!have.indexes.contains(QStringLiteral("ix_faktor01_opening_stock"))) {
      current_ = QStringLiteral("merge opening-stock invoices");
      const QVariantList opening{words::personOpeningStock()};
      const QVariant kept = db_.scalar(QStringLiteral("SELECT min(fakcode) FROM faktor01 WHERE esmcode = ?"), opening);
      const qint64 headers =
          db_.scalar(QStringLiteral("SELECT count(*) FROM faktor01 WHERE esmcode = ? AND fakcode IS NOT NULL"), opening)
              .toLongLong();
      if (headers > 1) {
        const QVariant keptNumber = db_.scalar(
            QStringLiteral("SELECT faknum FROM faktor01 WHERE fakcode = ? AND esmcode = ?"),
            QVariantList{kept} + opening);
        const QVariantList others = opening + QVariantList{kept};
        db_.exec(SchemaWrites::key(), QStringLiteral("UPDATE faktorl SET fakcode = ?, faknum = ? WHERE fakcode IN (SELECT fakcode FROM "
                                "faktor01 WHERE esmcode = ? AND fakcode <> ?)"),
                 QVariantList{kept, keptNumber} + others);
        db_.execOne(SchemaWrites::key(), QStringLiteral("UPDATE faktor01 SET ghymatkolyfkh = ghymatkolyfkh + (SELECT sum(ghymatkolyfkh) "
                                   "FROM faktor01 WHERE esmcode = ? AND fakcode <> ?), naghd = naghd + (SELECT "
                                   "sum(naghd) FROM faktor01 WHERE esmcode = ? AND fakcode <> ?) WHERE fakcode = ?"),
                    others + others + QVariantList{kept});
        db_.exec(SchemaWrites::key(), QStringLiteral("DELETE FROM faktor01 WHERE esmcode = ? AND fakcode <> ?"), others);
        result_.changes << current_;
      }
    }
  }

  // The rows of `table` that share the values of `keys` (none of them
  // empty: a unique index lets empty keys repeat) become one row of those
  // keys and `values` (a column and the aggregate its merged value is, such
  // as "max(ghymat)"). Four statements, however many keys repeat: the groups
  // are gathered once, their rows deleted, and the merged rows written.
  void mergeRowsByKey(const QString& table, const QStringList& keys, const QList<QPair<QString, QString>>& values) {
    QStringList columns = keys;
    QStringList merged = keys;
    for (const auto& [column, aggregate] : values) {
      columns << column;
      merged << aggregate + QStringLiteral(" AS ") + column;
    }
    const QString keyList = keys.join(QStringLiteral(", "));
    const QString columnList = columns.join(QStringLiteral(", "));
    db_.execRaw(SchemaWrites::key(), QStringLiteral("CREATE TEMP TABLE upgrade_merged AS SELECT %1 FROM %2 WHERE %3 IS NOT NULL GROUP BY %4 "
                               "HAVING count(*) > 1")
                    .arg(merged.join(QStringLiteral(", ")), table,
                         keys.join(QStringLiteral(" IS NOT NULL AND ")), keyList));
    db_.execRaw(SchemaWrites::key(), QStringLiteral("DELETE FROM %1 WHERE (%2) IN (SELECT %2 FROM upgrade_merged)").arg(table, keyList));
    db_.execRaw(SchemaWrites::key(), QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM upgrade_merged").arg(table, columnList));
    db_.execRaw(SchemaWrites::key(), QStringLiteral("DROP TABLE upgrade_merged"));
  }

  // The percent key's index of older programs let an empty goods or marketer
  // repeat: the copies of a key go (the row written last stays) and the index
  // is made again over the keys with NULL counted as one value.
  void renewMarketerPercentIndex() {
    const QString name = QStringLiteral("ix_MarketerPercent");
    if (!readCatalogue(db_).indexes.contains(name.toLower())) return;
    const QString definition =
        db_.isSQLite()
            ? db_.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"),
                         {name})
                  .toString()
            : db_.scalar(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() AND "
                                        "lower(indexname) = lower(?)"),
                         {name})
                  .toString();
    if (definition.contains(QLatin1String("coalesce"), Qt::CaseInsensitive)) return;
    step(QStringLiteral("one percent per goods and marketer"), [&] {
      db_.exec(SchemaWrites::key(), QStringLiteral("DELETE FROM M_Marketer_Percent WHERE aKey NOT IN (SELECT max(aKey) FROM "
                              "M_Marketer_Percent GROUP BY COALESCE(articleId,-1), COALESCE(marketerId,-1))"));
    });
    exec(QStringLiteral("drop index ") + name, QStringLiteral("DROP INDEX ") + name);
  }

  void createMissingIndexes() {
    const Catalogue have = readCatalogue(db_);
    for (const IndexDef& i : schemaIndexes()) {
      if (have.indexes.contains(i.name.toLower())) continue;
      // Earlier versions could store a second consumer price of an article;
      // the one stored last is the price in force.
      if (i.name == QLatin1String("ix_NConsumerPrice_kalakey"))
        step(QStringLiteral("one consumer price per article"), [&] {
          db_.exec(SchemaWrites::key(), QStringLiteral("DELETE FROM NConsumerPrice WHERE Akey NOT IN "
                                  "(SELECT max(Akey) FROM NConsumerPrice GROUP BY Kalakey)"));
        });
      // Earlier versions could add a partner to a project twice: the copies
      // become one row with their shares added, so the partner's part of the
      // profit stays what it was.
      if (i.name == QLatin1String("ix_ushoraka_prjid_shid"))
        step(QStringLiteral("one row per partner of a project"), [&] {
          mergeRowsByKey(QStringLiteral("ushoraka"), {QStringLiteral("prjid"), QStringLiteral("shid")},
                         {{QStringLiteral("darsad"), QStringLiteral("sum(darsad)")}});
        });
      // Older programs could store a service's price of a type and size, or
      // a customer name, twice: one row of each stays, the larger prices
      // kept.
      if (i.name == QLatin1String("ix_ANovAn_key"))
        step(QStringLiteral("one price per service, type and size"), [&] {
          mergeRowsByKey(QStringLiteral("ANovAn"),
                         {QStringLiteral("kalaid"), QStringLiteral("nov"), QStringLiteral("andazeh")},
                         {{QStringLiteral("ghymat"), QStringLiteral("max(ghymat)")},
                          {QStringLiteral("ghk"), QStringLiteral("max(ghk)")}});
        });
      if (i.name == QLatin1String("ix_AAshkhas_esm"))
        step(QStringLiteral("one row per customer name"),
             [&] { mergeRowsByKey(QStringLiteral("AAshkhas"), {QStringLiteral("esm")}, {}); });
      exec(QStringLiteral("create index ") + i.name, createIndexSql(i, d_));
    }
  }

  void createMissingViews() {
    const Catalogue have = readCatalogue(db_);
    for (const ViewDef& v : schemaViews())
      if (!have.views.contains(v.name.toLower())) exec(QStringLiteral("create view ") + v.name, createViewSql(v, d_));
  }

  Database& db_;
  const Dialect& d_;
  SchemaUpgradeResult& result_;
  QList<OwnObject> inTheWay_;
};

}  // namespace

SchemaUpgradeResult upgradeSchema(Database& db, const SchemaUpgradeOptions& options) {
  SchemaUpgradeResult result;
  db.clearStatementCache();
  if (db.isSQLite()) db.execRaw(QStringLiteral("PRAGMA busy_timeout = %1").arg(options.lockWaitMs));
  Upgrader up(db, result);
  try {
    SchemaTransaction tx(db, SchemaUpgradeKey::make());
    if (db.isPostgres()) db.execRaw(QStringLiteral("SET LOCAL lock_timeout = %1").arg(options.lockWaitMs));
    up.run();
    up.current_ = QStringLiteral("commit");
    tx.commit();
    result.ok = true;
  } catch (const UpgradeStoppedByOwnObjects& stop) {
    result.refusal = ownObjectsRefusal(owntext::upgradeLead(), stop.objects);
    result.failedStep = up.current_;
  } catch (const DbError& e) {
    result.error = e.text();
    result.failedStep = up.current_;
  } catch (const AppError& e) {
    result.error = e.text();
    result.failedStep = up.current_;
  }
  // A step that failed after objects of the user's own were found in the
  // way (a table left as it was for them): they are what the user is told.
  if (!result.ok && result.refusal.isEmpty() && !up.inTheWay().isEmpty())
    result.refusal = ownObjectsRefusal(owntext::upgradeLead(), up.inTheWay());
  if (!result.refusal.isEmpty()) result.error = result.refusal;
  if (!result.ok) result.changes.clear();  // rolled back: nothing of it stayed
  db.clearStatementCache();
  if (db.isSQLite()) {
    try {
      db.execRaw(QStringLiteral("PRAGMA busy_timeout = 15000"));
    } catch (const DbError&) {
    }
  }
  return result;
}

void completeNewLayout(Database& db) {
  SchemaTransaction tx(db, SchemaUpgradeKey::make());
  QString step;
  finishCurrentLayout(db, step);
  tx.commit();
}

SchemaUpgradeResult dropVatColumnsOfLayout(Database& db, const SchemaUpgradeOptions& options) {
  static const char* const kVatColumns[][2] = {
      {"anbar", "VATPercent"},    {"anbar", "VATIncluded"},    {"faktorl", "VATPercentL"},
      {"faktorl", "VATIncludedL"}, {"faktorl", "VATVal"},      {"bfaktorl", "VATPercentL"},
      {"bfaktorl", "VATIncludedL"}, {"bfaktorl", "VATVal"},
  };
  SchemaUpgradeResult result;
  db.clearStatementCache();
  QString step;
  QList<OwnObject> inTheWay;
  try {
    SchemaTransaction tx(db, SchemaUpgradeKey::make());
    if (db.isPostgres()) db.execRaw(QStringLiteral("SET LOCAL lock_timeout = %1").arg(options.lockWaitMs));
    QList<QPair<QString, QString>> present;
    for (const auto& c : kVatColumns)
      if (db.columnExists(QLatin1String(c[0]), QLatin1String(c[1])))
        present.append({QLatin1String(c[0]), QLatin1String(c[1])});
    // The server drops an index or a constraint over the column with it, and
    // refuses to drop a column a view or rule reads: its own record of what
    // depends on each column names them first.
    if (db.isPostgres()) {
      inTheWay = ownDependents(db, present, true);
      if (!inTheWay.isEmpty()) throw UpgradeStoppedByOwnObjects{inTheWay};
    }
    for (const auto& [table, column] : present) {
      step = QStringLiteral("drop column %1.%2").arg(table, column);
      changeLayout(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column), inTheWay);
      result.changes << step;
    }
    if (!inTheWay.isEmpty()) throw UpgradeStoppedByOwnObjects{inTheWay};
    step.clear();
    if (!present.isEmpty()) PrefMngStore(db).writeInt(schemaVersionKey(), kLayoutWithoutVatColumns);
    tx.commit();
    result.ok = true;
  } catch (const UpgradeStoppedByOwnObjects&) {
    result.failedStep = step;
  } catch (const DbError& e) {
    result.error = e.text();
    result.failedStep = step;
  } catch (const AppError& e) {
    result.error = e.text();
    result.failedStep = step;
  }
  // The objects found in the way are told, also when a later column then
  // failed for them (its drop went back with the transaction).
  if (!result.ok && !inTheWay.isEmpty())
    result.error = result.refusal = ownObjectsRefusal(owntext::vatDropLead(), inTheWay);
  if (!result.ok) result.changes.clear();
  db.clearStatementCache();
  return result;
}

void runScriptFile(Database& db, const QString& resourcePath) {
  initSchemaScripts();
  if (!resourcePath.startsWith(QLatin1String(":/")))
    throw AppError(QStringLiteral("script refused (not part of the program): ") + resourcePath);
  QFile f(resourcePath);
  if (!f.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("script missing: ") + resourcePath);
  const QString text = QString::fromUtf8(f.readAll());
  QString statement;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1String("--")) && statement.trimmed().isEmpty()) continue;
    statement += line + QLatin1Char('\n');
    if (trimmed.endsWith(QLatin1Char(';'))) {
      statement = statement.trimmed();
      statement.chop(1);
      db.execRaw(SchemaWrites::key(), statement);
      statement.clear();
    }
  }
  if (!statement.trimmed().isEmpty()) db.execRaw(SchemaWrites::key(), statement.trimmed());
}

int rebuildBraces(Database& db) {
  SchemaTransaction tx(db, SchemaUpgradeKey::make());
  QList<QPair<qint64, QString>> rows;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT sn, referenceNO FROM TaxTable WHERE referenceNO LIKE ? ESCAPE '\\'"),
                           {QStringLiteral("{%")});
    while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toString()});
  }
  int changed = 0;
  for (const auto& [sn, ref] : rows) {
    if (ref.size() < 2 || !ref.endsWith(QLatin1Char('}'))) continue;
    tx.writer().update(QStringLiteral("TaxTable"), {setTo(QStringLiteral("referenceNO"), ref.mid(1, ref.size() - 2))},
                       {eq(QStringLiteral("sn"), sn), eq(QStringLiteral("referenceNO"), ref)}, NoRow::ChangedByOthers);
    ++changed;
  }
  tx.commit();
  return changed;
}
