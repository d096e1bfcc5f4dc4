#include "printing/column_choices.h"

#include <QSettings>

#include "foundation/settings/data_folder.h"

namespace {
// Group names of an ini file may not hold "/" or "\".
QString groupOf(const QString& listName) {
  QString g = listName;
  g.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  return g;
}
}  // namespace

void saveColumnChoices(const QString& listName, const QList<ColumnChoice>& choices) {
  QSettings ini(dataPath(QStringLiteral("GridColumns.ini")), QSettings::IniFormat);
  ini.remove(groupOf(listName));
  ini.beginGroup(groupOf(listName));
  ini.setValue(QStringLiteral("count"), choices.size());
  for (int i = 0; i < choices.size(); ++i) {
    ini.setValue(QStringLiteral("visible%1").arg(i), choices[i].visible);
    ini.setValue(QStringLiteral("width%1").arg(i), choices[i].width);
  }
  ini.endGroup();
  ini.sync();
}

QList<ColumnChoice> loadColumnChoices(const QString& listName) {
  QSettings ini(dataPath(QStringLiteral("GridColumns.ini")), QSettings::IniFormat);
  ini.beginGroup(groupOf(listName));
  QList<ColumnChoice> out;
  const int n = ini.value(QStringLiteral("count"), 0).toInt();
  for (int i = 0; i < n; ++i)
    out << ColumnChoice{ini.value(QStringLiteral("visible%1").arg(i), true).toBool(),
                        ini.value(QStringLiteral("width%1").arg(i), 100).toInt()};
  return out;
}
