#include "shell/help.h"

#include <QFile>
#include <QRegularExpression>

static void initHelpPages() { Q_INIT_RESOURCE(help); }

QUrl helpPageUrl(const QString& topic) {
  initHelpPages();
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
  if (!plain.match(topic).hasMatch()) return QUrl();
  const QString path = QStringLiteral(":/help/") + topic + QStringLiteral(".htm");
  if (!QFile::exists(path)) return QUrl();
  return QUrl(QStringLiteral("qrc") + path);
}
