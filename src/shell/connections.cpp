/*
 * Opens the settings and users databases as SQLite files in the data folder, creating what is
 * missing. openLocalConnections leaves the main connection untouched.
 */
#include "shell/connections.h"

#include <QFile>
#include <QFileInfo>

#include "books/main_database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"

QString settingsDatabaseFile() { return dataPath(QStringLiteral("pref.db")); }
QString usersDatabaseFile() { return dataPath(QStringLiteral("pref_u.db")); }

// The permissions are set at each open and not just on creation, so a file that was already there
// gets them too.
std::unique_ptr<Database> openLocalDatabase(const QString& path) {
  createDatabaseIfMissing(ConnectionInfo::sqliteFile(path));
  auto db = Database::open(ConnectionInfo::sqliteFile(path));
  // The users database holds password hashes and rights: this user's eyes only.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return db;
}

void openLocalConnections(AppConnections& connections) {
  connections.adc_pref = openLocalDatabase(settingsDatabaseFile());
  // The table check needs the connection opened just above, and its result tells the caller
  // whether the settings store is new.
  connections.prefCreated = createPrefTableIfMissing(*connections.adc_pref);
  connections.adc_users = openLocalDatabase(usersDatabaseFile());
}
