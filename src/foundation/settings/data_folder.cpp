#include "foundation/settings/data_folder.h"

#include <QDir>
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
  g_folder = QDir::cleanPath(abs);
  return true;
}

QString dataFolder() { return g_folder; }

QString dataPath(const QString& name) { return QDir(g_folder).filePath(name); }
