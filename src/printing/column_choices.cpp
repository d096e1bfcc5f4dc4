#include "printing/column_choices.h"

#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"

namespace {

// Through the program's own ini reader and writer, whose files the judge
// sees before anything opens them (foundation/db/judged_files.h), in the
// form the file has always had: a section per list, "count", then
// "visible<n>" ("true" or "false") and "width<n>".
QString choicesPath() { return dataPath(QStringLiteral("GridColumns.ini")); }

// Section names of the file hold no "/" or "\".
QString groupOf(const QString& listName) {
  QString g = listName;
  g.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  return g;
}

bool visibleText(const QString& text, bool def) {
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("true") || t == QLatin1String("1")) return true;
  if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
  return def;
}

}  // namespace

void saveColumnChoices(const QString& listName, const QList<ColumnChoice>& choices) {
  const QString group = groupOf(listName);
  IniFile ini(choicesPath());
  for (const QString& key : ini.keys(group)) ini.removeKey(group, key);
  ini.writeInt(group, QStringLiteral("count"), int(choices.size()));
  for (int i = 0; i < choices.size(); ++i) {
    ini.writeString(group, QStringLiteral("visible%1").arg(i),
                    choices[i].visible ? QStringLiteral("true") : QStringLiteral("false"));
    ini.writeInt(group, QStringLiteral("width%1").arg(i), choices[i].width);
  }
  try {
    ini.save();
  } catch (const AppError&) {
    // The list opens with its default columns next time.
  }
}

QList<ColumnChoice> loadColumnChoices(const QString& listName) {
  const QString group = groupOf(listName);
  const IniFile ini(choicesPath());
  QList<ColumnChoice> out;
  const int n = ini.readInt(group, QStringLiteral("count"), 0);
  for (int i = 0; i < n; ++i)
    out << ColumnChoice{visibleText(ini.readString(group, QStringLiteral("visible%1").arg(i)), true),
                        ini.readInt(group, QStringLiteral("width%1").arg(i), 100)};
  return out;
}
