#include "foundation/settings/data_folder.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString g_folder;
}

QString resolveDataFolder(const QStringList& arguments) {
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments.at(i);
    if (a == QLatin1String("--data") && i + 1 < arguments.size()) return arguments.at(i + 1);
    if (a.startsWith(QLatin1String("--data="))) return a.mid(7);
  }
  const QString env = QString::fromLocal8Bit(qgetenv("DAFTAR_DATA"));
  if (!env.isEmpty()) return env;
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/daftar");
}

bool setDataFolder(const QString& path, QString* error) {
  const QString abs = QFileInfo(path).absoluteFilePath();
  // The folder holds the server password, password hashes and the books:
  // this user's alone. Everything the program creates from now on is made
  // for this user only, whatever umask it was started with.
  ::umask(S_IRWXG | S_IRWXO);
  if (!QDir().mkpath(abs)) {
    if (error) *error = abs;
    return false;
  }
  // The folder must be writable, not only present.
  QTemporaryFile probe(abs + QStringLiteral("/.write-test-XXXXXX"));
  if (!probe.open()) {
    if (error) *error = abs;
    return false;
  }
  probe.close();
  QFile::setPermissions(abs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  g_folder = QDir::cleanPath(abs);
  return true;
}

QString dataFolder() {
  // Never the working folder: before a folder is set, the default one.
  if (g_folder.isEmpty()) return QDir::cleanPath(QFileInfo(resolveDataFolder({})).absoluteFilePath());
  return g_folder;
}

QString dataPath(const QString& name) { return QDir(dataFolder()).filePath(name); }
