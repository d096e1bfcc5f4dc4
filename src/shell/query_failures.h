#pragma once
// How a user's query failed (shell/query_runner.h), apart from the query
// runner's header, which the query tool's reader builds on without the
// program's database layer.

#include "foundation/db/database.h"

// The query itself failed (a typing slip, a table or column that is not
// there): its text is the database's own words.
class QueryFailed : public DbError {
 public:
  using DbError::DbError;
};

// The database did not run the query: it would have done more than read (a
// write, a setting, a right the reader does not hold), or it would have
// waited for a lock another computer holds. Its text is the tool's Persian
// message, the database's words in it at most as a left-to-right isolate.
class QueryRefused : public DbError {
 public:
  using DbError::DbError;
};
