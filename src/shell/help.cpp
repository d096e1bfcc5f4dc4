/*
 * Finds help pages among the resources built into the program and copies them to a folder. Both
 * public functions first call initHelpPages, since the pages are read through ":/help".
 */
#include "shell/help.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "foundation/db/database.h"
#include "foundation/exported_files.h"
#include "foundation/text/bidi_text.h"

// Q_INIT_RESOURCE has to stand in a function outside any namespace.
static void initHelpPages() { Q_INIT_RESOURCE(help); }

QUrl helpPageUrl(const QString& topic) {
  initHelpPages();
  // Letters, digits and underscores only: a topic with a slash or a dot gets an empty URL.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
  if (!plain.match(topic).hasMatch()) return QUrl();
  const QString path = QStringLiteral(":/help/") + topic + QStringLiteral(".htm");
  if (!QFile::exists(path)) return QUrl();
  // The path already starts with ":", so "hlp_index" gives "qrc:/help/hlp_index.htm".
  return QUrl(QStringLiteral("qrc") + path);
}

QString exportHelpPages(const QString& folder) {
  initHelpPages();
  if (!QDir().mkpath(folder)) throw AppError(fileErrorText(folder, QString()));
  QDirIterator pages(QStringLiteral(":/help"), QDir::Files);
  while (pages.hasNext()) {
    const QString page = pages.next();
    const QString target = QDir(folder).filePath(pages.fileName());
    QFile source(page);
    if (!source.open(QIODevice::ReadOnly)) throw AppError(fileErrorText(page, source.errorString()));
    QString error;
    if (!writeExportedFile(target, source.readAll(), &error)) throw AppError(error);
  }
  return QDir(folder).filePath(helpIndexTopic() + QStringLiteral(".htm"));
}
