/*
 * Stores numbered values of named groups in the table tbl_Pref of a SQLite database. Single reads
 * go through readPref() and writes through writePref(); the typed readers and PrefGroup add
 * conversions on top. writePrefGroup() wraps a run of writePref() calls in one transaction. The
 * table must exist before these are used, which openSettingsDatabase() sees to.
 */
#include "foundation/settings/settings_pref_db.h"

#include <QSqlQuery>

#include "foundation/db/database.h"
#include "foundation/settings/settings_pref_mng.h"

bool createPrefTableIfMissing(Database& prefDb) {
  // This test tells the caller whether the store is new; IF NOT EXISTS below covers another
  // process making the table in between.
  if (prefDb.tableExists(QStringLiteral("tbl_Pref"))) return false;
  prefDb.execRaw(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS tbl_Pref (id INTEGER PRIMARY KEY AUTOINCREMENT, fileName TEXT NOT NULL, "
      "recNO INTEGER NOT NULL, val TEXT, UNIQUE (fileName, recNO))"));
  return true;
}

std::unique_ptr<Database> openSettingsDatabase(const QString& path, bool* created) {
  auto db = Database::open(ConnectionInfo::sqliteFile(path));
  const bool isNew = createPrefTableIfMissing(*db);
  if (created) *created = isNew;
  return db;
}

QString readPref(Database& prefDb, const QString& group, int number) {
  QSqlQuery q = prefDb.query(QStringLiteral("SELECT val FROM tbl_Pref WHERE fileName = ? AND recNO = ?"), {group, number});
  if (!q.next()) return QStringLiteral("0");
  return q.value(0).toString();
}

bool hasPref(Database& prefDb, const QString& group, int number) {
  return prefDb.scalar(QStringLiteral("SELECT count(*) FROM tbl_Pref WHERE fileName = ? AND recNO = ?"), {group, number})
             .toInt() > 0;
}

void writePref(Database& prefDb, const QString& value, const QString& group, int number) {
  // SQLite counts matched rows even when the value stays the same, so the INSERT, which UNIQUE
  // would refuse for an existing pair, runs only for a new one.
  if (prefDb.exec(QStringLiteral("UPDATE tbl_Pref SET val = ? WHERE fileName = ? AND recNO = ?"), {value, group, number}) > 0)
    return;
  prefDb.exec(QStringLiteral("INSERT INTO tbl_Pref (fileName, recNO, val) VALUES (?, ?, ?)"), {group, number, value});
}

// The settings file's own transaction: it holds that file, never the books.
// Outside an anonymous namespace, as the kind TransactionKindKey names
// (foundation/db/database.h); no other file defines it.
class SettingsFileTransaction : public Transaction {
 public:
  explicit SettingsFileTransaction(Database& prefDb) : Transaction(prefDb, TransactionKindKey()) {}
};

void writePrefGroup(Database& prefDb, const QString& group, const QStringList& values, OtherCases otherCases) {
  SettingsFileTransaction tx(prefDb);
  // The group must be passed in lower case to match lower(): for "abc" the rows of "ABC" go and
  // those of "abc" stay.
  if (otherCases == OtherCases::Removed)
    prefDb.exec(QStringLiteral("DELETE FROM tbl_Pref WHERE lower(fileName) = ? AND fileName <> ?"), {group, group});
  // Rows numbered past the list stay: three values replace records 0 to 2 and leave a record 3
  // alone.
  for (int n = 0; n < values.size(); ++n) writePref(prefDb, values[n], group, n);
  tx.commit();
}

bool readPrefBool(Database& prefDb, const QString& group, int number) {
  return settingTextToBool(readPref(prefDb, group, number));
}

int readPrefInt(Database& prefDb, const QString& group, int number) {
  bool ok = false;
  const int v = readPref(prefDb, group, number).toInt(&ok);
  return ok ? v : 0;
}

bool PrefGroup::flag(int number) const {
  // readPrefBool() raises AppError for a text that is neither a number nor true/false; here that
  // counts as false.
  try {
    return readPrefBool(db_, group_, number);
  } catch (const AppError&) {
    return false;
  }
}

int PrefGroup::index(int number) const { return readPrefInt(db_, group_, number); }

QString PrefGroup::textIf(int number, bool used) const {
  const QString v = text(number);
  // With `used` true, a "0" is kept as a real entry.
  return !used && v == QLatin1String("0") ? QString() : v;
}

void PrefGroup::setFlag(int number, bool value) { setText(number, settingBoolText(value)); }

void PrefGroup::setIndex(int number, int value) { setText(number, QString::number(value)); }

bool PrefGroup::isEmpty() const {
  return db_.scalar(QStringLiteral("SELECT count(*) FROM tbl_Pref WHERE fileName = ?"), {group_}).toInt() == 0;
}
