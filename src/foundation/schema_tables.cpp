// The tables, indexes and views of the main database.

#include "foundation/schema.h"

namespace {

ColumnDef autoNum(const QString& name) { return {name, ColType::AutoNumber}; }
ColumnDef integer(const QString& name) { return {name, ColType::Integer}; }
ColumnDef text(const QString& name, int size = 255) { return {name, ColType::Text, size}; }
// The 0 fills the place where text() passes its size, so that the last two arguments reach the
// fields after it.
[[maybe_unused]] ColumnDef dec(const QString& name, int p, int s) { return {name, ColType::Decimal, 0, p, s}; }
[[maybe_unused]] ColumnDef flt(const QString& name) { return {name, ColType::Float}; }

// Runs once, on the first call of schemaTables(). buildIndexes() repeats some of these table and
// column names as plain strings, so a rename here has to be made there too.
QList<TableDef> buildTables() {
  QList<TableDef> t;
  // This table and the next two have no column but the automatic number, so a row carries nothing
  // except that number.
  t << TableDef{QStringLiteral("WAshkhasKeys"), {autoNum(QStringLiteral("AKey"))}, {}, {}, {}};
  t << TableDef{QStringLiteral("WNextFakID"), {autoNum(QStringLiteral("AKey"))}, {}, {}, {}};
  t << TableDef{QStringLiteral("WNextHazinehID"), {autoNum(QStringLiteral("AKey"))}, {}, {}, {}};
  t << TableDef{QStringLiteral("WSHNames"), {autoNum(QStringLiteral("shcode")), text(QStringLiteral("shname"), 60)}, {}, {}, {}};
  t << TableDef{QStringLiteral("WFakNums"),
                {autoNum(QStringLiteral("akey")), dec(QStringLiteral("kharid"), 15, 0), dec(QStringLiteral("foorosh"), 15, 0),
                 dec(QStringLiteral("marjooeas"), 15, 0), dec(QStringLiteral("marjooebe"), 15, 0)},
                {}, {}, {}};
  // Unlike the other tables here, this one has no automatic number; ix_WDeletedRecords covers its
  // first three columns and leaves Extra out.
  t << TableDef{QStringLiteral("WDeletedRecords"),
                {text(QStringLiteral("tblName"), 50), text(QStringLiteral("FKey"), 50), text(QStringLiteral("SKey"), 100),
                 text(QStringLiteral("Extra"), 255)},
                {}, {}, {}};
  t << TableDef{QStringLiteral("Pref_Mng"),
                {autoNum(QStringLiteral("tbl_id")), text(QStringLiteral("akey"), 20), text(QStringLiteral("aValue"), 255)},
                {}, {}, {}};
  return t;
}

QList<IndexDef> buildIndexes() {
  QList<IndexDef> i;
  i << IndexDef{QStringLiteral("ix_WDeletedRecords"), QStringLiteral("WDeletedRecords"),
                {QStringLiteral("tblName"), QStringLiteral("FKey"), QStringLiteral("SKey")}, true};
  i << IndexDef{QStringLiteral("ix_PrefKey"), QStringLiteral("Pref_Mng"), {QStringLiteral("akey")}, true};
  return i;
}

// No views are defined, yet schemaViews() still returns a reference to a real, empty list, so a
// caller can loop over it without a special case.
QList<ViewDef> buildViews() { return {}; }

}  // namespace

// The list is built on the first call, which C++ makes safe between threads, and later calls
// return the same object. The reference therefore stays good until the program's statics are
// destroyed.
const QList<TableDef>& schemaTables() {
  static const QList<TableDef> tables = buildTables();
  return tables;
}

const QList<IndexDef>& schemaIndexes() {
  static const QList<IndexDef> indexes = buildIndexes();
  return indexes;
}

const QList<ViewDef>& schemaViews() {
  static const QList<ViewDef> views = buildViews();
  return views;
}
