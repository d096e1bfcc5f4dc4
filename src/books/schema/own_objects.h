#pragma once
// The objects beside the books that the program's schema does not make: the
// administrator's own, which the query window's "Execute" makes (in the books'
// file on SQLite, in the typed statements' schema on a server), and those an
// earlier version, or a hand with the owner's rights, left among the books.
//
// The program's own maintenance (the Yeh/Kaf conversion, dropping the VAT
// columns, the layout upgrade) changes the program's tables alone, named as
// its schema declares them, and never runs, changes or drops one of these:
// where one would run with the program's writes, or would stop or be changed
// by a change of the program's layout, the maintenance refuses before it
// changes anything and names it (ownObjectsText).

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Database;

struct OwnObject {
  enum class Kind { Table, View, Index, Trigger, Rule, Function, Constraint, Reference, Column, Other };
  Kind kind = Kind::Other;
  // As the catalogue spells it; on a server qualified by its schema when that
  // is not the books' own. A reference: the table that refers; a column: the
  // column.
  QString name;
  // The table of the books it stands on, refers to or is added to; empty
  // for an object that stands on none.
  QString table;
  bool operator==(const OwnObject& o) const { return kind == o.kind && name == o.name && table == o.table; }
};

// The triggers and rules of another's on the books' tables: each write of the
// program's to such a table would run it with the program's rights.
QList<OwnObject> ownObjectsRunByWrites(Database& db);

// What checks a change of the texts of the books' tables besides the
// program's own keys: references from tables not the program's to a text
// column of one (a key they would then name no more), and unique indexes not
// the program's over one.
QList<OwnObject> ownObjectsOnBooksTexts(Database& db);

// SQLite checks every view, trigger and index of the file after it changes a
// table's layout (a column dropped or renamed), and names the first one it
// cannot read in its error ("error in view v: no such table: main.t"): that
// object when it is not the program's.
std::optional<OwnObject> ownObjectNamedIn(Database& db, const QString& sqliteError);
// Drops it, inside a transaction that goes back afterwards, so that SQLite
// can name the next one in the way. SQLite only.
void dropOwnObjectForTrial(Database& db, const OwnObject& object);

// PostgreSQL: the objects not the program's that the server records as
// depending on the program's tables or views `targets` (a relation and one of
// its columns, or an empty column for the relation whole): views and rules
// reading them, triggers, functions with a body of SQL, references and
// constraints of other tables. With `droppedAlong`, also those the server
// would drop with a column without a word (an index or a constraint over it).
QList<OwnObject> ownDependents(Database& db, const QList<QPair<QString, QString>>& targets,
                               bool droppedAlong = false);

// One line for each object, kind and name in Persian.
QString ownObjectsText(const QList<OwnObject>& objects);
// The refusal the user is shown: `lead` (what was not done), the objects one
// a line, and what he may do; nothing was changed.
QString ownObjectsRefusal(const QString& lead, const QList<OwnObject>& objects);
