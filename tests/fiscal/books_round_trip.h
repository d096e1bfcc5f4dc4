#pragma once
// The books compared whole and sent through the program's own backup and
// restore, for the tests that show a refused save leaves books that restore.

#include <QDir>
#include <QStringList>

#include "books/schema/schema.h"
#include "fiscal/database_backup.h"
#include "foundation/db/database.h"
#include "support/test_db.h"

// Every row of every table, each after its table's name, sorted.
inline QStringList booksRows(Database& db) {
  QStringList out;
  for (const TableDef& t : schemaTables())
    if (db.tableExists(t.name))
      for (const QString& row : tableRows(db, t.name)) out << t.name + QStringLiteral(": ") + row;
  out.sort();
  return out;
}

// The books backed up into `dir` and restored through the program's own
// routines: the error's text, empty when both went.
inline QString backupAndRestoreBooks(Database& db, const QString& dir) {
  const QString path = QDir(dir).filePath(QStringLiteral("books") + backupExtension(db));
  try {
    makeDatabaseBackup(db)->saveTo(path);
    makeDatabaseBackup(db)->loadFrom(path);
  } catch (const AppError& e) {
    return e.text();
  }
  return QString();
}
