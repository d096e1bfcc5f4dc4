#pragma once
// The layout a server dump was written in, and the server restore's tables
// made that layout for the dump's rows (fiscal/database_backup.cpp).
//
// A dump of an earlier layout comes back as the upgrade in place makes the
// same books: its rows go into tables of the dump's own layout, and the
// upgrade then brings them to the current one, all in the restore's one
// transaction. Rows copied straight into today's tables would miss what the
// upgrade does to them: a date of a column as narrow as its two-digit years
// would get no century, rows an index the dump lacks let repeat would never
// be merged, and the price list's purchase-side price under its earlier
// name would not be taken.
//
// The layout is read from the text of the dump's definitions as pg_restore
// writes them; nothing of it is run. Only the program's own statements shape
// the tables, and only in what the upgrade reads of a layout: a text
// column narrower than the program's, an index of the program's the dump
// lacks, the percent key's index in its earlier form, and the price list's
// earlier column name.

#include <QByteArray>
#include <QHash>
#include <QString>

class Database;

struct DumpLayout {
  // Lower-case table -> lower-case column -> the declared width of a text
  // column (0 for a column of another type).
  QHash<QString, QHash<QString, int>> columns;
  // Lower-case index name -> the text of its definition.
  QHash<QString, QString> indexes;
};

// The tables and indexes of `schema` the definitions' script (the lines
// "CREATE TABLE …", its column lines, "CREATE … INDEX …") describes; any
// other line is passed over.
DumpLayout readDumpLayout(const QByteArray& script, const QString& schema);

// The program's indexes (their names, lower case) of the tables the dump
// holds that the dump's layout lacks: the rows they would refuse come in,
// and the upgrade merges them before it makes the indexes.
QStringList indexesTheDumpLacks(const DumpLayout& layout);

// Inside the restore's transaction, with the program's tables emptied: makes
// the program's tables that the dump holds take its layout where it differs
// in what the upgrade reads (see the file comment). The program's views step
// aside when a column changes. Gives whether anything changed; the upgrade
// must then run, whatever layout the dump records.
bool takeDumpLayout(Database& db, const DumpLayout& layout);
