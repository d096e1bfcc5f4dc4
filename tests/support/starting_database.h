#pragma once
// A main database at the starting layout: the core tables only, without the
// columns, widths, keys, indexes and tables that later versions added. The
// upgrade and restore tests bring it to the current layout.

#include <QTemporaryDir>
#include <memory>

#include "foundation/db/database.h"

// Builds the starting layout in an empty database.
void createStartingLayout(Database& db);

// An empty database of its own (an SQLite file in a temporary folder, or a new
// PostgreSQL database dropped at the end), optionally at the starting layout.
class ScratchDatabase {
 public:
  ScratchDatabase(Engine engine, bool startingLayout);
  ~ScratchDatabase();
  Database& db() { return *db_; }
  const ConnectionInfo& info() const { return info_; }
  std::unique_ptr<Database> openAnother() const { return Database::open(info_); }

 private:
  QTemporaryDir tmp_;
  ConnectionInfo info_;
  std::unique_ptr<Database> db_;
};

// Column types of every table ("table.column" -> type with width), for
// comparisons stricter than the catalogue's names.
QMap<QString, QString> columnTypes(Database& db);
// Columns of every named index, in order ("index" -> "a,b").
QMap<QString, QString> indexColumns(Database& db);
// References of every table that has any ("table" -> "column->table.column
// action", several joined by ";"), for comparisons the catalogue leaves out.
QMap<QString, QString> foreignKeys(Database& db);
