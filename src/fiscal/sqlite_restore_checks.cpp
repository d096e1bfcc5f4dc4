#include "fiscal/sqlite_restore_checks.h"

#include <sqlite3.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>

#include "books/schema/schema.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/restored_values.h"
#include "fiscal/sqlite_restore_texts.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/bidi_text.h"

namespace {

// ---------------------------------------------------------------- statements

// A statement that failed: SQLite's extended code and its text.
struct RestoreSqlFailure {
  int code = SQLITE_OK;
  QString text;
};

// A statement of our own on a connection, finalized with the object; a
// failure raises RestoreSqlFailure.
class RestoreStatement {
 public:
  RestoreStatement(sqlite3* db, const QString& sql) : db_(db) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &st_, nullptr) != SQLITE_OK) fail();
  }
  ~RestoreStatement() { sqlite3_finalize(st_); }
  RestoreStatement(const RestoreStatement&) = delete;
  RestoreStatement& operator=(const RestoreStatement&) = delete;

  RestoreStatement& bind(int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text(st_, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  RestoreStatement& bind(int index, qint64 value) {
    sqlite3_bind_int64(st_, index, value);
    return *this;
  }
  // True while there is a row.
  bool next() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail();
  }
  void run() {
    while (next()) {
    }
  }
  void reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  bool isNull(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }
  QString text(int column) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, column)),
                             sqlite3_column_bytes(st_, column));
  }
  qint64 integer(int column) const { return sqlite3_column_int64(st_, column); }
  sqlite3_stmt* handle() const { return st_; }

 private:
  [[noreturn]] void fail() {
    throw RestoreSqlFailure{sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))};
  }
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

void runRestoreSql(sqlite3* db, const QString& sql) { RestoreStatement(db, sql).run(); }

// ---------------------------------------------------------------- definitions

// A piece of a definition's text: a word, a quoted name (unquoted), a
// number, a string, a parenthesis or comma, a sign; anything else (a
// comment, a parameter, an operator) is "other" and no definition of the
// program holds it.
struct DefinitionToken {
  enum Kind { Word, Name, Number, String, Punct, Other };
  Kind kind = Other;
  QString text;
  qsizetype start = 0;  // in the definition's text
  qsizetype end = 0;
};

bool isWordStart(QChar c) { return (c.unicode() < 128 && c.isLetter()) || c == QLatin1Char('_'); }
bool isWordPart(QChar c) { return isWordStart(c) || (c.unicode() < 128 && c.isDigit()) || c == QLatin1Char('$'); }
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QList<DefinitionToken> definitionTokens(const QString& sql) {
  QList<DefinitionToken> out;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql.at(i);
    if (c.isSpace()) {
      ++i;
      continue;
    }
    DefinitionToken t;
    t.start = i;
    qsizetype j = i + 1;
    if (isWordStart(c)) {
      while (j < n && isWordPart(sql.at(j))) ++j;
      t.kind = DefinitionToken::Word;
      t.text = sql.mid(i, j - i);
    } else if (isAsciiDigit(c)) {
      while (j < n && isAsciiDigit(sql.at(j))) ++j;
      if (j < n && sql.at(j) == QLatin1Char('.'))
        for (++j; j < n && isAsciiDigit(sql.at(j));) ++j;
      t.kind = j < n && isWordPart(sql.at(j)) ? DefinitionToken::Other : DefinitionToken::Number;
      t.text = sql.mid(i, j - i);
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      QString value;
      bool closed = false;
      while (j < n) {
        if (sql.at(j) == close) {
          if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
            value += close;
            j += 2;
            continue;
          }
          ++j;
          closed = true;
          break;
        }
        value += sql.at(j++);
      }
      t.kind = !closed                  ? DefinitionToken::Other
               : c == QLatin1Char('\'') ? DefinitionToken::String
                                        : DefinitionToken::Name;
      t.text = value;
    } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') || c == QLatin1Char('-') ||
               c == QLatin1Char('+')) {
      t.kind = DefinitionToken::Punct;
      t.text = c;
    } else {
      t.kind = DefinitionToken::Other;
      t.text = c;
    }
    t.end = j;
    out << t;
    i = j;
  }
  return out;
}

// Reads a run of tokens in the order the program writes its definitions.
class DefinitionReader {
 public:
  DefinitionReader(const QList<DefinitionToken>& tokens, qsizetype from, qsizetype to)
      : tokens_(tokens), at_(from), end_(to) {}
  bool atEnd() const { return at_ >= end_; }
  bool word(const char* expected) {
    if (atEnd() || tokens_[at_].kind != DefinitionToken::Word ||
        tokens_[at_].text.compare(QLatin1String(expected), Qt::CaseInsensitive) != 0)
      return false;
    ++at_;
    return true;
  }
  bool punct(char expected) {
    if (atEnd() || tokens_[at_].kind != DefinitionToken::Punct || tokens_[at_].text != QLatin1Char(expected))
      return false;
    ++at_;
    return true;
  }
  bool number() { return take(DefinitionToken::Number).has_value(); }
  bool string() { return take(DefinitionToken::String).has_value(); }
  // A name, bare or quoted; a bare word SQLite keeps for a constraint is none.
  std::optional<QString> name() {
    if (atEnd()) return std::nullopt;
    const DefinitionToken& t = tokens_[at_];
    if (t.kind == DefinitionToken::Name) return take(DefinitionToken::Name);
    if (t.kind != DefinitionToken::Word) return std::nullopt;
    for (const char* reserved : {"CONSTRAINT", "PRIMARY", "FOREIGN", "UNIQUE", "CHECK"})
      if (t.text.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0) return std::nullopt;
    return take(DefinitionToken::Word);
  }
  // "(" name {"," name} ")"
  std::optional<QStringList> names() {
    if (!punct('(')) return std::nullopt;
    QStringList out;
    do {
      const std::optional<QString> n = name();
      if (!n) return std::nullopt;
      out << *n;
    } while (punct(','));
    if (!punct(')')) return std::nullopt;
    return out;
  }
  std::optional<QString> typeWord() { return take(DefinitionToken::Word); }

 private:
  std::optional<QString> take(DefinitionToken::Kind kind) {
    if (atEnd() || tokens_[at_].kind != kind) return std::nullopt;
    return tokens_[at_++].text;
  }
  const QList<DefinitionToken>& tokens_;
  qsizetype at_;
  qsizetype end_;
};

// The type words of the program's SQLite columns (foundation/db/dialect.cpp).
const QSet<QString> kRestoreColumnTypes = {
    QStringLiteral("INTEGER"), QStringLiteral("VARCHAR"), QStringLiteral("DECIMAL"), QStringLiteral("MONEY"),
    QStringLiteral("FLOAT"),   QStringLiteral("TEXT"),    QStringLiteral("BIT"),     QStringLiteral("GUID")};

bool programHasColumn(const TableDef& t, const QString& column) {
  for (const ColumnDef& c : t.columns)
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool allColumnsOf(const TableDef& t, const QStringList& columns) {
  for (const QString& c : columns)
    if (!programHasColumn(t, c)) return false;
  return true;
}

// A column of the table's definition as the program writes it: a column of
// the program's table (or the name an earlier layout gave it), one type word
// of the program's with its width or digits, then NOT NULL, a literal
// DEFAULT, or the autonumber's key clause.
bool isProgramColumn(DefinitionReader& r, const TableDef& t) {
  const std::optional<QString> name = r.name();
  if (!name) return false;
  // The price list's purchase-side price had no name of its own before.
  const bool earlierName = t.name.compare(QLatin1String("ANovAn"), Qt::CaseInsensitive) == 0 &&
                           name->compare(QLatin1String("res1"), Qt::CaseInsensitive) == 0;
  if (!programHasColumn(t, *name) && !earlierName) return false;
  const std::optional<QString> type = r.typeWord();
  if (!type || !kRestoreColumnTypes.contains(type->toUpper())) return false;
  if (r.punct('(')) {
    if (!r.number()) return false;
    if (r.punct(',') && !r.number()) return false;
    if (!r.punct(')')) return false;
  }
  while (!r.atEnd()) {
    if (r.word("NOT")) {
      if (!r.word("NULL")) return false;
    } else if (r.word("DEFAULT")) {
      const bool sign = r.punct('-') || r.punct('+');
      if (!r.number() && (sign || (!r.string() && !r.word("NULL")))) return false;
    } else if (r.word("PRIMARY")) {
      if (type->compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0 || !r.word("KEY") ||
          !r.word("AUTOINCREMENT"))
        return false;
    } else {
      return false;
    }
  }
  return true;
}

// A key or reference of the table's definition as the program writes it.
bool isProgramConstraint(DefinitionReader& r, const TableDef& t) {
  if (r.word("CONSTRAINT") && !r.name()) return false;
  if (r.word("PRIMARY")) {
    if (!r.word("KEY")) return false;
    const std::optional<QStringList> columns = r.names();
    return columns && allColumnsOf(t, *columns) && r.atEnd();
  }
  if (!r.word("FOREIGN") || !r.word("KEY")) return false;
  const std::optional<QStringList> columns = r.names();
  if (!columns || !allColumnsOf(t, *columns) || !r.word("REFERENCES")) return false;
  const std::optional<QString> refName = r.name();
  const TableDef* ref = refName ? findTable(*refName) : nullptr;
  if (!ref) return false;
  const std::optional<QStringList> refColumns = r.names();
  if (!refColumns || refColumns->size() != columns->size() || !allColumnsOf(*ref, *refColumns)) return false;
  if (r.atEnd()) return true;
  return r.word("ON") && r.word("DELETE") && r.word("CASCADE") && r.word("ON") && r.word("UPDATE") &&
         r.word("CASCADE") && r.atEnd();
}

// A piece of a definition, shortened for a message.
QString definitionPiece(const QString& sql, qsizetype start, qsizetype end) {
  QString piece = sql.mid(start, end - start).simplified();
  if (piece.size() > 120) piece = piece.left(120) + QStringLiteral("…");
  return piece;
}

// The part of the table's definition `sql` that the program does not write,
// empty when every part is the program's.
QString foreignTablePart(const QString& sql, const TableDef& t) {
  const QList<DefinitionToken> tokens = definitionTokens(sql);
  const QString whole = definitionPiece(sql, 0, sql.size());
  DefinitionReader head(tokens, 0, tokens.size());
  const std::optional<QString> name = head.word("CREATE") && head.word("TABLE") ? head.name() : std::nullopt;
  if (!name || name->compare(t.name, Qt::CaseInsensitive) != 0 || !head.punct('(')) return whole;
  // The parts between the outer parentheses, split at their own commas.
  qsizetype at = 0;
  while (tokens[at].kind != DefinitionToken::Punct || tokens[at].text != QLatin1Char('(')) ++at;
  qsizetype partStart = ++at;
  int depth = 0;
  for (; at < tokens.size(); ++at) {
    const DefinitionToken& tok = tokens[at];
    if (tok.kind != DefinitionToken::Punct) continue;
    if (tok.text == QLatin1Char('(')) {
      ++depth;
      continue;
    }
    if (tok.text == QLatin1Char(')') && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0 || (tok.text != QLatin1Char(',') && tok.text != QLatin1Char(')'))) continue;
    if (partStart == at) return whole;
    const QString part = definitionPiece(sql, tokens[partStart].start, tokens[at - 1].end);
    DefinitionReader r(tokens, partStart, at);
    const bool constraint = !DefinitionReader(tokens, partStart, at).name();
    if (!(constraint ? isProgramConstraint(r, t) : isProgramColumn(r, t))) return part;
    partStart = at + 1;
    if (tok.text == QLatin1Char(')')) break;
  }
  // Nothing may follow the columns (no WITHOUT ROWID, no STRICT).
  if (at >= tokens.size() || at + 1 != tokens.size()) return whole;
  return QString();
}

// The program's own indexes by lower-case name: their table and the text the
// program writes.
struct OwnRestoreIndex {
  QString table;
  QString sql;
};

const QHash<QString, OwnRestoreIndex>& ownRestoreIndexes() {
  static const QHash<QString, OwnRestoreIndex> indexes = [] {
    QHash<QString, OwnRestoreIndex> out;
    const Dialect sqlite(Engine::SQLite);
    for (const TableDef& t : schemaTables()) {
      const QStringList statements = createTableSql(t, sqlite);
      const QString keyName = primaryKeyIndexName(t);
      // The row key an autonumber leaves to a unique index, or that the
      // upgrade makes one.
      out.insert(keyName.toLower(), {t.name, statements.value(1)});
    }
    for (const IndexDef& i : schemaIndexes()) out.insert(i.name.toLower(), {i.table, createIndexSql(i, sqlite)});
    return out;
  }();
  return indexes;
}

// The part of an index's definition that the program does not write, empty
// when it is the program's text or plain columns of its table.
QString foreignIndexPart(const QString& sql, const OwnRestoreIndex& own) {
  if (!own.sql.isEmpty() && sql == own.sql) return QString();
  const TableDef* t = findTable(own.table);
  const QList<DefinitionToken> tokens = definitionTokens(sql);
  DefinitionReader r(tokens, 0, tokens.size());
  if (!r.word("CREATE")) return definitionPiece(sql, 0, sql.size());
  r.word("UNIQUE");
  const bool plain = r.word("INDEX") && r.name() && r.word("ON");
  const std::optional<QString> table = plain ? r.name() : std::nullopt;
  const std::optional<QStringList> columns =
      table && table->compare(own.table, Qt::CaseInsensitive) == 0 ? r.names() : std::nullopt;
  if (t && columns && allColumnsOf(*t, *columns) && r.atEnd()) return QString();
  return definitionPiece(sql, 0, sql.size());
}

// The tables SQLite makes itself, as it writes them: the autonumbers' last
// keys and the statistics of the query planner. A file may hold them only so
// (a virtual table of such a name would run its module's code on the file's
// data whenever the planner reads it).
const QHash<QString, QString> kSqliteOwnRestoreTables = {
    {QStringLiteral("sqlite_sequence"), QStringLiteral("CREATE TABLE sqlite_sequence(name,seq)")},
    {QStringLiteral("sqlite_stat1"), QStringLiteral("CREATE TABLE sqlite_stat1(tbl,idx,stat)")},
    {QStringLiteral("sqlite_stat4"), QStringLiteral("CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)")},
};

struct FileSchemaItem {
  QString type;
  QString name;
  QString table;
  QString sql;
};

QList<FileSchemaItem> schemaItemsOf(sqlite3* file) {
  QList<FileSchemaItem> items;
  RestoreStatement q(file, QStringLiteral("SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master "
                                          "ORDER BY rowid"));
  while (q.next()) items.append({q.text(0), q.text(1), q.text(2), q.text(3)});
  return items;
}

QString foreignSchemaItem(const FileSchemaItem& item) {
  return fiscaltext::foreignBackupItem(ltrIsolate(item.type + QLatin1Char(' ') + item.name));
}

QString definitionRefusal(sqlite3* file) {
  {
    RestoreStatement q(file, QStringLiteral("PRAGMA encoding"));
    const QString encoding = q.next() ? q.text(0) : QString();
    if (encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
      return restoretext::wrongEncoding(ltrIsolate(encoding));
  }
  const QSet<QString> views = [] {
    QSet<QString> out;
    for (const ViewDef& v : schemaViews()) out << v.name.toLower();
    return out;
  }();
  for (const FileSchemaItem& item : schemaItemsOf(file)) {
    const QString name = item.name.toLower();
    if (item.type == QLatin1String("table")) {
      if (kSqliteOwnRestoreTables.contains(item.name)) {
        if (kSqliteOwnRestoreTables.value(item.name) != item.sql) return foreignSchemaItem(item);
        continue;
      }
      const TableDef* t = findTable(item.name);
      if (!t || item.table.compare(item.name, Qt::CaseInsensitive) != 0) return foreignSchemaItem(item);
      const QString part = foreignTablePart(item.sql, *t);
      if (!part.isEmpty())
        return restoretext::foreignTableDefinition(ltrIsolate(item.name)) + QStringLiteral("\r\n") + ltrIsolate(part);
    } else if (item.type == QLatin1String("index")) {
      const TableDef* t = findTable(item.table);
      if (!t) return foreignSchemaItem(item);
      // The index SQLite makes for a table's key has no text of its own.
      if (name.startsWith(QStringLiteral("sqlite_autoindex_") + t->name.toLower() + QLatin1Char('_'))) {
        if (!item.sql.isEmpty()) return foreignSchemaItem(item);
        continue;
      }
      const auto own = ownRestoreIndexes().constFind(name);
      if (own == ownRestoreIndexes().constEnd() || own->table.compare(item.table, Qt::CaseInsensitive) != 0)
        return foreignSchemaItem(item);
      const QString part = foreignIndexPart(item.sql, *own);
      if (!part.isEmpty())
        return restoretext::foreignIndexDefinition(ltrIsolate(item.name)) + QStringLiteral("\r\n") + ltrIsolate(part);
    } else if (item.type != QLatin1String("view") || !views.contains(name)) {
      return foreignSchemaItem(item);
    }
  }
  return QString();
}

// Whether the program's schema makes the item, by its kind and name alone
// (its text is judged by definitionRefusal): a table of the program's, its
// indexes, SQLite's own tables and the key indexes SQLite gives a table, the
// program's views. No trigger is the program's.
bool programMakes(const FileSchemaItem& item) {
  const QString name = item.name.toLower();
  if (item.type == QLatin1String("table")) {
    if (name.startsWith(QLatin1String("sqlite_"))) return true;
    return findTable(item.name) && item.table.compare(item.name, Qt::CaseInsensitive) == 0;
  }
  if (item.type == QLatin1String("index")) {
    const TableDef* t = findTable(item.table);
    if (!t) return false;
    if (name.startsWith(QStringLiteral("sqlite_autoindex_") + t->name.toLower() + QLatin1Char('_'))) return true;
    const auto own = ownRestoreIndexes().constFind(name);
    return own != ownRestoreIndexes().constEnd() && own->table.compare(item.table, Qt::CaseInsensitive) == 0;
  }
  if (item.type == QLatin1String("view")) {
    for (const ViewDef& v : schemaViews())
      if (v.name.compare(item.name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// The statement that drops the item (it may be gone already, with its table).
QString dropStatement(const FileSchemaItem& item) {
  return QStringLiteral("DROP %1 IF EXISTS main.%2").arg(item.type.toUpper(), quotedName(item.name));
}

// The order items are dropped in: what hangs on a table before the table, a
// virtual table before the tables it keeps its own data in (which SQLite
// drops with it, and refuses to drop alone).
int dropOrder(const FileSchemaItem& item) {
  if (item.type == QLatin1String("trigger")) return 0;
  if (item.type == QLatin1String("view")) return 1;
  if (item.type == QLatin1String("index")) return 2;
  if (item.sql.startsWith(QLatin1String("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive)) return 3;
  return 4;
}

// Drops the items of the file that `picked` chooses, in dropOrder, in one
// transaction; the file's references act on nothing meanwhile. An index or
// trigger of a table or view that is dropped goes with it (SQLite drops the
// index of a table's key only so).
void dropItems(sqlite3* file, const std::function<bool(const FileSchemaItem&)>& picked) {
  QList<FileSchemaItem> items;
  QSet<QString> dropped;  // tables and views, lower-case
  for (const FileSchemaItem& item : schemaItemsOf(file)) {
    if (!picked(item)) continue;
    items << item;
    if (item.type == QLatin1String("table") || item.type == QLatin1String("view")) dropped << item.name.toLower();
  }
  items.removeIf([&](const FileSchemaItem& item) {
    return (item.type == QLatin1String("index") || item.type == QLatin1String("trigger")) &&
           dropped.contains(item.table.toLower());
  });
  if (items.isEmpty()) return;
  std::stable_sort(items.begin(), items.end(),
                   [](const FileSchemaItem& a, const FileSchemaItem& b) { return dropOrder(a) < dropOrder(b); });
  runRestoreSql(file, QStringLiteral("PRAGMA foreign_keys=OFF"));
  runRestoreSql(file, QStringLiteral("BEGIN IMMEDIATE"));
  try {
    for (const FileSchemaItem& item : items) runRestoreSql(file, dropStatement(item));
    runRestoreSql(file, QStringLiteral("COMMIT"));
  } catch (...) {
    sqlite3_exec(file, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// ---------------------------------------------------------------- values

// A table of the program and the columns of it the file holds.
struct RestoredTable {
  const TableDef* def = nullptr;
  QString fileName;  // as the file names it
  QList<const ColumnDef*> columns;
  // The column that is the row's own number in the program's table (an
  // autonumber, or a whole-number key of one column), when the file has it.
  const ColumnDef* key = nullptr;
  RestoredTableCheck check() const { return RestoredTableCheck(*def, fileName, columns); }
};

// How a refusal names a row: by its key, else by its place in the file (its
// rowid, which the copy keeps).
QString restoreRowName(const RestoredTableCheck& check, RestoreStatement& q, int keyColumn, qint64 rowid) {
  if (check.keyColumn() < 0 || q.isNull(keyColumn)) return check.rowName(nullptr, rowid);
  const QString key = q.text(keyColumn);
  return check.rowName(&key, rowid);
}

// The value of a column of the current row, as SQLite keeps it.
StoredValue storedValueOf(sqlite3_stmt* st, int column) {
  StoredValue v;
  switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
      v.kind = StoredValue::Integer;
      v.integer = sqlite3_column_int64(st, column);
      break;
    case SQLITE_FLOAT:
      v.kind = StoredValue::Real;
      v.real = sqlite3_column_double(st, column);
      break;
    case SQLITE_TEXT:
      v.kind = StoredValue::Text;
      v.bytes = QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                               sqlite3_column_bytes(st, column));
      break;
    case SQLITE_BLOB:
      v.kind = StoredValue::Blob;
      break;
    default:
      break;
  }
  return v;
}

// The first value of the program's table after the copy (each value as the
// program's column keeps it: its affinity has made a number of a text that
// reads as one, and a text of a number) that the column cannot hold, or the
// first row whose keys or references the program would not have written, as
// a refusal; empty when there is none. One pass over the table, in the
// file's order, through the checks every restore shares.
QString firstRefusedValue(sqlite3* books, const RestoredTable& t, RestoredKeysCheck& keys) {
  const RestoredTableCheck check = t.check();
  QStringList names;
  for (const ColumnDef* c : t.columns) names << quotedName(c->name);
  RestoreStatement q(books, QStringLiteral("SELECT rowid, %1 FROM main.%2 ORDER BY rowid")
                                .arg(names.join(QStringLiteral(", ")), quotedName(t.def->name)));
  const int count = static_cast<int>(check.size());
  keys.start(check);
  QList<KeyValue> values(count);
  const auto rowName = [&] { return restoreRowName(check, q, static_cast<int>(check.keyColumn()) + 1, q.integer(0)); };
  while (q.next()) {
    for (int i = 0; i < count; ++i) {
      const StoredValue value = storedValueOf(q.handle(), i + 1);
      const ColumnValueFault fault = storedValueFault(check.bounds(i), value);
      if (fault != ColumnValueFault::None) return check.refusal(i, fault, rowName());
      if (!keys.reads(i)) continue;
      KeyValue& kv = values[i];
      kv.null = value.kind == StoredValue::Null;
      kv.whole = value.integer;
      if (value.kind == StoredValue::Text) kv.text = value.bytes.toByteArray();
    }
    const QString refused = keys.take(values, rowName);
    if (!refused.isEmpty()) return refused;
  }
  return QString();
}

// A row of the file SQLite would not copy for a value larger than it reads
// (SQLITE_LIMIT_LENGTH, set for the copy): its values are read one at a
// time, as the file stores them, and the first the column cannot hold is
// refused.
QString refusedValueOfRow(sqlite3* books, const RestoredTable& t, qint64 rowid, const QString& row) {
  const RestoredTableCheck check = t.check();
  for (qsizetype i = 0; i < check.size(); ++i) {
    RestoreStatement q(books, QStringLiteral("SELECT typeof(%1), %1 FROM backup.%2 WHERE rowid = ?1")
                                  .arg(quotedName(t.columns[i]->name), quotedName(t.fileName)));
    q.bind(1, rowid);
    ColumnValueFault fault = ColumnValueFault::None;
    try {
      if (q.next()) fault = storedValueFault(check.bounds(i), storedValueOf(q.handle(), 1));
    } catch (const RestoreSqlFailure& e) {
      if (e.code != SQLITE_TOOBIG) throw;
      fault = check.bounds(i).kind == ColumnBounds::Text ? ColumnValueFault::TooLong : ColumnValueFault::NotNumber;
      RestoreStatement type(books, QStringLiteral("SELECT typeof(%1) FROM backup.%2 WHERE rowid = ?1")
                                       .arg(quotedName(t.columns[i]->name), quotedName(t.fileName)));
      type.bind(1, rowid);
      if (type.next() && type.text(0) == QLatin1String("blob")) fault = ColumnValueFault::Binary;
    }
    if (fault != ColumnValueFault::None) return check.refusal(i, fault, row);
  }
  return QString();
}

// The columns SQLite names in a refusal of a constraint ("NOT NULL constraint
// failed: anbar.VATType", "UNIQUE constraint failed: anbar.kala,
// anbar.anbarnum", "… failed: index 'ix_name'"), as the program names them.
QString constraintColumns(const QString& error) {
  const qsizetype colon = error.indexOf(QStringLiteral("failed: "));
  if (colon < 0) return QString();
  const QString what = error.mid(colon + 8).trimmed();
  if (what.startsWith(QLatin1String("index '"))) {
    const QString index = what.mid(7).section(QLatin1Char('\''), 0, 0);
    for (const IndexDef& i : schemaIndexes())
      if (i.name.compare(index, Qt::CaseInsensitive) == 0) return i.columns.join(QStringLiteral(", "));
    return index;
  }
  QStringList columns;
  for (const QString& qualified : what.split(QStringLiteral(", "))) columns << qualified.section(QLatin1Char('.'), -1);
  return columns.join(QStringLiteral(", "));
}

// The copy of a table's rows failed: copies them one at a time to find the
// first row the program's definitions refuse, and gives the refusal.
QString refusedRowOf(sqlite3* books, const RestoredTable& t, const QString& insert, const RestoreSqlFailure& whole) {
  const RestoredTableCheck check = t.check();
  RestoreStatement rows(
      books, QStringLiteral("SELECT rowid, %1 FROM backup.%2 ORDER BY rowid")
                 .arg(t.key ? quotedName(t.key->name) : QStringLiteral("rowid"), quotedName(t.fileName)));
  RestoreStatement one(books, insert + QStringLiteral(" WHERE rowid = ?1"));
  while (rows.next()) {
    try {
      one.reset();
      one.bind(1, rows.integer(0)).run();
    } catch (const RestoreSqlFailure& e) {
      const QString row = restoreRowName(check, rows, 1, rows.integer(0));
      const QString table = ltrIsolate(t.fileName);
      switch (e.code) {
        case SQLITE_CONSTRAINT_NOTNULL:
          return restoretext::valueMissing(table, ltrIsolate(constraintColumns(e.text)), row);
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
          return restoretext::valueRepeated(table, ltrIsolate(constraintColumns(e.text)), row);
        case SQLITE_MISMATCH:
          return restoretext::valueRefused(table, ltrIsolate(t.key ? t.key->name : QString()), row,
                                           restoretext::notAWholeNumber());
        case SQLITE_TOOBIG: {
          const QString refusal = refusedValueOfRow(books, t, rows.integer(0), row);
          if (!refusal.isEmpty()) return refusal;
          [[fallthrough]];
        }
        default:
          return restoretext::rowsNotCopied(table) + QStringLiteral("\r\n") + row + QStringLiteral("\r\n") +
                 ltrIsolate(e.text);
      }
    }
  }
  return restoretext::rowsNotCopied(ltrIsolate(t.fileName)) + QStringLiteral("\r\n") + ltrIsolate(whole.text);
}

QList<RestoredTable> restoredTables(sqlite3* books) {
  QHash<QString, QString> fileTables;  // lower-case name -> name
  {
    RestoreStatement q(books, QStringLiteral("SELECT name FROM backup.sqlite_master WHERE type = 'table'"));
    while (q.next()) fileTables.insert(q.text(0).toLower(), q.text(0));
  }
  QList<RestoredTable> out;
  for (const TableDef& def : schemaTables()) {
    RestoredTable t;
    t.def = &def;
    t.fileName = fileTables.value(def.name.toLower());
    if (t.fileName.isEmpty()) continue;
    QSet<QString> fileColumns;
    {
      RestoreStatement q(books, QStringLiteral("SELECT lower(name) FROM pragma_table_info(?1, 'backup')"));
      q.bind(1, t.fileName);
      while (q.next()) fileColumns << q.text(0);
    }
    for (const ColumnDef& c : def.columns)
      if (fileColumns.contains(c.name.toLower())) t.columns << &c;
    const ColumnDef* key = rowNumberColumn(def);
    if (key && fileColumns.contains(key->name.toLower())) t.key = key;
    if (!t.columns.isEmpty()) out << t;
  }
  return out;
}

// The file's counter of the table's autonumber, when it has one: the last
// key given, which must be a key the column can take.
std::optional<qint64> fileKeyCounter(sqlite3* books, const RestoredTable& t) {
  RestoreStatement q(books, QStringLiteral("SELECT seq, typeof(seq) = 'integer' AND seq BETWEEN 0 AND 2147483647 "
                                           "FROM backup.sqlite_sequence WHERE lower(name) = lower(?1)"));
  q.bind(1, t.def->name);
  std::optional<qint64> last;
  while (q.next()) {
    if (q.integer(1) == 0) {
      QString value = q.isNull(0) ? QStringLiteral("NULL") : q.text(0);
      if (value.size() > 40) value = value.left(40) + QStringLiteral("…");
      throw AppError(restoretext::keyCounterRefused(ltrIsolate(t.fileName), ltrIsolate(value)));
    }
    last = std::max(last.value_or(0), q.integer(0));
  }
  return last;
}

void copyTableRows(sqlite3* books, const RestoredTable& t, bool fileHasCounters, RestoredKeysCheck& keys) {
  const QString source = QStringLiteral("backup.") + quotedName(t.fileName);
  QStringList names;
  for (const ColumnDef* c : t.columns) names << quotedName(c->name);
  // A table whose rows have no number of their own keeps the file's rowids,
  // so that a refusal after the copy names the row as the file has it.
  const bool ownNumber = rowNumberColumn(*t.def) != nullptr;
  const QString rowid = ownNumber ? QString() : QStringLiteral("rowid, ");
  const QString list = names.join(QStringLiteral(", "));
  const QString insert = QStringLiteral("INSERT INTO main.%1 (%2%3) SELECT %2%3 FROM %4")
                             .arg(quotedName(t.def->name), rowid, list, source);
  try {
    runRestoreSql(books, insert);
  } catch (const RestoreSqlFailure& e) {
    throw AppError(refusedRowOf(books, t, insert, e));
  }
  const QString refused = firstRefusedValue(books, t, keys);
  if (!refused.isEmpty()) throw AppError(refused);
  if (!fileHasCounters || !t.key || t.key->type != ColType::AutoNumber) return;
  const std::optional<qint64> last = fileKeyCounter(books, t);
  if (!last) return;
  RestoreStatement(books, QStringLiteral("UPDATE main.sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2"))
      .bind(1, t.def->name)
      .bind(2, *last)
      .run();
  RestoreStatement(books, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                                         "(SELECT 1 FROM main.sqlite_sequence WHERE name = ?1)"))
      .bind(1, t.def->name)
      .bind(2, *last)
      .run();
}

}  // namespace

QString sqliteBackupDefinitionRefusal(sqlite3* file) {
  try {
    return definitionRefusal(file);
  } catch (const RestoreSqlFailure& e) {
    return restoretext::fileDamaged() + QStringLiteral("\r\n") + ltrIsolate(e.text);
  }
}

QString sqliteBackupViewRefusal(sqlite3* file, bool currentLayout) {
  QHash<QString, QString> ownViewSql;
  const Dialect sqlite(Engine::SQLite);
  for (const ViewDef& v : schemaViews()) ownViewSql.insert(v.name.toLower(), createViewSql(v, sqlite));
  try {
    for (const FileSchemaItem& item : schemaItemsOf(file)) {
      if (item.type != QLatin1String("view")) continue;
      const auto own = ownViewSql.constFind(item.name.toLower());
      if (own == ownViewSql.constEnd() || (currentLayout && *own != item.sql)) return foreignSchemaItem(item);
    }
  } catch (const RestoreSqlFailure& e) {
    return restoretext::fileDamaged() + QStringLiteral("\r\n") + ltrIsolate(e.text);
  }
  return QString();
}

bool sqliteFileHoldsForeignObjects(sqlite3* file) {
  try {
    for (const FileSchemaItem& item : schemaItemsOf(file))
      if (!programMakes(item)) return true;
  } catch (const RestoreSqlFailure& e) {
    throw AppError(ltrIsolate(e.text));
  }
  return false;
}

void dropForeignObjects(sqlite3* file) {
  try {
    // Deleted rows leave no trace in the file's free pages.
    runRestoreSql(file, QStringLiteral("PRAGMA secure_delete=ON"));
    dropItems(file, [](const FileSchemaItem& item) { return !programMakes(item); });
    for (const FileSchemaItem& item : schemaItemsOf(file))
      if (!programMakes(item)) throw AppError(foreignSchemaItem(item));
  } catch (const RestoreSqlFailure& e) {
    throw AppError(ltrIsolate(e.text));
  }
}

void dropProgramObjects(sqlite3* file) {
  try {
    dropItems(file, [](const FileSchemaItem& item) {
      return programMakes(item) && !item.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) &&
             (item.type == QLatin1String("table") || item.type == QLatin1String("view"));
    });
  } catch (const RestoreSqlFailure& e) {
    throw AppError(ltrIsolate(e.text));
  }
}

void copySqliteBackupRows(sqlite3* books, const QString& source) {
  bool attached = false;
  bool begun = false;
  // No value larger than the widest row of the program's comes into memory:
  // SQLite refuses to read it (SQLITE_TOOBIG), and the value is then named.
  const int lengthBefore = sqlite3_limit(books, SQLITE_LIMIT_LENGTH, static_cast<int>(longestRowBytes()));
  const struct LengthBack {
    sqlite3* db;
    int length;
    ~LengthBack() { sqlite3_limit(db, SQLITE_LIMIT_LENGTH, length); }
  } lengthBack{books, lengthBefore};
  try {
    // The rows as the file holds them, whatever the order of the tables.
    runRestoreSql(books, QStringLiteral("PRAGMA foreign_keys=OFF"));
    RestoreStatement(books, QStringLiteral("ATTACH DATABASE ?1 AS backup")).bind(1, source).run();
    attached = true;
    runRestoreSql(books, QStringLiteral("BEGIN IMMEDIATE"));
    begun = true;
    bool counters = false;
    {
      RestoreStatement q(books, QStringLiteral("SELECT count(*) FROM backup.sqlite_master WHERE type = 'table' AND "
                                               "name = 'sqlite_sequence'"));
      counters = q.next() && q.integer(0) > 0;
    }
    RestoredKeysCheck keys;
    for (const RestoredTable& t : restoredTables(books)) copyTableRows(books, t, counters, keys);
    const QString dangling = keys.finish();
    if (!dangling.isEmpty()) throw AppError(dangling);
    runRestoreSql(books, QStringLiteral("COMMIT"));
    begun = false;
    runRestoreSql(books, QStringLiteral("DETACH DATABASE backup"));
  } catch (const RestoreSqlFailure& e) {
    if (begun) sqlite3_exec(books, "ROLLBACK", nullptr, nullptr, nullptr);
    if (attached) sqlite3_exec(books, "DETACH DATABASE backup", nullptr, nullptr, nullptr);
    if (e.code == SQLITE_BUSY || e.code == SQLITE_LOCKED || (e.code & 0xff) == SQLITE_BUSY)
      throw AppError(restoretext::fileBusy());
    throw AppError(restoretext::fileRowsNotCopied() + QStringLiteral("\r\n") + ltrIsolate(e.text));
  } catch (...) {
    if (begun) sqlite3_exec(books, "ROLLBACK", nullptr, nullptr, nullptr);
    if (attached) sqlite3_exec(books, "DETACH DATABASE backup", nullptr, nullptr, nullptr);
    throw;
  }
}
