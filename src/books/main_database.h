#pragma once
// Opening the main database: "attach" here means create the database and its
// schema when missing, so that a new installation starts with a complete one.

#include <memory>

#include "foundation/db/database.h"

// Creates the database itself when it does not exist: the SQLite file's folder
// and file, or the PostgreSQL database (text compared byte by byte, as dates
// and names are compared as text). Gives true when it was created.
bool createDatabaseIfMissing(const ConnectionInfo& info);

// Drops a PostgreSQL database (tests and tools only).
void dropPostgresDatabase(const ConnectionInfo& info);

// Opens the main database; when it holds no table yet, creates the whole schema
// and the default rows. A failure leaves no half-created database behind: a
// new SQLite file is removed and a new PostgreSQL database dropped.
std::unique_ptr<Database> openMainDatabase(const ConnectionInfo& info);
