/*
 * Reads and writes the short text lists as whole files, each relative name resolved through
 * dataPath, so a written list reads back entry for entry as long as no entry is empty or holds a
 * line break.
 */
#include "construction/item_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/db/judged_files.h"
#include "foundation/settings/data_folder.h"

QString unitListFile() { return QStringLiteral("BU/ZaminV.itm"); }
QString materialsListFile() { return QStringLiteral("BU/Masaleh.itm"); }
QString sectionListFile() { return QStringLiteral("BU/Bakhsh.itm"); }
QString expenseNameListFile() { return QStringLiteral("BU/Khadamat.itm"); }

QStringList readItemList(const QString& file) {
  JudgedFile f(dataPath(file));
  // A file that cannot be opened gives the same empty list as a file without entries.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList items;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    QString item = line;
    if (item.endsWith(QLatin1Char('\r'))) item.chop(1);
    if (!item.isEmpty()) items << item;
  }
  return items;
}

bool writeItemList(const QString& file, const QStringList& items) {
  const QString path = dataPath(file);
  QDir().mkpath(QFileInfo(path).absolutePath());
  JudgedSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // An empty list leaves a lone CR LF, which readItemList skips as a blank line.
  f.write((items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  return f.commit();
}
