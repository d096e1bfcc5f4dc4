#pragma once
// Turning the Arabic letters Yeh "ي" and Kaf "ك" into the Persian "ی" and "ک".
//
// In the database only the Yeh is converted: several stored words carry the
// Arabic Kaf on purpose and are matched as they stand. The few item-list
// files of the data folder get both letters converted. Markers in `Pref_Mng`
// (`YUpdated_FILES`, `YUpdated`) keep each part from running twice unless
// the user asks for it again.

#include <QString>
#include <QStringList>
#include <functional>

class Database;

// The text with the Arabic Yeh (and, with `kaf`, the Arabic Kaf) in Persian.
QString persianYeh(const QString& text);
QString persianYehKaf(const QString& text);

// Files of the data folder converted, relative to it.
QStringList yehKafFiles();

struct YehKafOptions {
  // Run from the menu: every step again, whatever the markers say.
  bool forceRepeat = false;
  // Called before each table and after it ("در حال انتقال " / "اتمام انتقال "
  // + table), with the table's number and the count of tables.
  std::function<void(const QString& status, int done, int total)> progress;
};

struct YehKafResult {
  bool ok = false;
  bool filesConverted = false;
  bool databaseConverted = false;  // false also when the marker said it was done
  int rowsChanged = 0;
  // Rows left as they were, one line for each group that would be the same
  // once converted (two goods of one warehouse that differ only by the Yeh),
  // as the user was told; the database counts as not yet converted.
  QStringList left;
  QString error;  // the database error that stopped the run
  QString failedTable;
  // Objects of the user's own stood in the way (books/schema/own_objects.h):
  // the Persian message that named them, as shown. Nothing was changed.
  QString refusal;
};

// Converts the files, then (unless already done) the database in one
// transaction: rows that would become duplicates are merged first (a person
// account's balance is added to the account it merges into), then every text
// column of the program's own tables, as its schema declares them; the tables
// and other objects the user keeps of his own beside them are left as they
// are. A trigger or rule of his on a table of the books, or a reference or
// unique index of his over their texts, stops the database part before it
// changes anything, and the message names it (`refusal`). Rows that would still be the same as another under a
// unique key of the schema (two goods of one warehouse that differ only by
// the Yeh) stay as they are, and the user is told which and what to do once
// the rest is converted; `YUpdated` stays false until a run leaves none.
// Errors are shown through the message routines and logged in `_logK.txt`; a
// database error rolls everything back and leaves `YUpdated` false so that the
// next structure update tries again.
YehKafResult convertYehKaf(Database& db, const QString& folder, const YehKafOptions& options = {});
