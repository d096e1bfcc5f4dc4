#pragma once
// An SQLite file read and changed as one who crafts a backup would: through
// SQLite itself, past the program's own connections.

#include <QByteArrayList>
#include <QString>
#include <QStringList>

// Runs the statements on the file, each failing test expectation named by its
// statement and SQLite's error.
void craftSqliteFile(const QString& path, const QStringList& statements);

// The first column of a query's rows on the file, with `binds` as ?1, ?2, ...
QStringList sqliteFileValues(const QString& path, const QString& sql, const QByteArrayList& binds = {});
