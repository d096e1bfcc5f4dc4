#include "books/books_writer.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

#include "books/column_values_texts.h"
#include "books/fiscal_year.h"
#include "books/open_on_connection.h"
#include "books/schema/column_values.h"
#include "books/schema/schema.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/input_clean.h"

// What the door knows of a table: its columns by lower-case name, their
// bounds and the parts of the row's moment they hold.
struct DoorTableFacts {
  const TableDef* def = nullptr;
  QHash<QString, int> index;
  QList<ColumnBounds> bounds;
  QString momentWhole, momentDate, momentTime;  // column names, where the table has them
  // A row of the year with no moment of its own: the table whose row it
  // belongs to (TableDef::yearOf), and the index of the column naming it.
  const DoorTableFacts* yearParent = nullptr;
  int yearColumn = -1;
  // The columns (lower case) by which rows of other tables name a row of
  // this one as the row whose year they belong to.
  QStringList namedForYear;
};

namespace {

using TableFacts = DoorTableFacts;

const QHash<QString, TableFacts>& allTableFacts() {
  static const QHash<QString, TableFacts> facts = [] {
    QHash<QString, TableFacts> out;
    for (const TableDef& t : schemaTables()) {
      TableFacts f;
      f.def = &t;
      for (int i = 0; i < t.columns.size(); ++i) {
        const ColumnDef& c = t.columns.at(i);
        f.index.insert(c.name.toLower(), i);
        f.bounds << columnBounds(c);
        switch (c.moment) {
          case MomentPart::Whole:
            f.momentWhole = c.name;
            break;
          case MomentPart::Date:
            f.momentDate = c.name;
            break;
          case MomentPart::Time:
            f.momentTime = c.name;
            break;
          case MomentPart::None:
            break;
        }
      }
      out.insert(t.name.toLower(), f);
    }
    for (const TableDef& t : schemaTables()) {
      if (t.yearOf.table.isEmpty()) continue;
      TableFacts& child = out[t.name.toLower()];
      TableFacts& parent = out[t.yearOf.table.toLower()];
      child.yearParent = &parent;
      child.yearColumn = child.index.value(t.yearOf.column.toLower(), -1);
      if (child.yearColumn < 0 || !parent.index.contains(t.yearOf.tableColumn.toLower()))
        throw AppError(QStringLiteral("the year of %1 names no column").arg(t.name));
      if (!parent.namedForYear.contains(t.yearOf.tableColumn.toLower()))
        parent.namedForYear << t.yearOf.tableColumn.toLower();
    }
    return out;
  }();
  return facts;
}

// The stored moment of a row of `t` as SQL, its columns after `qualifier`
// ("p." or empty); empty for a table whose rows carry no moment.
QString ownMomentSql(const Dialect& d, const TableFacts& t, const QString& qualifier) {
  if (!t.momentWhole.isEmpty()) return qualifier + t.momentWhole;
  if (t.momentDate.isEmpty()) return QString();
  if (t.momentTime.isEmpty()) return qualifier + t.momentDate;
  return d.concat(d.concat(qualifier + t.momentDate, QStringLiteral("'-'")), qualifier + t.momentTime);
}

// The moment a row of `t` belongs to the year of, as SQL over the row (the
// table named unqualified in FROM): its own, or its parent row's.
QString rowMomentSql(const Dialect& d, const TableFacts& t) {
  if (!t.yearParent) return ownMomentSql(d, t, QString());
  const TableDef& parent = *t.yearParent->def;
  return QStringLiteral("(SELECT max(%1) FROM %2 p WHERE p.%3 = %4.%5)")
      .arg(ownMomentSql(d, *t.yearParent, QStringLiteral("p.")), parent.name, t.def->yearOf.tableColumn, t.def->name,
           t.def->yearOf.column);
}

const TableFacts& factsOf(const QString& table) {
  const auto& all = allTableFacts();
  const auto it = all.constFind(table.toLower());
  if (it == all.constEnd()) throw AppError(QStringLiteral("no table of the books: ") + table);
  return *it;
}

int columnOf(const TableFacts& t, const QString& column) {
  const int i = t.index.value(column.trimmed().toLower(), -1);
  if (i < 0) throw AppError(QStringLiteral("no such column: ") + t.def->name + QLatin1Char('.') + column);
  return i;
}

const PostingMoment* postingMomentIn(const QVariant& v) {
  return v.metaType() == QMetaType::fromType<PostingMoment>() ? static_cast<const PostingMoment*>(v.constData())
                                                               : nullptr;
}

const NoteMoment* noteMomentIn(const QVariant& v) {
  return v.metaType() == QMetaType::fromType<NoteMoment>() ? static_cast<const NoteMoment*>(v.constData()) : nullptr;
}

// The refusal of a text (or a text for a number) its column cannot take.
[[noreturn]] void refuseText(const QString& table, const ColumnDef& c, const ColumnBounds& b, ColumnValueFault fault,
                             const QString& text, const QString& subject) {
  const QString field = columnFieldText(table, c.name, subject);
  switch (fault) {
    case ColumnValueFault::TooLong:
      throw ValueBeyondColumn(valuetext::textTooLong(field, columnLength(text), b.width));
    case ColumnValueFault::Nul:
      throw ValueBeyondColumn(dbtext::nulInText());
    case ColumnValueFault::NotWhole:
      throw ValueBeyondColumn(valuetext::notWhole(field, ltrIsolate(text)));
    case ColumnValueFault::OutOfRange:
      throw ValueBeyondColumn(valuetext::textBeyondColumn(field, ltrIsolate(text)));
    default:
      throw ValueBeyondColumn(valuetext::notAValue(field, ltrIsolate(text.left(40))));
  }
}

// The text a whole number is stored as in a text column, alike on both
// engines; false for a fraction (each engine spells its own).
bool wholeNumberText(const QVariant& v, QString* text) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      const double x = v.toDouble();
      if (!std::isfinite(x) || x != std::trunc(x) || std::fabs(x) >= 0x1p53) return false;
      *text = QString::number(static_cast<qint64>(x));
      return true;
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt:
      *text = QString::number(v.toULongLong());
      return true;
    default:
      *text = QString::number(v.toLongLong());
      return true;
  }
}

// The writers open on each connection of this thread.
using OpenWriters = OpenOnConnection<TableWriter>;

QString joinedMarks(qsizetype n) {
  QStringList marks;
  for (qsizetype i = 0; i < n; ++i) marks << QStringLiteral("?");
  return marks.join(QLatin1Char(','));
}

}  // namespace

QVariant momentValue(const PostingMoment& at) { return QVariant::fromValue(at); }
QVariant momentValue(const NoteMoment& at) { return QVariant::fromValue(at); }

RowFilter filterOf(Database& db, const QList<Condition>& conditions) {
  QVariantList values;
  QString where = whereClause(db, conditions, values);
  if (where.startsWith(QLatin1String(" WHERE "))) where = where.mid(7);
  return {where, values};
}

struct TableWriter::Plan {
  const DoorTableFacts* facts = nullptr;
  QList<int> columns;
  QString sql;  // the insert
  // A row of the year: whether the columns leave out a part of its moment
  // (or the column naming the row whose year it belongs to), the place of
  // that naming column, and the places of the columns by which rows of
  // other tables name this row as theirs.
  bool leavesMomentOut = false;
  int yearLinkAt = -1;
  QList<int> namedForYearAt;
};

TableWriter::TableWriter(const Key&, Transaction& tx, Kind kind, BooksTransaction* books)
    : db_(tx.database()), tx_(tx), kind_(kind), books_(books) {
  before_ = OpenWriters::open(&db_, this);
}

TableWriter::~TableWriter() { OpenWriters::close(&db_, this, &TableWriter::before_); }

TableWriter* openWriterOf(Database& db) {
  for (TableWriter* w = OpenWriters::innermost(&db); w; w = w->before_)
    if (w->tx_.active()) return w;
  return nullptr;
}

TableWriter& TableWriter::of(Database& db) {
  if (TableWriter* w = openWriterOf(db)) return *w;
  throw AppError(QStringLiteral("a write of the books outside a transaction"));
}

void runInOwnBooksTransaction(Database& db, const std::function<void(TableWriter&)>& work) {
  BooksTransaction tx(db);
  work(tx.writer());
  tx.commit();
}

void TableWriter::refuseEnded() const {
  if (!tx_.active()) throw AppError(QStringLiteral("a write of the books through a transaction that has ended"));
}

const TableWriter::Plan& TableWriter::plan(const QString& table, const QString& columns) {
  thread_local QHash<QString, Plan> plans;
  const QString key = table + QLatin1Char('|') + columns;
  auto it = plans.constFind(key);
  if (it != plans.constEnd()) return *it;
  Plan p;
  p.facts = &factsOf(table);
  QStringList names;
  if (!columns.trimmed().isEmpty())
    for (const QString& c : columns.split(QLatin1Char(','))) {
      const int i = columnOf(*p.facts, c);
      p.columns << i;
      names << p.facts->def->columns.at(i).name;
    }
  const TableFacts& t = *p.facts;
  if (t.def->yearRows) {
    for (const QString& part : {t.momentWhole, t.momentDate, t.momentTime})
      if (!part.isEmpty() && !p.columns.contains(t.index.value(part.toLower()))) p.leavesMomentOut = true;
    if (t.yearParent) {
      p.yearLinkAt = static_cast<int>(p.columns.indexOf(t.yearColumn));
      if (p.yearLinkAt < 0) p.leavesMomentOut = true;
    }
    for (qsizetype k = 0; k < p.columns.size(); ++k)
      if (t.namedForYear.contains(t.def->columns.at(p.columns.at(k)).name.toLower()))
        p.namedForYearAt << static_cast<int>(k);
  }
  p.sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(p.facts->def->name)
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(p.facts->def->name, names.join(QLatin1Char(',')), joinedMarks(names.size()));
  if (plans.size() > 512) plans.clear();
  return *plans.insert(key, p);
}

QVariant TableWriter::judgedValue(const TableFacts& t, int column, const QVariant& value, const QString& subject) {
  const QString& table = t.def->name;
  const ColumnDef& c = t.def->columns.at(column);
  const ColumnBounds& b = t.bounds.at(column);
  QVariant v = value;
  if (const PostingMoment* at = postingMomentIn(value)) {
    if (kind_ == Kind::Books) books_->recheck(*at);
    v = c.moment == MomentPart::Date ? at->date() : c.moment == MomentPart::Time ? at->time() : at->text();
  } else if (const NoteMoment* note = noteMomentIn(value)) {
    v = c.moment == MomentPart::Date   ? note->text().left(10)
        : c.moment == MomentPart::Time ? note->text().mid(11)
                                       : note->text();
  } else if (c.moment != MomentPart::None && kind_ == Kind::Books) {
    throw AppError(QStringLiteral("the moment of %1.%2 written without a moment its transaction checked")
                       .arg(table, c.name));
  }
  if (v.isNull() && v.typeId() != QMetaType::QString) return v;
  if (v.typeId() == QMetaType::Bool) v = v.toBool() ? 1 : 0;  // flag columns are small integers
  if (isNumberValue(v)) {
    if (b.kind == ColumnBounds::Whole || b.kind == ColumnBounds::Decimal || b.kind == ColumnBounds::Real) {
      const double number = v.toDouble();
      if (!numberFits(b, number)) throw ValueBeyondColumn(beyondColumnText(table, c.name, number, subject));
      return v;
    }
    if (b.kind == ColumnBounds::Identity) refuseText(table, c, b, ColumnValueFault::NotIdentity, v.toString(), subject);
    // A text column takes a whole number as its digits, judged as the text
    // it is stored as (its width, a date's forms) and bound as that text, so
    // that both engines store the same; a fraction has no one text.
    QString digits;
    if (!wholeNumberText(v, &digits))
      throw ValueBeyondColumn(valuetext::notAValue(columnFieldText(table, c.name, subject), ltrIsolate(v.toString())));
    v = digits;
  }
  if (v.typeId() == QMetaType::QString) {
    const QString text = v.toString();
    // Within its width however it is counted, and in no date's form to keep.
    if (b.kind == ColumnBounds::Text && !b.dateForms && b.width > 0 && text.size() <= b.width &&
        !text.contains(QChar(0)) && text.isValidUtf16())
      return v;
    const QByteArray bytes = text.toUtf8();
    const QByteArrayView view(bytes);
    if (!text.isValidUtf16()) refuseText(table, c, b, ColumnValueFault::NotUtf8, text, subject);
    const ColumnValueFault fault = writtenValueFault(b, &view);
    if (fault == ColumnValueFault::NotDate)
      throw ValueBeyondColumn(valuetext::notADate(columnFieldText(table, c.name, subject), ltrIsolate(text.left(40))));
    if (fault != ColumnValueFault::None) refuseText(table, c, b, fault, text, subject);
    return v;
  }
  if (v.typeId() == QMetaType::QByteArray) refuseText(table, c, b, ColumnValueFault::Binary, QString(), subject);
  // Anything else (a date, a time of Qt's) each engine writes in a text of
  // its own, in none of the forms of the program's columns.
  throw ValueBeyondColumn(
      valuetext::notAValue(columnFieldText(table, c.name, subject), ltrIsolate(v.toString().left(40))));
}

void TableWriter::judgedResult(const TableFacts& t, int column, const QVariant& result, const QString& subject) {
  // A NULL the database gives is no text (SQLite's driver hands it over as
  // an empty one): the column's own NOT NULL holds it.
  if (result.isNull()) return;
  judgedValue(t, column, result, subject);
}

QVariantList TableWriter::judged(const Plan& p, const QVariantList& values, const QString& subject) {
  if (values.size() != p.columns.size())
    throw AppError(QStringLiteral("insert into %1: %2 columns, %3 values")
                       .arg(p.facts->def->name)
                       .arg(p.columns.size())
                       .arg(values.size()));
  QVariantList out;
  out.reserve(values.size());
  for (qsizetype i = 0; i < values.size(); ++i)
    out << judgedValue(*p.facts, p.columns.at(i), values.at(i), subject);
  return out;
}

QString TableWriter::yearRowKey(const DoorTableFacts& table, const QVariant& value) {
  return table.def->name.toLower() + QLatin1Char('|') + value.toString();
}

void TableWriter::askYearOfInsert(const Plan& p, const QVariantList& bound) {
  if (kind_ != Kind::Books || !p.facts->def->yearRows) return;
  // A row of the year carries its moment, which this transaction checked;
  // one without it would belong to no year and pass every year's question.
  if (p.leavesMomentOut) throw ClosedYearRefusal(BooksTransaction::closedYearText(false));
  if (p.yearLinkAt >= 0) askYearOfDocument(*p.facts, bound.at(p.yearLinkAt));
}

void TableWriter::askYearOfDocument(const DoorTableFacts& t, const QVariant& link) {
  // A row that names none (0 and below name no document) belongs to no year.
  if (link.isNull() || link.toDouble() <= 0) return;
  const TableFacts& parent = *t.yearParent;
  const QString known = yearRowKey(parent, link);
  if (rowsOfTheYear_.contains(known)) return;
  const QVariantList row =
      db_.firstRow(QStringLiteral("SELECT %1 FROM %2 p WHERE p.%3 = ?")
                       .arg(ownMomentSql(db_.dialect(), parent, QStringLiteral("p.")), parent.def->name,
                            t.def->yearOf.tableColumn),
                   {link});
  if (!row.isEmpty() && !row.first().isNull() && !row.first().toString().isEmpty() &&
      !books_->storedInsideYear(row.first().toString()))
    throw ClosedYearRefusal(BooksTransaction::closedYearText(false));
  rowsOfTheYear_.insert(known);
}

void TableWriter::noteRowOfTheYear(const Plan& p, const QVariantList& bound, const QString& keyColumn,
                                   const QVariant& key) {
  if (kind_ != Kind::Books || !p.facts->def->yearRows || p.facts->namedForYear.isEmpty()) return;
  // Written with a moment this transaction checked: its rows are of the
  // active year, which the transaction holds.
  for (int k : p.namedForYearAt) rowsOfTheYear_.insert(yearRowKey(*p.facts, bound.at(k)));
  if (!keyColumn.isEmpty() && p.facts->namedForYear.contains(keyColumn.trimmed().toLower()))
    rowsOfTheYear_.insert(yearRowKey(*p.facts, key));
}

int TableWriter::insert(const QString& table, const QString& columns, const QVariantList& values,
                        const QString& subject) {
  refuseEnded();
  const Plan& p = plan(table, columns);
  const QVariantList bound = judged(p, values, subject);
  askYearOfInsert(p, bound);
  const int inserted = db_.exec(WriteDoorKey(), p.sql, bound);
  noteRowOfTheYear(p, bound);
  return inserted;
}

qint64 TableWriter::insertReturningKey(const QString& table, const QString& columns, const QVariantList& values,
                                       const QString& keyColumn, const QString& subject) {
  refuseEnded();
  const Plan& p = plan(table, columns);
  const QVariantList bound = judged(p, values, subject);
  askYearOfInsert(p, bound);
  const qint64 key = db_.insertReturningKey(WriteDoorKey(), p.sql, bound, checkedIdentifier(keyColumn));
  noteRowOfTheYear(p, bound, keyColumn, key);
  return key;
}

bool TableWriter::tryInsert(const QString& table, const QString& columns, const QVariantList& values) {
  refuseEnded();
  const Plan& p = plan(table, columns);
  const QVariantList bound = judged(p, values, QString());
  askYearOfInsert(p, bound);
  return db_.tryExec(WriteDoorKey(), p.sql, bound);
}

int TableWriter::upsert(const QString& table, const QString& columns, const QVariantList& values,
                        const QString& conflictColumns, const QString& updateColumns, const QString& subject) {
  refuseEnded();
  const Plan& p = plan(table, columns);
  const QVariantList bound = judged(p, values, subject);
  askYearOfInsert(p, bound);
  QStringList conflict;
  if (conflictColumns.contains(QLatin1Char('(')))
    conflict << conflictColumns;  // the expressions of a unique index, the program's own
  else
    for (const QString& c : conflictColumns.split(QLatin1Char(',')))
      conflict << p.facts->def->columns.at(columnOf(*p.facts, c)).name;
  QString sql = p.sql + QStringLiteral(" ON CONFLICT (") + conflict.join(QLatin1Char(',')) + QStringLiteral(") DO ");
  if (updateColumns.trimmed().isEmpty()) {
    sql += QStringLiteral("NOTHING");
  } else {
    QStringList sets;
    QStringList names;
    for (const QString& c : updateColumns.split(QLatin1Char(','))) {
      const int i = columnOf(*p.facts, c);
      if (!p.columns.contains(i)) throw AppError(QStringLiteral("upsert of a column the row does not give: ") + c);
      names << p.facts->def->columns.at(i).name;
      sets << names.last() + QStringLiteral("=excluded.") + names.last();
    }
    if (kind_ == Kind::Books && p.facts->def->yearRows && changesFigure(table, names))
      throw AppError(QStringLiteral("an upsert of a figure of a year's rows: ") + table);
    sql += QStringLiteral("UPDATE SET ") + sets.join(QLatin1Char(','));
  }
  return db_.exec(WriteDoorKey(), sql, bound);
}

bool TableWriter::changesFigure(const QString& table, const QStringList& columns) const {
  const TableFacts& t = factsOf(table);
  for (const QString& name : columns) {
    const int i = columnOf(t, name);
    const ColumnDef& c = t.def->columns.at(i);
    const ColumnBounds& b = t.bounds.at(i);
    // The column naming the row whose year a row belongs to moves it as its
    // moment would.
    const bool figure = c.moment != MomentPart::None || i == t.yearColumn || b.kind == ColumnBounds::Decimal ||
                        b.kind == ColumnBounds::Real;
    if (figure && !t.def->carried.contains(c.name.toLower())) return true;
  }
  return false;
}

void TableWriter::askYearOfRows(const QString& table, const QString& whereSql, const QVariantList& whereValues,
                                bool removal) {
  if (kind_ != Kind::Books) return;
  const TableFacts& t = factsOf(table);
  if (!t.def->yearRows) return;
  const QString moment = rowMomentSql(db_.dialect(), t);
  if (moment.isEmpty()) return;
  // The earliest and the latest stored moment bound them all: both inside
  // the active year, every one is. A row with no moment belongs to no year.
  const QVariantList row = db_.firstRow(QStringLiteral("SELECT min(m), max(m) FROM (SELECT %1 AS m FROM %2 WHERE %3) r "
                                                       "WHERE m IS NOT NULL AND m <> ''")
                                            .arg(moment, t.def->name, whereSql.isEmpty() ? QStringLiteral("1=1") : whereSql),
                                        whereValues);
  for (const QVariant& stored : row)
    if (!stored.isNull() && !books_->storedInsideYear(stored.toString()))
      throw ClosedYearRefusal(BooksTransaction::closedYearText(removal));
}

void TableWriter::judgeAssignments(const QString& table, const QList<Assignment>& assignments, QVariantList& bound,
                                   QStringList& sets, const QString& subject) {
  const TableFacts& t = factsOf(table);
  for (const Assignment& a : assignments) {
    const int i = columnOf(t, a.column);
    sets << t.def->columns.at(i).name + QStringLiteral("=?");
    bound << judgedValue(t, i, a.value, subject);
    // A row moved to another document moves into that document's year.
    if (kind_ == Kind::Books && i == t.yearColumn) askYearOfDocument(t, bound.last());
  }
}

namespace {

int expectOne(int changed, NoRow exactlyOne, const QString& sql) {
  if (changed == 1 || exactlyOne == NoRow::Quiet) return changed;
  if (exactlyOne == NoRow::ChangedByOthers)
    throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged, sql);
  throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged, QStringLiteral("UPDATE: ") + sql);
}

}  // namespace

int TableWriter::update(const QString& table, const QList<Assignment>& assignments, const QList<Condition>& where,
                        NoRow exactlyOne, const QString& subject) {
  if (where.isEmpty()) throw AppError(QStringLiteral("update of every row of ") + table + QStringLiteral(" refused"));
  return update(table, assignments, filterOf(db_, where), exactlyOne, subject);
}

int TableWriter::update(const QString& table, const QList<Assignment>& assignments, const RowFilter& where,
                        NoRow exactlyOne, const QString& subject) {
  refuseEnded();
  if (assignments.isEmpty()) throw AppError(QStringLiteral("update without a column to set"));
  if (where.sql.trimmed().isEmpty())
    throw AppError(QStringLiteral("update of every row of ") + table + QStringLiteral(" refused"));
  const TableFacts& t = factsOf(table);
  QVariantList values;
  QStringList sets;
  judgeAssignments(table, assignments, values, sets, subject);
  QStringList columns;
  for (const Assignment& a : assignments) columns << a.column;
  if (kind_ == Kind::Books && t.def->yearRows && changesFigure(table, columns))
    askYearOfRows(table, where.sql, where.values, false);
  const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t.def->name, sets.join(QLatin1Char(',')), where.sql);
  values << where.values;
  return expectOne(db_.exec(WriteDoorKey(), sql, values), exactlyOne, sql);
}

int TableWriter::updateComputed(const QString& table, const QList<ComputedAssignment>& assignments,
                                const RowFilter& where, const QString& subject, const QString& namedBy) {
  refuseEnded();
  if (assignments.isEmpty()) throw AppError(QStringLiteral("update without a column to set"));
  if (where.sql.trimmed().isEmpty())
    throw AppError(QStringLiteral("update of every row of ") + table + QStringLiteral(" refused"));
  const TableFacts& t = factsOf(table);
  const Dialect& d = db_.dialect();
  QStringList sets, columns, results;
  QList<int> judgedColumns;
  QVariantList values;
  for (const ComputedAssignment& a : assignments) {
    const int i = columnOf(t, a.column);
    const ColumnDef& c = t.def->columns.at(i);
    const ColumnBounds& b = t.bounds.at(i);
    if ((c.moment != MomentPart::None || i == t.yearColumn) && kind_ == Kind::Books)
      throw AppError(QStringLiteral("the moment of %1.%2 computed").arg(table, c.name));
    columns << c.name;
    // The result as the column stores it (a decimal rounded to its places;
    // one of whole numbers alone judged unrounded, a fraction refused).
    const QString expression = QLatin1Char('(') + a.expression + QLatin1Char(')');
    const QString result =
        b.kind == ColumnBounds::Decimal && !b.wholeOnly ? d.round(expression, b.scale) : expression;
    sets << c.name + QLatin1Char('=') + result;
    results << result;
    judgedColumns << i;
    values << a.values;
  }
  if (kind_ == Kind::Books && t.def->yearRows && changesFigure(table, columns))
    askYearOfRows(table, where.sql, where.values, false);
  // Every result of every row the filter picks, judged by its column as a
  // value given to the door is, before anything is written: one read of the
  // rows, locked as the update would lock them, so that they are the rows it
  // then writes.
  QStringList selected = results;
  if (!namedBy.isEmpty()) selected << namedBy;
  QSqlQuery q = db_.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
                              .arg(selected.join(QLatin1Char(',')), t.def->name, where.sql, d.forUpdate()),
                          values + where.values);
  while (q.next()) {
    const QString row = namedBy.isEmpty() || !subject.isEmpty() ? subject : q.value(results.size()).toString();
    for (qsizetype k = 0; k < judgedColumns.size(); ++k)
      judgedResult(t, judgedColumns.at(k), q.value(static_cast<int>(k)), row);
  }
  q.finish();
  values << where.values;
  return db_.exec(WriteDoorKey(),
                  QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t.def->name, sets.join(QLatin1Char(',')), where.sql),
                  values);
}

int TableWriter::addToRow(const QString& table, const QList<ColumnMove>& moves, const QList<Condition>& where,
                          const RowMove& rest) {
  refuseEnded();
  const QString& subject = rest.subject;
  if (moves.isEmpty()) throw AppError(QStringLiteral("a move without an amount"));
  if (where.isEmpty()) throw AppError(QStringLiteral("a move of every row of ") + table + QStringLiteral(" refused"));
  const TableFacts& t = factsOf(table);
  const Dialect& d = db_.dialect();
  QStringList sets;
  QStringList results;  // each move's result as the column would store it
  QStringList guards;
  QStringList columns;
  QVariantList setValues;
  QVariantList moveValues;  // each move's amount, once for its result
  for (const ColumnMove& m : moves) {
    const int i = columnOf(t, m.column);
    const QString column = t.def->columns.at(i).name;
    columns << column;
    const ColumnBounds& b = t.bounds.at(i);
    if (b.kind != ColumnBounds::Whole && b.kind != ColumnBounds::Decimal && b.kind != ColumnBounds::Real)
      throw AppError(QStringLiteral("a move of %1.%2, which holds no number").arg(table, column));
    if (!std::isfinite(m.amount)) throw ValueBeyondColumn(beyondColumnText(table, column, m.amount, subject));
    const QString sum = (m.fromZero ? QStringLiteral("COALESCE(%1,0)").arg(column) : column) + QStringLiteral("+?");
    const QString result = b.kind == ColumnBounds::Decimal ? d.round(sum, b.scale) : sum;
    // Every result is guarded: the row is written only when it fits.
    guards << columnFitsCondition(d, table, column, sum);
    sets << column + QLatin1Char('=') + result;
    results << result;
    setValues << m.amount;
    moveValues << m.amount;
  }
  judgeAssignments(table, rest.alsoSet, setValues, sets, subject);
  for (const Assignment& a : rest.alsoSet) columns << a.column;
  QVariantList whereValues;
  const QString whereSql = whereClause(db_, where, whereValues);
  if (kind_ == Kind::Books && t.def->yearRows && changesFigure(table, columns))
    askYearOfRows(table, whereSql.mid(7), whereValues, false);
  QVariantList values = setValues + whereValues + moveValues;
  QString sql = QStringLiteral("UPDATE ") + t.def->name + QStringLiteral(" SET ") + sets.join(QLatin1Char(',')) + whereSql;
  if (!guards.isEmpty()) sql += QStringLiteral(" AND ") + guards.join(QStringLiteral(" AND "));
  const int changed = db_.exec(WriteDoorKey(), sql, values);
  if (changed == 0) {
    // The row is gone, or a result would not fit. The results are read as
    // the update would have written them, to name the one refused.
    QVariantList readValues;
    for (const ColumnMove& m : moves) readValues << m.amount;
    readValues << whereValues;
    QSqlQuery q = db_.query(QStringLiteral("SELECT ") + results.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                                t.def->name + whereSql,
                            readValues);
    while (q.next())
      for (qsizetype i = 0; i < moves.size(); ++i)
        judgedResult(t, columnOf(t, moves.at(i).column), q.value(static_cast<int>(i)), subject);
  }
  if (changed == 1) return changed;
  switch (rest.noRow) {
    case NoRow::Quiet:
      break;
    case NoRow::ChangedByOthers:
      throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged, sql);
    case NoRow::ChangedOrDeleted:
      throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged, rest.tag + QStringLiteral(": ") + sql);
  }
  return changed;
}

int TableWriter::remove(const QString& table, const QList<Condition>& where, bool mustExist) {
  if (where.isEmpty()) throw AppError(QStringLiteral("delete of every row of ") + table + QStringLiteral(" refused"));
  return remove(table, filterOf(db_, where), mustExist);
}

int TableWriter::remove(const QString& table, const RowFilter& where, bool mustExist) {
  refuseEnded();
  if (where.sql.trimmed().isEmpty())
    throw AppError(QStringLiteral("delete of every row of ") + table + QStringLiteral(" refused"));
  const TableFacts& t = factsOf(table);
  askYearOfRows(table, where.sql, where.values, true);
  const int deleted =
      db_.exec(WriteDoorKey(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(t.def->name, where.sql), where.values);
  if (mustExist && deleted == 0) throw AppError(deletedFirstText());
  return deleted;
}

void TableWriter::removeOne(const QString& table, const QList<Condition>& where) {
  if (remove(table, where) != 1)
    throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged, QStringLiteral("DELETE FROM ") + table);
}

int TableWriter::removeAll(const QString& table) {
  refuseEnded();
  const TableFacts& t = factsOf(table);
  askYearOfRows(table, QString(), {}, true);
  return db_.exec(WriteDoorKey(), QStringLiteral("DELETE FROM ") + t.def->name);
}

int TableWriter::insertSelected(const QString& table, const QString& columns, const QString& select,
                                const QVariantList& values) {
  refuseEnded();
  if (kind_ == Kind::Books)
    throw AppError(QStringLiteral("rows of a select written by a posting, whose rows carry their checked moments: ") +
                   table);
  const Plan& p = plan(table, columns);
  // Every value of the select judged by the column it goes into, as a value
  // given to the door is, before any row is written: one reading of the
  // select (these kinds hold the books alone, so the insert then reads the
  // same rows).
  QSqlQuery q = db_.query(select, values);
  while (q.next())
    for (qsizetype k = 0; k < p.columns.size(); ++k)
      judgedResult(*p.facts, p.columns.at(k), q.value(static_cast<int>(k)), QString());
  q.finish();
  QStringList target;
  for (int i : p.columns) target << p.facts->def->columns.at(i).name;
  return db_.exec(WriteDoorKey(),
                  QStringLiteral("INSERT INTO %1 (%2) %3").arg(p.facts->def->name, target.join(QLatin1Char(',')), select),
                  values);
}
