#pragma once
// The columns a user chose to see in a list, kept per list in the data
// folder, so that the choice holds the next time the list opens.

#include <QList>
#include <QString>

struct ColumnChoice {
  bool visible = true;
  int width = 100;
  bool operator==(const ColumnChoice&) const = default;
};

// Stored under `listName` in "GridColumns.ini" of the data folder.
void saveColumnChoices(const QString& listName, const QList<ColumnChoice>& choices);
// The stored choice; empty when none was stored for this list.
QList<ColumnChoice> loadColumnChoices(const QString& listName);
