/*
 * Finds the objects in a books database that the program did not make (triggers, rules, views,
 * indexes, references and the like) and words them for a message. The finders read the engine's
 * own catalogue, SQLite's or PostgreSQL's, and strike out what the schema declares, so a table,
 * view or index missing from the schema counts as foreign. What is left travels as OwnObject
 * values, each a kind, a name and at times a table, which ownObjectsRefusal turns into the text
 * shown. No state is kept between calls, and only dropOwnObjectForTrial changes the database.
 */
#include "books/schema/own_objects.h"

#include <QSqlQuery>

#include "books/schema/own_objects_texts.h"
#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"

namespace {

// Names are compared without regard to case because PostgreSQL folds unquoted names to lower case,
// while the schema keeps them as declared.
bool isProgramView(const QString& name) {
  for (const ViewDef& v : schemaViews())
    if (v.name.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// An index the program makes on its table `table`: one of the schema's, the
// one that holds a table's key, or one the engine makes for a key.
bool isProgramIndex(const Database& db, const QString& name, const QString& table) {
  const TableDef* t = findTable(table);
  // On a table the schema does not know, no index can be the program's.
  if (!t) return false;
  // From here on the name decides, not the index's columns or its uniqueness.
  if (name.compare(primaryKeyIndexName(*t), Qt::CaseInsensitive) == 0) return true;
  // SQLite numbers the indexes it makes for keys, as in sqlite_autoindex_BankDocReverse_1, so only
  // the part before the number is compared.
  if (db.isSQLite() && name.startsWith(QStringLiteral("sqlite_autoindex_") + t->name + QLatin1Char('_'), Qt::CaseInsensitive))
    return true;
  // PostgreSQL's default name for a key is the table's name with _pkey, in lower case when the
  // table was created unquoted.
  if (db.isPostgres() && name.compare(t->name + QStringLiteral("_pkey"), Qt::CaseInsensitive) == 0) return true;
  // The table must match too: an index that bears a schema index's name but sits on another table
  // is not the program's.
  for (const IndexDef& i : schemaIndexes())
    if (i.name.compare(name, Qt::CaseInsensitive) == 0 && i.table.compare(table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Whether the schema declares the column a text (what the Yeh/Kaf conversion
// writes); an unknown column (an expression of an index) counts as one.
bool declaredTextOrUnknown(const QString& table, const QString& column) {
  const TableDef* t = findTable(table);
  // An expression has no column name, so the outer joins of the callers give NULL, which arrives
  // here as an empty string. Answering true reports such an index rather than passing over it.
  if (!t || column.isEmpty()) return true;
  for (const ColumnDef& c : t->columns)
    if (c.name.compare(column, Qt::CaseInsensitive) == 0)
      return c.type == ColType::Text || c.type == ColType::FixedText || c.type == ColType::Memo;
  // Reached for a named column that the table's declaration does not hold: it is no declared text,
  // so it does not count.
  return false;
}

// The server's name of an object: plain in the books' schema, qualified in
// any other.
QString serverObjectName(const QString& schema, const QString& name, const QString& booksSchema) {
  // With the books in `public`, a view `totals` there stays `totals`, and one in `reports` becomes
  // `reports.totals`.
  return schema == booksSchema ? name : schema + QLatin1Char('.') + name;
}

QString quotedSqliteObjectName(const QString& name) {
  // A copy, because replace changes the string in place. A quote inside the name is doubled:
  // my"view becomes "my""view".
  QString n = name;
  return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString ownObjectKindWord(OwnObject::Kind kind) {
  // References and columns have no word here and would fall to the default; ownObjectsText words
  // those two kinds itself before it gets this far.
  switch (kind) {
    case OwnObject::Kind::Table: return owntext::table();
    case OwnObject::Kind::View: return owntext::view();
    case OwnObject::Kind::Index: return owntext::index();
    case OwnObject::Kind::Trigger: return owntext::trigger();
    case OwnObject::Kind::Rule: return owntext::rule();
    case OwnObject::Kind::Function: return owntext::function();
    case OwnObject::Kind::Constraint: return owntext::constraint();
    default: return owntext::other();
  }
}

// The catalogue queries give a row per column, so an object over several columns comes up several
// times. The first find keeps its place, which preserves the query's order.
void addOwnObjectOnce(QList<OwnObject>& list, const OwnObject& o) {
  if (!list.contains(o)) list.append(o);
}

// PostgreSQL: what one dependent object of pg_depend is, or nothing when it
// is the program's (or `relation` itself, or the server's own).
std::optional<OwnObject> describeOwnDependent(Database& db, const QString& catalogue, const QVariant& objid,
                                           const QString& relation, const QString& booksSchema) {
  using K = OwnObject::Kind;
  // True for the program's own table: both the schema and the name must match, since another
  // schema may hold a table of the same name.
  const auto books = [&](const QString& schema, const QString& name) {
    return schema == booksSchema && findTable(name);
  };
  // Each branch looks the object up in the catalogue that holds it. An empty row means there is
  // nothing to report, for instance because the object has gone since the dependents were listed.
  if (catalogue == QLatin1String("pg_rewrite")) {
    const QVariantList r = db.firstRow(
        QStringLiteral("SELECT r.rulename, c.relname, n.nspname FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE r.oid = ?"),
        {objid});
    if (r.isEmpty()) return std::nullopt;
    const QString rule = r.at(0).toString(), on = r.at(1).toString(), schema = r.at(2).toString();
    // PostgreSQL keeps a view's query as a rule named _RETURN, and the view's dependencies hang on
    // that rule. So the view that owns the rule is reported, not the rule.
    if (rule == QLatin1String("_RETURN")) {
      if (schema == booksSchema && (isProgramView(on) || on.compare(relation, Qt::CaseInsensitive) == 0))
        return std::nullopt;
      return OwnObject{K::View, serverObjectName(schema, on, booksSchema), QString()};
    }
    // The schema check is left out on purpose of form: a rule other than _RETURN is reported even
    // when it sits on one of the program's tables.
    return OwnObject{K::Rule, rule, serverObjectName(schema, on, booksSchema)};
  }
  if (catalogue == QLatin1String("pg_class")) {
    const QVariantList r = db.firstRow(
        QStringLiteral("SELECT c.relname, c.relkind::text, n.nspname, t.relname FROM pg_class c JOIN pg_namespace n ON "
                       "n.oid = c.relnamespace LEFT JOIN pg_index x ON x.indexrelid = c.oid LEFT JOIN pg_class t ON "
                       "t.oid = x.indrelid WHERE c.oid = ?"),
        {objid});
    if (r.isEmpty()) return std::nullopt;
    const QString name = r.at(0).toString(), kind = r.at(1).toString(), schema = r.at(2).toString();
    // The joined table name is filled for indexes alone; for other relations it is NULL.
    if (kind == QLatin1String("i")) {
      const QString on = r.at(3).toString();
      if (schema == booksSchema && isProgramIndex(db, name, on)) return std::nullopt;
      return OwnObject{K::Index, serverObjectName(schema, name, booksSchema), on};
    }
    if (schema == booksSchema && (findTable(name) || isProgramView(name))) return std::nullopt;
    // `v` is a view and `m` a materialized view; a relation of another kind is worded as a table.
    return OwnObject{kind == QLatin1String("v") || kind == QLatin1String("m") ? K::View : K::Table,
                     serverObjectName(schema, name, booksSchema), QString()};
  }
  if (catalogue == QLatin1String("pg_trigger")) {
    const QVariantList r = db.firstRow(
        QStringLiteral("SELECT t.tgname, c.relname, n.nspname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE t.oid = ? AND NOT t.tgisinternal"),
        {objid});
    // Internal triggers, which the server makes to enforce references, are filtered out by the
    // query and so end here too.
    if (r.isEmpty()) return std::nullopt;
    return OwnObject{K::Trigger, r.at(0).toString(), serverObjectName(r.at(2).toString(), r.at(1).toString(), booksSchema)};
  }
  if (catalogue == QLatin1String("pg_proc")) {
    const QVariantList r = db.firstRow(
        QStringLiteral("SELECT p.proname, n.nspname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                       "WHERE p.oid = ?"),
        {objid});
    if (r.isEmpty()) return std::nullopt;
    // The name comes without its arguments, so two overloads of one function read the same.
    return OwnObject{K::Function, serverObjectName(r.at(1).toString(), r.at(0).toString(), booksSchema), QString()};
  }
  if (catalogue == QLatin1String("pg_constraint")) {
    const QVariantList r = db.firstRow(
        QStringLiteral("SELECT co.conname, c.relname, n.nspname, co.contype::text FROM pg_constraint co JOIN pg_class c "
                       "ON c.oid = co.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE co.oid = ?"),
        {objid});
    if (r.isEmpty()) return std::nullopt;
    const QString name = r.at(0).toString(), on = r.at(1).toString(), schema = r.at(2).toString(),
                  kind = r.at(3).toString();
    // The program's tables hold their keys and references, and nothing else.
    if (books(schema, on)) {
      // `p` is a primary key and `f` a foreign key. A check or unique constraint on a program
      // table is therefore reported.
      if (kind == QLatin1String("p") || kind == QLatin1String("f")) return std::nullopt;
      return OwnObject{K::Constraint, name, on};
    }
    // A reference is named by the table that holds it and the table it points to, not by the
    // constraint's own name.
    if (kind == QLatin1String("f")) return OwnObject{K::Reference, serverObjectName(schema, on, booksSchema), relation};
    return OwnObject{K::Constraint, name, serverObjectName(schema, on, booksSchema)};
  }
  if (catalogue == QLatin1String("pg_attrdef")) {
    // A column's default: the program's on its own tables.
    const QVariantList r = db.firstRow(
        QStringLiteral("SELECT c.relname, n.nspname FROM pg_attrdef d JOIN pg_class c ON c.oid = d.adrelid "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE d.oid = ?"),
        {objid});
    // A default on a table that is not the program's goes on to the general description below.
    if (r.isEmpty() || books(r.at(1).toString(), r.at(0).toString())) return std::nullopt;
  }
  // For the remaining catalogues the server words the object itself. The cast turns the
  // catalogue's name back into its identifier, and 0 means the whole object, not one column.
  const QString described =
      db.scalar(QStringLiteral("SELECT pg_describe_object(?::regclass, ?, 0)"), {catalogue, objid}).toString();
  return OwnObject{K::Other, described, QString()};
}

}  // namespace

// Lists the triggers and rules that fire when the program writes to its tables. None is checked
// against the schema by name: whatever sits on a program table is reported.
QList<OwnObject> ownObjectsRunByWrites(Database& db) {
  QList<OwnObject> out;
  if (db.isSQLite()) {
    QSqlQuery q = db.query(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"));
    while (q.next())
      if (findTable(q.value(1).toString()))
        out.append({OwnObject::Kind::Trigger, q.value(0).toString(), q.value(1).toString()});
    return out;
  }
  // _RETURN rules are left out because they are the bodies of views and do not run on writes.
  QSqlQuery q = db.query(QStringLiteral(
      "SELECT t.tgname, c.relname, 'trigger' FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
      "JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = current_schema() WHERE NOT t.tgisinternal "
      "UNION ALL SELECT r.rulename, c.relname, 'rule' FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class "
      "JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = current_schema() WHERE r.rulename <> '_RETURN' "
      "ORDER BY 1"));
  while (q.next())
    if (findTable(q.value(1).toString()))
      out.append({q.value(2).toString() == QLatin1String("rule") ? OwnObject::Kind::Rule : OwnObject::Kind::Trigger,
                  q.value(0).toString(), q.value(1).toString()});
  return out;
}

// Lists what can stand in the way of rewriting the books' texts. A changed text no longer matches
// a foreign table's reference to it, and two texts that differ only in an Arabic or Persian Yeh
// become equal, which a unique index refuses. Hence references into the program's text columns and
// unique indexes over them are sought, on either engine.
QList<OwnObject> ownObjectsOnBooksTexts(Database& db) {
  QList<OwnObject> out;
  if (db.isSQLite()) {
    {
      // A reference that names no target column points to the key, and SQLite gives NULL for it;
      // declaredTextOrUnknown then counts it as a text.
      QSqlQuery q = db.query(QStringLiteral("SELECT m.name, f.\"table\", f.\"to\" FROM sqlite_master m, "
                                            "pragma_foreign_key_list(m.name) f WHERE m.type = 'table' ORDER BY m.name"));
      while (q.next()) {
        const QString from = q.value(0).toString(), to = q.value(1).toString();
        // Skips references made by the program's own tables and those between tables that are not
        // the program's.
        if (findTable(from) || !findTable(to)) continue;
        if (declaredTextOrUnknown(to, q.value(2).toString())) addOwnObjectOnce(out, {OwnObject::Kind::Reference, from, to});
      }
    }
    for (const TableDef& t : schemaTables()) {
      QList<QPair<QString, QString>> unique;
      {
        QSqlQuery q = db.query(QStringLiteral("SELECT l.name, i.name FROM pragma_index_list(?) l "
                                              "LEFT JOIN pragma_index_info(l.name) i WHERE l.\"unique\" = 1"),
                               {t.name});
        while (q.next()) unique.append({q.value(0).toString(), q.value(1).toString()});
      }
      for (const auto& [index, column] : unique)
        if (!isProgramIndex(db, index, t.name) && declaredTextOrUnknown(t.name, column))
          addOwnObjectOnce(out, {OwnObject::Kind::Index, index, t.name});
    }
    return out;
  }
  const QString booksSchema = db.scalar(QStringLiteral("SELECT current_schema()")).toString();
  {
    // unnest gives a row for each referenced column, so a reference over two columns is reported
    // if either is a text.
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT s.relname, sn.nspname, d.relname, a.attname FROM pg_constraint co "
        "JOIN pg_class d ON d.oid = co.confrelid JOIN pg_namespace dn ON dn.oid = d.relnamespace AND "
        "dn.nspname = current_schema() JOIN pg_class s ON s.oid = co.conrelid JOIN pg_namespace sn ON "
        "sn.oid = s.relnamespace CROSS JOIN LATERAL unnest(co.confkey) AS k(attnum) JOIN pg_attribute a ON "
        "a.attrelid = d.oid AND a.attnum = k.attnum WHERE co.contype = 'f' ORDER BY 1, 2"));
    while (q.next()) {
      const QString from = q.value(0).toString(), schema = q.value(1).toString(), to = q.value(2).toString();
      // A table of the same name in another schema is not the program's, so its reference is kept.
      if ((schema == booksSchema && findTable(from)) || !findTable(to)) continue;
      if (declaredTextOrUnknown(to, q.value(3).toString()))
        addOwnObjectOnce(out, {OwnObject::Kind::Reference, serverObjectName(schema, from, booksSchema), to});
    }
  }
  // An index made of expressions alone matches no attribute; the outer join still returns it, with
  // a NULL column that counts as a text.
  QSqlQuery q = db.query(QStringLiteral(
      "SELECT i.relname, t.relname, a.attname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
      "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace AND "
      "n.nspname = current_schema() LEFT JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = ANY (x.indkey) "
      "AND a.attnum > 0 WHERE x.indisunique ORDER BY 1"));
  while (q.next()) {
    const QString index = q.value(0).toString(), table = q.value(1).toString();
    if (!findTable(table) || isProgramIndex(db, index, table)) continue;
    if (declaredTextOrUnknown(table, q.value(2).toString())) addOwnObjectOnce(out, {OwnObject::Kind::Index, index, table});
  }
  return out;
}

// Finds which foreign object an SQLite error speaks of, by building the start of the message for
// each catalogue entry and looking for it in the text. Gives nothing on PostgreSQL, when no entry
// matches, or when the object named is the program's own.
std::optional<OwnObject> ownObjectNamedIn(Database& db, const QString& sqliteError) {
  if (!db.isSQLite()) return std::nullopt;
  QSqlQuery q = db.query(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master "
                                        "WHERE type IN ('view', 'trigger', 'index')"));
  std::optional<OwnObject> named;
  while (q.next()) {
    const QString type = q.value(0).toString(), name = q.value(1).toString(), table = q.value(2).toString();
    const QString lead = QStringLiteral("error in %1 %2").arg(type, name);
    // The colon or " after " must follow the name directly. Otherwise an error in view `sales2`
    // would also match a view `sales`.
    if (!sqliteError.contains(lead + QLatin1Char(':')) && !sqliteError.contains(lead + QStringLiteral(" after ")))
      continue;
    if (type == QLatin1String("view")) {
      if (isProgramView(name)) return std::nullopt;
      named = OwnObject{OwnObject::Kind::View, name, QString()};
    } else if (type == QLatin1String("index")) {
      if (isProgramIndex(db, name, table)) return std::nullopt;
      // The table is given only when it is the program's; ownObjectsText leaves an empty one out.
      named = OwnObject{OwnObject::Kind::Index, name, findTable(table) ? table : QString()};
    } else {
      named = OwnObject{OwnObject::Kind::Trigger, name, findTable(table) ? table : QString()};
    }
  }
  return named;
}

// Kinds other than view and index are dropped as triggers, so pass only what ownObjectNamedIn
// returns. The drop is real and nothing here undoes it: a caller who wants the object back must
// run this in a transaction and roll back.
void dropOwnObjectForTrial(Database& db, const OwnObject& object) {
  const char* kind = object.kind == OwnObject::Kind::View    ? "VIEW"
                     : object.kind == OwnObject::Kind::Index ? "INDEX"
                                                             : "TRIGGER";
  // The main prefix keeps the drop off objects of the same name in the temporary or an attached
  // database.
  db.execRaw(QStringLiteral("DROP %1 main.%2").arg(QLatin1String(kind), quotedSqliteObjectName(object.name)));
}

// Lists what depends on the given relations or columns in PostgreSQL; an empty column stands for
// the whole relation. Normal dependents, which make a plain DROP fail, are always sought. With
// `droppedAlong`, automatic ones are added, which the server would remove silently with their
// target.
QList<OwnObject> ownDependents(Database& db, const QList<QPair<QString, QString>>& targets, bool droppedAlong) {
  QList<OwnObject> out;
  if (!db.isPostgres() || targets.isEmpty()) return out;
  const QString booksSchema = db.scalar(QStringLiteral("SELECT current_schema()")).toString();
  // The targets as two arrays of the server's (the program's own names,
  // plain, bound as values all the same).
  QStringList relations, columns;
  for (const auto& [relation, column] : targets) {
    // Lowered here and in the query, so that the case of the declared names does not matter.
    relations << relation.toLower();
    columns << column.toLower();
  }
  const auto array = [](const QStringList& items) {
    // Two items give {"faktorl","uprj"}. The quotes keep an empty column as an empty string, but a
    // quote within a name is not escaped, so the names must be plain.
    return QStringLiteral("{\"") + items.join(QStringLiteral("\",\"")) + QStringLiteral("\"}");
  };
  struct Dependent {
    QString catalogue;
    QVariant objid;
    QString relation;
  };
  QList<Dependent> dependents;
  {
    // The two arrays are unrolled side by side, so they must be equally long. The pair
    // ('faktor01', '') takes every dependent of that table, and ('faktor01', 'esmcode') only those
    // tied to that column.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT DISTINCT d.classid::regclass::text, d.objid, r.relname FROM pg_depend d "
                       "JOIN pg_class r ON r.oid = d.refobjid JOIN pg_namespace n ON n.oid = r.relnamespace AND "
                       "n.nspname = current_schema() LEFT JOIN pg_attribute a ON a.attrelid = r.oid AND "
                       "a.attnum = d.refobjsubid AND d.refobjsubid > 0 "
                       "JOIN unnest(?::text[], ?::text[]) AS w(rel, col) ON w.rel = lower(r.relname) AND "
                       "(w.col = '' OR w.col = lower(a.attname)) "
                       "WHERE d.refclassid = 'pg_class'::regclass AND (d.deptype = 'n' OR (? = 1 AND d.deptype = 'a')) "
                       "ORDER BY 1, 2"),
        {array(relations), array(columns), droppedAlong ? 1 : 0});
    while (q.next()) dependents.append({q.value(0).toString(), q.value(1), q.value(2).toString()});
  }
  // The list is read to its end first because describing a dependent runs queries of its own.
  // Those found to be the program's come back empty and are dropped.
  for (const Dependent& d : dependents)
    if (const auto o = describeOwnDependent(db, d.catalogue, d.objid, d.relation, booksSchema)) addOwnObjectOnce(out, *o);
  return out;
}

QString ownObjectsText(const QList<OwnObject>& objects) {
  QStringList lines;
  for (const OwnObject& o : objects) {
    // Isolated so that a name written left to right keeps its order inside a right-to-left
    // sentence.
    const QString name = ltrIsolate(o.name), table = ltrIsolate(o.table);
    switch (o.kind) {
      case OwnObject::Kind::Reference: lines << owntext::reference(name, table); break;
      case OwnObject::Kind::Column: lines << owntext::column(name, table); break;
      default: {
        const QString object = owntext::object(ownObjectKindWord(o.kind), name);
        lines << (o.table.isEmpty() ? object : owntext::onTable(object, table));
      }
    }
  }
  return lines.join(QStringLiteral("\r\n"));
}

// Puts the list between the caller's opening and a fixed ending. An empty list would leave a blank
// line between the two, so call it when there is something to name.
QString ownObjectsRefusal(const QString& lead, const QList<OwnObject>& objects) {
  return lead + QStringLiteral("\r\n") + ownObjectsText(objects) + QStringLiteral("\r\n") + owntext::tail();
}
