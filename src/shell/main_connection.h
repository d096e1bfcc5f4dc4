#pragma once
// Connecting the main database from our connection string (the first line of
// DataBase.txt): an SQLite file path, or a PostgreSQL address.

#include <memory>

#include "books/main_database.h"
#include "foundation/db/database.h"

struct MainConnectResult {
  std::unique_ptr<Database> db;
  QString error;  // the system's message with the cause, when db is null
  // The database had no table before this start: its schema and default rows
  // were just made at this program's layout.
  bool created = false;
  // Another computer still held the books when the start's bound had passed
  // and the user chose to end the start (books/main_database.h,
  // BooksHeldAtStart): no database, and nothing more to tell.
  bool givenUp = false;
};

// Opens the main database, creating it with its schema and default rows when
// missing. Never leaves a half-created database behind. A new database gets
// the program's default rows (newDatabaseFill of shell/maintenance.h) unless
// `fill` is given.
MainConnectResult connectMainDatabase(const QString& connectionString, bool photoStudioMode = false,
                                      const NewDatabaseFill& fill = {});

// The message for a data folder that cannot be written.
QString dataFolderError(const QString& folder);
