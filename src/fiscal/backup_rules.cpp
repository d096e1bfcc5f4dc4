/*
 * Decides on names and folders for backups using plain strings, an ini file and directory
 * listings, without touching a window. The start folder is read from the same two ini keys that
 * the remembering function writes, so the two must agree on section and key names. Name checks and
 * the listing keep no state.
 */
#include "fiscal/backup_rules.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include "fiscal/fiscal_texts.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_password.h"

namespace {
const QString kSection = QStringLiteral("explorerNew2");
const QString kPath = QStringLiteral("path");
const QString kPrevious = QStringLiteral("path_previous");

QString withSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The path is followed on disk, so a remembered folder that has since been removed counts as none.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }
}  // namespace

QString proposedBackupName(const QString& date, const QString& time) {
  QString digits = date.left(10);
  digits.remove(QLatin1Char('/'));
  QString hm = time.left(5);
  hm.remove(QLatin1Char(':'));
  return digits + QLatin1Char('_') + hm;
}

bool backupNameRefused(const QString& name, const QString& databaseFileName) {
  const QString lower = name.toLower();
  if (lower == QLatin1String("db")) return true;
  // completeBaseName drops only the last extension: "shop.main.db" gives "shop.main".
  const QString own = QFileInfo(databaseFileName).completeBaseName();
  if (!own.isEmpty() && lower == own.toLower()) return true;
  if (name.contains(QLatin1Char('/')) || name.contains(QChar(0))) return true;
  // An empty name is refused here too, since zero dots equal a size of zero.
  return name.count(QLatin1Char('.')) == name.size();
}

bool isOneFolderName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString backupStartFolder(const QString& iniPath) {
  const IniFile ini(iniPath);
  for (const QString& key : {kPath, kPrevious}) {
    const QString folder = ini.readString(kSection, key);
    if (isFolder(folder)) return withSlash(QFileInfo(folder).absoluteFilePath());
  }
  return withSlash(QDir::homePath());
}

void rememberBackupFolder(const QString& iniPath, const QString& folder) {
  IniFile ini(iniPath);
  const QString used = withSlash(folder);
  const QString stored = ini.readString(kSection, kPath);
  // Without this return, using the same folder twice would copy it over "path_previous" and lose
  // the earlier folder.
  if (stored == used) return;
  ini.writeString(kSection, kPrevious, stored);
  ini.writeString(kSection, kPath, used);
  ini.save();
}

BackupFolderEntries listBackupFolder(const QString& folder, const QString& extension) {
  BackupFolderEntries entries;
  const QDir dir(folder);
  for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Readable)) {
    // The size test leaves out a file whose whole name is the extension.
    if (info.isDir())
      entries.folders << info.fileName();
    else if (info.fileName().endsWith(extension, Qt::CaseSensitive) && info.fileName().size() > extension.size())
      entries.files << info.fileName();
  }
  QCollator order;
  // Numeric mode puts "copy2" before "copy10".
  order.setNumericMode(true);
  std::sort(entries.folders.begin(), entries.folders.end(), order);
  std::sort(entries.files.begin(), entries.files.end(), order);
  return entries;
}
