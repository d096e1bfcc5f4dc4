/*
 * Holds the optional second connection, to the restaurant program's database, beside a reference
 * to the main one. Outside restaurant mode the constructor opens nothing; in it, openRestaurant
 * reads the connection string, opens the database and makes the session read-only. A failure there
 * is caught and reported, and RAdc() then gives null, which callers must check for.
 */
#include "shell/shared_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/db/connection_failure.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/judged_files.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/bidi_text.h"
#include "shell/maintenance_texts.h"

namespace {

// Not owned: whoever makes the object also destroys it.
SharedData* g_instance = nullptr;

// The restaurant program's database: its connection string is the first line
// of DataBase2.txt. An SQLite file must exist already: opening never makes one.
std::unique_ptr<Database> openRestaurant(const QString& folder) {
  JudgedFile f(QDir(folder).filePath(QStringLiteral("DataBase2.txt")));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw AppError(fileErrorText(f.fileName(), f.errorString()));
  const QString line = QString::fromUtf8(f.readLine()).trimmed();
  QString error;
  const auto info = ConnectionInfo::parse(line, &error);
  if (!info)
    throw AppError(error + QLatin1Char('\r') + mtext::restaurantConnectionFile() + QLatin1Char('\r') +
                   ltrIsolate(f.fileName()));
  if (info->engine == Engine::SQLite && !QFileInfo::exists(info->path))
    throw AppError(dbtext::databaseFileNotFound() + QLatin1Char('\r') + ltrIsolate(info->path));
  // Making the session read-only belongs to the same try: if that statement raises DbError, the
  // connection is dropped and the caller gets the failure text.
  try {
    auto db = Database::open(*info);
    // Read only: this program never writes into the other program's data.
    db->execRaw(db->isSQLite() ? QStringLiteral("PRAGMA query_only = 1")
                               : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
    return db;
  } catch (const DbError& e) {
    throw AppError(connectionFailureText(*info, e));
  }
}

}  // namespace

SharedData::SharedData(Database& main, const QString& dataFolder, bool restaurantMode) : main_(main) {
  if (!restaurantMode) return;
  try {
    radc_ = openRestaurant(dataFolder);
  } catch (const std::exception& e) {
    radc_.reset();
    failWith(QString(), mtext::restaurantConnectError(), e);
  }
}

SharedData::~SharedData() {
  // Cleared only when it points to this object, so destroying another one leaves the current
  // instance set.
  if (g_instance == this) g_instance = nullptr;
}

SharedData* SharedData::instance() { return g_instance; }
void SharedData::setInstance(SharedData* kdm) { g_instance = kdm; }
