#pragma once
// The lists the deal windows offer (units of measure and the like): UTF-8
// text files of the data folder, one entry a line, read when a window shows
// and written back after a save.

#include <QString>
#include <QStringList>

// "BU/ZaminV.itm": the units of measure of land, materials, expenses,
// transfers and building units.
QString unitListFile();
// "BU/Masaleh.itm", "BU/Bakhsh.itm", "BU/Khadamat.itm": materials, project
// sections and expense names.
QString materialsListFile();
QString sectionListFile();
QString expenseNameListFile();

QStringList readItemList(const QString& file);
// Rewritten through a temporary file; false when it could not be written.
bool writeItemList(const QString& file, const QStringList& items);
