/*
 * Builds paths from the data folder and records that folder in a per-user ini file for other
 * programs. appFilePath() and writeSharedAppFolder() both start from appFolder(), so they agree on
 * the folder and its trailing slash. An AppError while writing the shared file becomes a message
 * and a false result.
 */
#include "foundation/settings/program_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"

QString appFolder() {
  QString folder = dataFolder();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString appFilePath(const QString& name) {
  const QDir dir(appFolder());
  if (dir.exists(name)) return dir.filePath(name);
  // The exact spelling was tried first, so it wins where "A.ini" and "a.ini" both exist.
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return dir.filePath(name);
}

QString stripExtension(const QString& fileName) {
  // Only a dot of the file name itself counts, not one of a folder above it.
  const int slash = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
  const int dot = fileName.lastIndexOf(QLatin1Char('.'));
  // In "v1.2/readme" the last dot (2) lies before the slash (4), so the name is returned whole;
  // "a.tar.gz" gives "a.tar".
  if (dot <= slash) return fileName;
  return fileName.left(dot);
}

QString sharedConfigPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/daftar/shared.ini");
}

bool writeSharedAppFolder() {
  const QString path = sharedConfigPath();
  QString error;
  // The config folder may not exist yet; mkpath() also succeeds when it does.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    error = QFileInfo(path).absolutePath();
  } else {
    try {
      IniFile ini(path);
      ini.writeString(QStringLiteral("gen"), QStringLiteral("app_folder"), appFolder());
      ini.save();
      return true;
    } catch (const AppError& e) {
      error = e.text();
    }
  }
  fail(QStringLiteral("خطا"), QStringLiteral("خطا\r\n") + error, {.fontSize = 11});
  return false;
}

QString documentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir().mkpath(documents)) return documents;
  return QDir::homePath();
}
