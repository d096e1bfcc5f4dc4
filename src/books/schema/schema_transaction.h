#pragma once
// The transaction of the work that makes or upgrades a database: the tables,
// their default rows, the main database's making and its key counters (at
// the start, and before a save while they are in doubt), the query tool's
// reader role. It holds no year: it runs before the books are opened to
// anyone, or changes what every year shares, never a year's rows.
//
// Only those places may open one: the key is made by a friend each of them
// defines in its own source file.

#include "books/books_writer.h"
#include "foundation/db/database.h"

class SchemaKey {
 private:
  SchemaKey() {}
  friend class SchemaCreationKey;   // books/schema/schema.cpp
  friend class SchemaUpgradeKey;    // books/schema/schema_upgrade.cpp
  friend class DefaultRowsKey;      // books/schema/default_rows.cpp
  friend class MainDatabaseKey;     // books/main_database.cpp
  friend class ReaderRoleKey;       // books/reader_role.cpp
};

class SchemaTransaction : public Transaction {
 public:
  SchemaTransaction(Database& db, SchemaKey)
      : Transaction(db, TransactionKindKey()), writer_(TableWriter::Key(), *this, TableWriter::Kind::Schema) {}
  // The door of its writes (books/books_writer.h): the tables' default rows
  // and the key counters.
  TableWriter& writer() { return writer_; }

 private:
  TableWriter writer_;
};
