#pragma once
// Runs the user's own query: one statement, only reading, on a connection of
// its own to the main database, stopped when it runs longer than its time.
// SQLite opens the file read-only and lets the statement read and nothing
// else; PostgreSQL runs it in a READ ONLY transaction with a statement
// timeout, through the protocol that takes one statement at a time.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

struct ConnectionInfo;

struct QueryResult {
  QStringList columns;
  QList<QVariantList> rows;
};

// The query ran longer than its time and was stopped.
class QueryTimedOut : public std::runtime_error {
 public:
  explicit QueryTimedOut(int seconds);
  int seconds() const { return seconds_; }
  QString text() const;

 private:
  int seconds_;
};

// Runs `sql` and gives its columns and rows. Raises DbError with the
// database's text when it fails or tries to change anything, AppError when it
// holds more than one statement, and QueryTimedOut after `timeoutMs`.
QueryResult runReadOnlyQuery(const ConnectionInfo& info, const QString& sql, int timeoutMs);
