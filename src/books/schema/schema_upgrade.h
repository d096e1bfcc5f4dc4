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
};

// Runs every step; see the file comment. Never throws for database errors:
// they come back in the result with the transaction rolled back.
SchemaUpgradeResult upgradeSchema(Database& db, const SchemaUpgradeOptions& options = {});

// Compatibility keys the tax-terminal plug-in and the converter read.
void writeCompatibilityKeys(Database& db);

// Runs an SQL script shipped inside the program (a Qt resource path starting
// with ":/"); statements end with ";" at the end of a line. Anything else, and
// above all a file of a writable folder, is refused with AppError.
void runScriptFile(Database& db, const QString& resourcePath);

// Strips the enclosing braces from the tax terminal's reference numbers
// ("{abc}" becomes "abc"). Gives the number of rows changed.
int rebuildBraces(Database& db);
