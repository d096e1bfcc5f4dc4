#include "shell/main_connection.h"

#include <QFileInfo>

#include "books/main_database.h"
#include "foundation/db/db_texts.h"

namespace {
// Whether opening the database will create its schema: a missing or empty
// SQLite file, or a server database that is missing or holds no table yet.
bool holdsNoSchema(const ConnectionInfo& info) {
  if (info.engine == Engine::SQLite) {
    const QFileInfo file(info.path);
    return !file.exists() || file.size() == 0;
  }
  try {
    return !Database::open(info)->tableExists(QStringLiteral("Pref_Mng"));
  } catch (const DbError&) {
    return true;  // missing; a server that cannot be reached fails the open itself
  }
}
}  // namespace

MainConnectResult connectMainDatabase(const QString& connectionString) {
  MainConnectResult r;
  QString why;
  const auto info = ConnectionInfo::parse(connectionString, &why);
  if (!info) {
    r.error = dbtext::connectError() + QStringLiteral("رشته اتصال نادرست است: ") + why;
    return r;
  }
  try {
    const bool empty = holdsNoSchema(*info);
    r.db = openMainDatabase(*info);
    r.created = empty;
  } catch (const DbError& e) {
    r.error = dbtext::connectError() + info->display() + QStringLiteral("\r\n") + e.text();
  } catch (const std::exception& e) {
    r.error = dbtext::connectError() + info->display() + QStringLiteral("\r\n") + QString::fromUtf8(e.what());
  }
  return r;
}

QString dataFolderError(const QString& folder) {
  return QStringLiteral("پوشه داده ها ساخته یا نوشته نمی شود:\r\n") + folder;
}
