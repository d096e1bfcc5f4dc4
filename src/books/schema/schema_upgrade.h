#pragma once
// Bringing a main database of an earlier layout to the current one.
//
// The upgrade is a list of guarded steps driven by the catalogue: a table,
// column, index or view that is missing is created, a text column narrower
// than the schema is widened (PostgreSQL enforces widths; SQLite does not), a
// row key that lacks a column is rebuilt, a reference to another table that
// the schema no longer declares is taken away (on SQLite by making the table
// again with its rows). Each step looks at the catalogue
// before it acts, so a second run changes nothing. The whole upgrade runs in
// one transaction (DDL is transactional on both engines): a real error stops
// it, nothing of it stays, and the recorded version is left as it was. The
// version is written only as the last statement of that transaction.

#include <QString>
#include <QStringList>

class Database;

// Layout version this program writes into `Pref_Mng` after a complete upgrade.
constexpr int kSchemaVersion = 1268;
// Key of the layout version in `Pref_Mng`.
QString schemaVersionKey();

// The recorded layout version, 0 when none is recorded (or `Pref_Mng` is
// missing, as in a starting database).
int recordedSchemaVersion(Database& db);

struct SchemaUpgradeOptions {
  // How long a statement waits for a lock another connection holds before the
  // upgrade stops with an error.
  int lockWaitMs = 15000;
};

struct SchemaUpgradeResult {
  bool ok = false;
  QStringList changes;  // what was done, one line per step that acted
  QString error;  // the database's error text when !ok
  QString failedStep;  // the step that failed
  // When !ok because objects of the user's own stood in the way (a trigger
  // on a table of the books, which the upgrade's writes would run; a view of
  // his SQLite cannot read, which keeps SQLite from changing a table's
  // layout; a view of his over a column the server must change): the
  // Persian message that names them (books/schema/own_objects.h). Nothing
  // was changed.
  QString refusal;
};

// Runs every step; see the file comment. Never throws for database errors:
// they come back in the result with the transaction rolled back. The
// administrator's own objects are left as they are: where one stands in the
// way, nothing is done and `refusal` names it.
SchemaUpgradeResult upgradeSchema(Database& db, const SchemaUpgradeOptions& options = {});

// A layout createSchema has just made, with its default rows, is current:
// the upgrade would change none of it. This writes what the upgrade still
// would (its last steps, the layout's version among them), without its look
// at every table, in the caller's transaction. Raises on a failure.
void completeNewLayout(Database& db);

// The layout version recorded once the VAT columns are dropped: that of the
// program before them (12.17), so that the next start of this program brings
// them back.
constexpr int kLayoutWithoutVatColumns = 1217;

// Drops the VAT columns of the goods and invoice rows (`anbar.VATPercent`,
// `anbar.VATIncluded`, and `VATPercentL`, `VATIncludedL`, `VATVal` of
// `faktorl` and `bfaktorl`), those the database still has, all in one
// transaction, and records the layout kLayoutWithoutVatColumns. A column of
// them that an object of the user's own reads or stands on (a view, a
// trigger, an index), or any view or trigger of his SQLite cannot read
// (SQLite checks them all when a column goes), stops it: nothing is dropped
// and `refusal` names every such object. `changes` lists the columns
// dropped.
SchemaUpgradeResult dropVatColumnsOfLayout(Database& db, const SchemaUpgradeOptions& options = {});

// Compatibility keys the tax-terminal plug-in and the converter read.
void writeCompatibilityKeys(Database& db);

// Runs an SQL script shipped inside the program (a Qt resource path starting
// with ":/"); statements end with ";" at the end of a line. Anything else, and
// above all a file of a writable folder, is refused with AppError.
void runScriptFile(Database& db, const QString& resourcePath);

// Strips the enclosing braces from the tax terminal's reference numbers
// ("{abc}" becomes "abc"). Gives the number of rows changed.
int rebuildBraces(Database& db);
