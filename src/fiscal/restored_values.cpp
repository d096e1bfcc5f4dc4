/*
 * Judges restored rows against the schema, value by value and then key by key. RestoredTableCheck
 * holds the bounds of the columns a file gives and words the refusals. RestoredKeysCheck turns the
 * schema's keys and references into rules once, maps them onto a table's columns in start, judges
 * a row in take, and in finish settles the references to tables that were not complete when the
 * row came. The sets of keys outlive a single table, which lets a live table and its archive twin
 * share one key. The check given to start is held by address and must live until the table's last
 * row is taken.
 */
#include "fiscal/restored_values.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <vector>

#include "books/schema/schema.h"
#include "fiscal/sqlite_restore_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"

namespace {

// A value of the file shown in a refusal, no longer than a line.
QString shownValue(const QString& value) { return value.size() > 40 ? value.left(40) + QStringLiteral("…") : value; }

}  // namespace

// Picks the column that names a row in refusals, by falling preference: an auto number, a whole
// number kept single throughout, then a primary key of one whole-number column. Null means that
// rows are named by their place.
const ColumnDef* rowNumberColumn(const TableDef& t) {
  for (const ColumnDef& c : t.columns)
    if (c.type == ColType::AutoNumber) return &c;
  // A key the program keeps single (an invoice's).
  for (const ColumnDef& c : t.columns)
    if (c.single == KeptSingle::Every && (c.type == ColType::Integer || c.type == ColType::BigInt)) return &c;
  if (t.primaryKey.size() != 1) return nullptr;
  for (const ColumnDef& c : t.columns)
    if (c.name.compare(t.primaryKey.first(), Qt::CaseInsensitive) == 0 &&
        (c.type == ColType::Integer || c.type == ColType::SmallInt || c.type == ColType::BigInt))
      return &c;
  return nullptr;
}

RestoredTableCheck::RestoredTableCheck(const TableDef& table, const QString& fileName,
                                       const QList<const ColumnDef*>& columns)
    : table_(&table), fileName_(fileName), columns_(columns) {
  const ColumnDef* key = rowNumberColumn(table);
  for (qsizetype i = 0; i < columns_.size(); ++i) {
    bounds_ << columnBounds(*columns_[i]);
    // Compared by address, so the columns must point into this same table's definition. A file
    // that lacks the row-number column leaves key_ unset, and rowName then falls back to the
    // place.
    if (columns_[i] == key) key_ = i;
  }
}

void RestoredTableCheck::narrowWidth(qsizetype column, int width) {
  ColumnBounds& b = bounds_[column];
  // Bounds are narrowed, not widened: a width of zero or less, or one no smaller than the present
  // one, changes nothing.
  if (b.kind != ColumnBounds::Text || width <= 0 || width >= b.width) return;
  if (b.dateForms) {
    // Judged once the upgrade has made it (two-digit years), or not by its
    // form at all: an earlier layout's form is not the program's.
    if (upgradedForms_.isEmpty()) upgradedForms_ = QList<DateForms>(bounds_.size());
    // A date of 10 characters narrowed to 8 lacks just its century, so its forms are set aside for
    // upgradedDateFault; narrowed to any other width, its form is not judged at all.
    if (width == b.width - 2) upgradedForms_[column] = b.dateForms;
    b.dateForms = {};
  }
  b.width = width;
}

ColumnValueFault RestoredTableCheck::upgradedDateFault(qsizetype column, QByteArrayView value) const {
  if (upgradedForms_.isEmpty() || !upgradedForms_[column]) return ColumnValueFault::None;
  // As the upgrade does it: "13" in front of a value of the earlier width,
  // and its empty mask the current one.
  QByteArray upgraded = value.size() == bounds_[column].width ? QByteArray("13") + value.toByteArray() : value.toByteArray();
  // A value "98/05/12" in a column narrowed to 8 is "1398/05/12" by now, while an empty "__/__/__"
  // has become "13__/__/__" and is put back to the empty mask before the form is judged.
  if (upgraded == "13__/__/__") upgraded = "____/__/__";
  return inDateForm(upgradedForms_[column], upgraded) ? ColumnValueFault::None : ColumnValueFault::NotDate;
}

QString RestoredTableCheck::rowName(const QString* keyText, qint64 place) const {
  if (key_ >= 0 && keyText)
    return restoretext::rowByKey(ltrIsolate(columns_[key_]->name), ltrIsolate(shownValue(*keyText)));
  return restoretext::rowByPlace(ltrIsolate(QString::number(place)));
}

QString RestoredTableCheck::refusal(qsizetype column, ColumnValueFault fault, const QString& row) const {
  const QString table = ltrIsolate(fileName_);
  const QString name = ltrIsolate(columns_[column]->name);
  // Missing has a sentence of its own, since restoredFaultText gives an empty text for it.
  if (fault == ColumnValueFault::Missing) return restoretext::valueMissing(table, name, row);
  return restoretext::valueRefused(table, name, row, restoredFaultText(fault, bounds_[column]));
}

void RestoredTableCheck::refuse(qsizetype column, ColumnValueFault fault, const QString& row) const {
  throw AppError(refusal(column, fault, row));
}

QString restoredFaultText(ColumnValueFault fault, const ColumnBounds& b) {
  switch (fault) {
    case ColumnValueFault::Binary:
      return restoretext::binaryData();
    case ColumnValueFault::NotUtf8:
      return restoretext::notUtf8();
    case ColumnValueFault::Nul:
      return restoretext::nulCharacter();
    case ColumnValueFault::TooLong:
      return restoretext::textTooLong(b.width);
    case ColumnValueFault::NotNumber:
      return restoretext::notANumber();
    case ColumnValueFault::NotWhole:
      return restoretext::notAWholeNumber();
    case ColumnValueFault::OutOfRange:
      return restoretext::numberOutOfRange();
    case ColumnValueFault::NotIdentity:
      return restoretext::notAnIdentity();
    case ColumnValueFault::NotDate:
      return restoretext::notADate();
    case ColumnValueFault::Missing:
    case ColumnValueFault::None:
      break;
  }
  return QString();
}

// An upper estimate of a row's length over all the schema's tables, worked out once. A character
// counts as 4 bytes, the longest in UTF-8, any value that is not text as 64, and each value has
// one byte more for its separator: a text of 50 beside an integer gives 201 + 65 = 266.
qsizetype longestRowBytes() {
  static const qsizetype longest = [] {
    constexpr qsizetype kBytesPerCharacter = 4;
    constexpr qsizetype kOtherValue = 64;
    qsizetype widest = 0;
    for (const TableDef& t : schemaTables()) {
      qsizetype row = 0;
      for (const ColumnDef& c : t.columns) {
        const ColumnBounds b = columnBounds(c);
        row += (b.kind == ColumnBounds::Text ? kBytesPerCharacter * b.width : kOtherValue) + 1;
      }
      widest = std::max(widest, row);
    }
    return widest;
  }();
  return longest;
}

// ---------------------------------------------------------------- keys

namespace {

// Both parts are lowered so that names match whatever their case; buildRules and finishTable split
// the result at the dot again.
QString keyName(const QString& table, const QString& column) { return table.toLower() + QLatin1Char('.') + column.toLower(); }

// The archive twin of each live table that has one, by lower-case name.
const QHash<QString, QString>& archiveTwins() {
  static const QHash<QString, QString> twins = [] {
    QHash<QString, QString> out;
    for (const TableDef& t : schemaTables())
      if (!t.archiveOf.isEmpty()) out.insert(t.archiveOf.toLower(), t.name);
    return out;
  }();
  return twins;
}

// What a table's rows must keep, as its columns: the keys that make a row
// single, and the references to other tables' rows.
struct KeyRule {
  QStringList columns;
  QString group;  // the rows that share the key: lower-case table (and twin) and columns
  bool belowZero = false;  // only the values below zero
  QString index;  // the unique index that holds it, lower case
};
struct ReferenceRule {
  QString column;
  QString referred;  // as the schema names it
  QStringList targets;  // "table.column" in lower case: the table, and its archive twin
  // When set, the reference binds just the rows whose whenColumn holds one of whenValues.
  QString whenColumn;
  QStringList whenValues;
  // Zero and negative values then name no row and are passed over.
  bool aboveZero = false;
};
struct TableRules {
  QList<KeyRule> keys;
  QList<ReferenceRule> references;
  QStringList kept;  // lower-case columns other tables' rows name
};

bool plainColumn(const TableDef& t, const QString& name) {
  for (const ColumnDef& c : t.columns)
    if (c.name.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Works in two passes: the first gathers each table's keys and references, the second tells every
// referred table which of its columns must be remembered while its rows go by.
QHash<QString, TableRules> buildRules() {
  QHash<QString, TableRules> rules;
  for (const TableDef& t : schemaTables()) {
    TableRules& r = rules[t.name.toLower()];
    const auto addKey = [&](const QStringList& columns, const QString& group, bool belowZero,
                            const QString& index = QString()) {
      for (const QString& c : columns)
        if (!plainColumn(t, c)) return;  // an expression's index stays the database's
      // The first rule of a group stands. A unique index over the primary key's columns therefore
      // adds nothing, and leaving that index out later does not release the primary key.
      for (const KeyRule& k : r.keys)
        if (k.group == group) return;
      r.keys.append({columns, group, belowZero, index.toLower()});
    };
    const QString own = t.name.toLower() + QLatin1Char('|');
    if (!t.primaryKey.isEmpty()) addKey(t.primaryKey, own + t.primaryKey.join(QLatin1Char(',')).toLower(), false);
    for (const IndexDef& i : schemaIndexes())
      if (i.unique && i.where.isEmpty() && i.table.compare(t.name, Qt::CaseInsensitive) == 0)
        addKey(i.columns, own + i.columns.join(QLatin1Char(',')).toLower(), false, i.name);
    // An archive table takes its live table's name here, so that both feed one set: for a table
    // named live, the column id of either gives the group "live|id", and a value in one is refused
    // as repeated in the other.
    const QString across = (t.archiveOf.isEmpty() ? t.name : t.archiveOf).toLower() + QLatin1Char('|');
    for (const ColumnDef& c : t.columns) {
      if (c.type == ColType::AutoNumber) addKey({c.name}, own + c.name.toLower(), false);
      if (c.single != KeptSingle::No)
        addKey({c.name}, across + c.name.toLower(), c.single == KeptSingle::BelowZero);
    }
    for (const ForeignKeyDef& fk : t.foreignKeys) {
      // A reference of several columns is not followed, because the referred keys are remembered
      // one column at a time.
      if (fk.columns.size() != 1) continue;
      r.references.append({fk.columns.first(), fk.refTable, {keyName(fk.refTable, fk.refColumns.first())}, {}, {},
                           false});
    }
    for (const ColumnDef& c : t.columns) {
      if (c.names.table.isEmpty()) continue;
      // Unlike a foreign key, such a reference may be met by a row of the live table or of its
      // archive twin.
      QStringList targets{keyName(c.names.table, c.names.column)};
      const QString twin = archiveTwins().value(c.names.table.toLower());
      if (!twin.isEmpty()) targets << keyName(twin, c.names.column);
      r.references.append({c.name, c.names.table, targets, c.names.whenColumn, c.names.whenValues, true});
    }
  }
  // The columns each table keeps for the references to it.
  QHash<QString, TableRules> out = rules;
  // The loop reads rules and writes to the copy, since out[table] may insert an entry and would
  // upset a walk over the same hash.
  for (const TableRules& r : std::as_const(rules))
    for (const ReferenceRule& ref : r.references)
      for (const QString& target : ref.targets) {
        const QString table = target.section(QLatin1Char('.'), 0, 0);
        QStringList& kept = out[table].kept;
        const QString column = target.section(QLatin1Char('.'), 1);
        if (!kept.contains(column)) kept << column;
      }
  return out;
}

const QHash<QString, TableRules>& tableRules() {
  static const QHash<QString, TableRules> rules = buildRules();
  return rules;
}

}  // namespace

struct RestoredKeysCheck::State {
  // The values of the rows so far of a key's group.
  struct KeySet {
    // Keys of one whole-number column go here as numbers; the others go to tuples in the encoded
    // form that take builds.
    QSet<qint64> wholes;
    QSet<QByteArray> tuples;
  };

  // The keys of a column other tables' rows name, as the rows gave them.
  struct ReferredKeys {
    std::vector<qint64> keys;
    bool sorted = true;
    bool complete = false;  // every row of its table is in
    // Sorts at the first look-up if the keys came out of order: 1, 2, 3 needs no sort, 1, 3, 2
    // needs one. The callers ask once the table is complete, so the list does not grow between
    // look-ups.
    bool contains(qint64 key) {
      if (!sorted) {
        std::sort(keys.begin(), keys.end());
        sorted = true;
      }
      return std::binary_search(keys.begin(), keys.end(), key);
    }
    void add(qint64 key) {
      if (!keys.empty() && keys.back() > key) sorted = false;
      keys.push_back(key);
    }
  };
  const RestoredTableCheck* check = nullptr;
  QString table;  // lower case
  // Ordered maps, because the rules below keep pointers to their values and a std::map does not
  // move its entries when others are added.
  std::map<QString, KeySet> sets;
  std::map<QString, ReferredKeys> referred;
  // The current table's rules, as its columns' places.
  struct Key {
    QList<qsizetype> columns;
    KeySet* set = nullptr;
    bool belowZero = false;
    bool single = false;  // one whole-number column
    QString names;
  };
  struct Reference {
    qsizetype column = -1;
    // Stays -1 for a reference that binds whatever the row's other columns hold.
    qsizetype when = -1;
    QList<QByteArray> whenValues;
    bool aboveZero = false;
    QString referred;
    QList<ReferredKeys*> targets;
  };
  QList<Key> keys;
  QList<Reference> references;
  QList<std::pair<qsizetype, ReferredKeys*>> kept;
  // Marks the columns whose values take looks at; the caller must fill at least these.
  QList<bool> read;
  // A reference to a table still to come: judged at the end.
  struct Deferred {
    qint64 key = 0;
    QList<ReferredKeys*> targets;
    QString refusal;
  };
  QList<Deferred> deferred;
  QStringList leftOut;  // unique indexes the tables lack

  // Marks the open table's keys as complete, so that a reference missing from them can be refused
  // at once. With no table open it does nothing, which lets start and finish both call it.
  void finishTable() {
    if (table.isEmpty()) return;
    for (auto& [name, keys] : referred)
      if (name.section(QLatin1Char('.'), 0, 0) == table) keys.complete = true;
    table.clear();
  }
};

RestoredKeysCheck::RestoredKeysCheck() : d_(std::make_unique<State>()) {}
RestoredKeysCheck::~RestoredKeysCheck() = default;

// Takes effect at the next start, which skips the rules of these indexes; names are lowered to
// match KeyRule::index.
void RestoredKeysCheck::leaveOutIndexes(const QStringList& indexes) {
  for (const QString& i : indexes) d_->leftOut << i.toLower();
}

void RestoredKeysCheck::start(const RestoredTableCheck& check) {
  // Closes the table before this one, which makes its keys final for the rows to come.
  d_->finishTable();
  d_->check = &check;
  d_->table = check.table().name.toLower();
  d_->keys.clear();
  d_->references.clear();
  d_->kept.clear();
  d_->read = QList<bool>(check.size(), false);
  const auto columnOf = [&](const QString& name) -> qsizetype {
    for (qsizetype i = 0; i < check.size(); ++i)
      if (check.columns()[i]->name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  };
  // Values of other kinds are not compared as keys, so a key that contains one is dropped.
  const auto readable = [&](qsizetype i) {
    const ColumnBounds::Kind kind = check.bounds(i).kind;
    return kind == ColumnBounds::Whole || kind == ColumnBounds::Text;
  };
  const TableRules rules = tableRules().value(d_->table);
  for (const KeyRule& k : rules.keys) {
    if (!k.index.isEmpty() && d_->leftOut.contains(k.index)) continue;
    State::Key key;
    bool whole = true;
    for (const QString& c : k.columns) {
      const qsizetype at = columnOf(c);
      // A column the file does not give is NULL in every row: no two rows
      // share the key.
      if (at < 0 || !readable(at)) {
        // The whole key goes, not this column alone: judged by its remaining columns, rows that
        // differ here would look repeated.
        key.columns.clear();
        break;
      }
      whole = whole && check.bounds(at).kind == ColumnBounds::Whole;
      key.columns << at;
    }
    if (key.columns.isEmpty()) continue;
    // Found again when the archive twin starts, with the values of the live table's rows still in
    // it, or the other way round.
    key.set = &d_->sets[k.group];
    key.belowZero = k.belowZero;
    key.single = whole && key.columns.size() == 1;
    key.names = k.columns.join(QStringLiteral(", "));
    for (qsizetype at : key.columns) d_->read[at] = true;
    d_->keys << key;
  }
  for (const ReferenceRule& r : rules.references) {
    State::Reference ref;
    ref.column = columnOf(r.column);
    if (ref.column < 0 || check.bounds(ref.column).kind != ColumnBounds::Whole) continue;
    if (!r.whenColumn.isEmpty()) {
      ref.when = columnOf(r.whenColumn);
      // Without the column that tells which rows name one, none does.
      if (ref.when < 0 || check.bounds(ref.when).kind != ColumnBounds::Text) continue;
      for (const QString& v : r.whenValues) ref.whenValues << v.toUtf8();
      d_->read[ref.when] = true;
    }
    ref.aboveZero = r.aboveZero;
    ref.referred = r.referred;
    // For a table not yet started this makes an empty, incomplete entry, which defers the
    // judgement of references to it.
    for (const QString& target : r.targets) ref.targets << &d_->referred[target];
    d_->read[ref.column] = true;
    d_->references << ref;
  }
  for (const QString& column : rules.kept) {
    const qsizetype at = columnOf(column);
    if (at < 0 || check.bounds(at).kind != ColumnBounds::Whole) continue;
    State::ReferredKeys& keys = d_->referred[keyName(d_->table, column)];
    // Emptied in place, as references taken earlier may already point to this entry. It stays
    // incomplete while its own table is read, so a row that refers to its own table is judged at
    // the end.
    keys.keys.clear();
    keys.sorted = true;
    keys.complete = false;
    d_->kept.append({at, &keys});
    d_->read[at] = true;
  }
}

bool RestoredKeysCheck::reads(qsizetype column) const { return d_->read.value(column, false); }

// Gives an empty text for a row that passes, else the first refusal: keys come before references,
// and the keys other tables may name are added last.
QString RestoredKeysCheck::take(const QList<KeyValue>& values, const std::function<QString()>& row) {
  const RestoredTableCheck& check = *d_->check;
  const QString table = ltrIsolate(check.fileName());
  for (const State::Key& k : d_->keys) {
    bool repeated = false;
    if (k.single) {
      const KeyValue& v = values[k.columns.first()];
      // As in SQL, a NULL repeats nothing. Under a rule for values below zero, two rows with 5
      // pass and two with -5 do not.
      if (v.null || (k.belowZero && v.whole >= 0)) continue;
      repeated = k.set->wholes.contains(v.whole);
      if (!repeated) k.set->wholes.insert(v.whole);
    } else {
      // Each part carries a type letter, and a text its length as well, so that parts cannot run
      // together: "ab" with "c" and "a" with "bc" give different tuples.
      QByteArray tuple;
      bool null = false;
      for (qsizetype at : k.columns) {
        const KeyValue& v = values[at];
        if (v.null) {
          null = true;
          break;
        }
        if (check.bounds(at).kind == ColumnBounds::Whole) {
          tuple += 'i';
          tuple.append(reinterpret_cast<const char*>(&v.whole), sizeof v.whole);
        } else {
          const qint32 size = static_cast<qint32>(v.text.size());
          tuple += 't';
          tuple.append(reinterpret_cast<const char*>(&size), sizeof size);
          tuple += v.text;
        }
      }
      if (null) continue;
      repeated = k.set->tuples.contains(tuple);
      if (!repeated) k.set->tuples.insert(tuple);
    }
    if (repeated) return restoretext::valueRepeated(table, ltrIsolate(k.names), row());
  }
  for (const State::Reference& r : d_->references) {
    const KeyValue& v = values[r.column];
    if (v.null || (r.aboveZero && v.whole <= 0)) continue;
    if (r.when >= 0 && (values[r.when].null || !r.whenValues.contains(values[r.when].text))) continue;
    bool complete = true;
    bool found = false;
    for (State::ReferredKeys* keys : r.targets) {
      // A key found in one complete target settles the reference. A key found in none is refused
      // now only if all the targets are complete; with the live table read and its twin still to
      // come, it waits.
      complete = complete && keys->complete;
      if (keys->complete && keys->contains(v.whole)) found = true;
    }
    if (found) continue;
    // Worded now even if the judgement waits, because finish no longer has the row to name.
    const QString refusal = restoretext::referenceMissing(table, ltrIsolate(check.columns()[r.column]->name), row(),
                                                          ltrIsolate(r.referred));
    if (complete) return refusal;
    d_->deferred.append({v.whole, r.targets, refusal});
  }
  for (const auto& [column, keys] : d_->kept)
    if (!values[column].null) keys->add(values[column].whole);
  return QString();
}

// Runs rows already in the database through the same start and take as a file's rows, so that
// their keys count when other rows repeat or refer to them.
void RestoredKeysCheck::takeStoredRows(Database& db, const TableDef& table) {
  QList<const ColumnDef*> columns;
  for (const ColumnDef& c : table.columns) columns << &c;
  const RestoredTableCheck check(table, table.name, columns);
  start(check);
  QStringList names;
  QList<qsizetype> places;
  // Selects just the columns that the rules read; a table without any is not queried, yet still
  // ends as complete.
  for (qsizetype i = 0; i < check.size(); ++i)
    if (reads(i)) {
      names << check.columns()[i]->name;
      places << i;
    }
  if (!names.isEmpty()) {
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), table.name));
    q.setForwardOnly(true);
    // One slot for each column, because take finds values by the column's place and not by its
    // place in the query.
    QList<KeyValue> values(check.size());
    while (q.next()) {
      for (qsizetype k = 0; k < places.size(); ++k) {
        const QVariant v = q.value(static_cast<int>(k));
        KeyValue& kv = values[places[k]];
        kv.null = v.isNull();
        if (check.bounds(places[k]).kind == ColumnBounds::Whole)
          kv.whole = v.toLongLong();
        else
          kv.text = v.toString().toUtf8();
      }
      // The books' own rows hold what the program wrote: no refusal of
      // theirs, but their keys are kept.
      take(values, [] { return QString(); });
    }
  }
  d_->finishTable();
  // The check is local to this call, so its address must not outlive it; start has to come before
  // the next take.
  d_->check = nullptr;
}

QString RestoredKeysCheck::finish() {
  d_->finishTable();
  // Targets whose table never came become complete and empty, so a deferred reference to them is
  // refused.
  for (auto& [name, keys] : d_->referred) keys.complete = true;
  for (State::Deferred& r : d_->deferred) {
    bool found = false;
    for (State::ReferredKeys* keys : r.targets) found = found || keys->contains(r.key);
    // The first unmet reference in the order the rows were taken is the one reported.
    if (!found) return r.refusal;
  }
  d_->deferred.clear();
  return QString();
}
