/*
 * Works on a database file straight through SQLite's C interface, opening and closing its own
 * handle in each call and never creating a missing file. Changing statements report their failures
 * to the test, while a read that cannot open the file or prepare its query gives an empty list.
 */
#include "support/sqlite_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

void craftSqliteFile(const QString& path, const QStringList& statements) {
  sqlite3* file = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &file, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // A failing statement does not stop those after it, and nothing here wraps them in a common
  // transaction.
  for (const QString& sql : statements) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(file, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << sql.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
  }
  sqlite3_close(file);
}

QStringList sqliteFileValues(const QString& path, const QString& sql, const QByteArrayList& binds) {
  QStringList out;
  sqlite3* file = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(file, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
      for (int i = 0; i < binds.size(); ++i)
        sqlite3_bind_text(st, i + 1, binds[i].constData(), int(binds[i].size()), SQLITE_TRANSIENT);
      while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
  }
  // A failed open can still leave a handle to release, so this runs on both paths; closing null
  // does nothing.
  sqlite3_close(file);
  return out;
}
