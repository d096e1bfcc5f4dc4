#pragma once
// The server's key counters: the sequence behind each of the program's
// autonumber columns on PostgreSQL. A counter is sound when the key it gives
// next lies past the column's highest key; a counter behind its column makes
// every insert into the table fail with a duplicate key until as many tries
// have failed as the two are apart. Nothing keeps it so by itself: a position
// set with `setval` is no part of a transaction, so a program killed between
// such a move and its commit leaves one table's keys beside another moment's
// counter. A counter here therefore only ever moves forward, and the program's
// start moves every counter that lags past its column before anyone saves.
//
// SQLite keeps no such counter apart from its rows: AUTOINCREMENT takes the
// larger of its last key and the highest row. The functions below do nothing
// there.

#include <QList>
#include <QString>
#include <optional>

class Database;

struct KeyCounter {
  QString table;  // the table and column, as the catalogue has them (lower case)
  QString column;
  QString sequence;  // the sequence's own name (lower case)
  QString qualified;  // the sequence's name, schema-qualified and quoted
  QString qualifiedTable;  // the table's, likewise
  QString quotedColumn;  // the column's, quoted
  qint64 maxValue = 0;  // the largest key it can give
  qint64 nextKey = 0;  // the key it gives next
  std::optional<qint64> highestKey;  // the column's highest key, none when the table is empty

  // Whether its next key would meet a key the column has already.
  bool lags() const { return highestKey && *highestKey >= nextKey; }
};

// The counters of the program's autonumber columns in the connection's
// schema, each with where it stands now and the column's highest key. Empty
// on SQLite.
QList<KeyCounter> readKeyCounters(Database& db);

// Moves `counter` so that the key it gives next is at least `next` and lies
// past the column's highest key, as they stand once the table is locked
// against inserts (inside the caller's transaction, which keeps the lock until
// it ends); a counter already further stays where it is. The column's end is
// the caller's to check: a counter cannot be set past `maxValue`.
void moveKeyCounterForward(Database& db, const KeyCounter& counter, qint64 next);

// Moves every counter that lags behind its column past it, inside the
// caller's transaction; gives the counters moved, as "table.column".
QStringList moveLaggingKeyCounters(Database& db);
