/*
 * Reads and writes whole text files of the data folder. Both directions find the path through
 * dataFileNoCase, so saving replaces the file that reading found, whatever its letter case.
 */
#include "shell/data_text_files.h"

#include <QDir>
#include <QFile>

#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/settings/data_folder.h"

QString dataFileNoCase(const QString& name) {
  const QDir dir(dataFolder());
  // The exact name wins over one that differs only in case. Asked for "fheader_U.sad" with only
  // "FHEADER_U.SAD" present, the loop returns the latter.
  if (dir.exists(name)) return dir.filePath(name);
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return dir.filePath(name);
}

QString readDataTextFile(const QString& name) {
  JudgedFile f(dataFileNoCase(name));
  if (!f.exists()) return QString();
  if (!f.open(QIODevice::ReadOnly)) throw AppError(f.errorString() + QStringLiteral(": ") + f.fileName());
  QString text = QString::fromUtf8(f.readAll());
  // A byte order mark left after decoding would otherwise become the first character of the text.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

void writeDataTextFile(const QString& name, const QString& text) {
  JudgedSaveFile f(dataFileNoCase(name));
  // The steps run in this order and stop at the first failure, so commit is reached only after a
  // successful write.
  if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
    throw AppError(f.errorString() + QStringLiteral(": ") + f.fileName());
}

QString headerFileName() { return QStringLiteral("fheader_U.sad"); }
QString footerFileName() { return QStringLiteral("ffooter_U.sad"); }
