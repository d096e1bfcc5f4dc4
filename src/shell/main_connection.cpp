#include "shell/main_connection.h"

#include "foundation/db_texts.h"
#include "foundation/main_database.h"

MainConnectResult connectMainDatabase(const QString& connectionString) {
  MainConnectResult r;
  QString why;
  const auto info = ConnectionInfo::parse(connectionString, &why);
  if (!info) {
    r.error = dbtext::connectError() + QStringLiteral("رشته اتصال نادرست است: ") + why;
    return r;
  }
  try {
    r.db = openMainDatabase(*info);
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
