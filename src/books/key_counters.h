#pragma once
// The key counters: what gives the keys and numbers of the program's rows.
// A counter is sound when what it gives next lies past everything it has
// given, that is past the highest value of every column it feeds:
//
// - the engine's counter of each autonumber column (on PostgreSQL the
//   column's sequence, on SQLite the table's row of `sqlite_sequence`), past
//   its own column and the same column of the table's archive twin (a row
//   keeps its key when it moves between the two);
// - the counters of the key tables besides, past the documents' keys taken
//   from them: `WNextFakID` past the keys of the invoices, their rows and the
//   construction deals, `WNextHazinehID` past the expense codes (stored
//   negative), `WSHNames` past the persons' codes, `WAshkhasKeys` past the
//   keys of the person ledgers' rows;
// - the invoice number counters of `WFakNums`, each at or past the highest
//   number of its kind of invoice.
//
// Two of these columns the program's own work also fills with values the
// counter did not give: a ledger row's key is the key of the invoice, deal or
// receipt it belongs to as often as an entry's own (the entry's kind tells
// them apart), and an invoice's number may be typed. Their highest values say
// nothing of a counter in books the program wrote, and the program's start
// leaves them out (KeyCounterScope::Start); a restore, which brings whatever
// its file holds, moves the counters past them too.
//
// A counter behind a column it feeds gives a key or number that is there
// already: the insert fails with a repeated key, or, where the column has no
// unique key, two invoices get one key (their rows mixed) or one number.
// Nothing keeps the counters so by themselves: a position set with `setval`
// is no part of a transaction, and a backup brings whatever its file holds.
// A counter here therefore only ever moves forward: every restore settles
// them all before its commit (settleKeyCounters), and the program's start
// checks them before anyone saves (books/main_database.h).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "foundation/db/database.h"

struct KeyCounter {
  QString table;  // its table and autonumber column, in lower case
  QString column;
  QString sequence;  // the sequence's own name (lower case); on SQLite the table's name as the file has it
  QString qualified;  // the sequence's name, schema-qualified and quoted
  QString qualifiedTable;  // the table's name, quoted (schema-qualified on PostgreSQL)
  QString quotedColumn;  // the column's, quoted
  qint64 maxValue = 0;  // the largest key it can give
  qint64 nextKey = 0;  // the key it gives next
  std::optional<qint64> highestKey;  // the highest key of the columns it feeds, none when they are empty
  QString highestKeySql;  // the select of that key

  // Whether its next key would meet a key a column it feeds has already.
  bool lags() const { return highestKey && *highestKey >= nextKey; }
};

// Which columns a counter is judged by: all it feeds (a restore), or those
// only it fills (the program's start).
enum class KeyCounterScope { Start, Restore };

// The engine's counters of the program's autonumber columns in the
// connection's schema, each with where it stands now and the highest key of
// the columns it feeds (those the database has, as `scope` asks).
QList<KeyCounter> readKeyCounters(Database& db, KeyCounterScope scope = KeyCounterScope::Restore);

// Moves `counter` so that the key it gives next is at least `next` and lies
// past the highest key of the columns it feeds as they stand inside the
// caller's transaction; a counter already further stays where it is. On
// PostgreSQL with `lockTable`, its table is first locked against inserts (the
// lock held until the transaction ends), so that no other session takes a
// key between the reading and the move; without it the move is as safe for a
// counter that lags (every key it gave lies behind the column's highest, and
// it only moves forward) but waits for no one. The column's end is the
// caller's to check: a counter cannot be set past `maxValue`.
void moveKeyCounterForward(Database& db, const KeyCounter& counter, qint64 next, bool lockTable = true);

// An invoice number counter of `WFakNums`.
struct NumberCounter {
  QString column;  // of WFakNums: kharid, foorosh, marjooeas, marjooebe
  QString kind;  // the stored word of the invoices it numbers
  std::optional<qint64> stored;  // the last number it gave
  std::optional<qint64> highest;  // the highest number of its invoices, live or archived

  bool lags() const { return highest && (!stored || *stored < *highest); }
};

// The invoice number counters, each with the highest number of its kind;
// empty when the database has no counter row's table.
QList<NumberCounter> readNumberCounters(Database& db);

// The invoice number counters' row of `WFakNums` where it is missing (the
// default rows: books of an earlier version may hold invoices without it),
// each counter at the highest number of its kind of invoice, live or
// archived, as every restore settles them, so that no number is given twice;
// inside the caller's transaction, through its writer. Gives whether it made
// the row.
bool makeNumberCounterRow(Database& db);

// Whether any counter lags behind a column it feeds (the number counters
// only for a restore).
bool keyCountersLag(Database& db, KeyCounterScope scope);

// A counter whose next key would lie past what its column can hold: after a
// restore no row could be added to its table. Its text names the table and
// column.
class KeyCounterFull : public AppError {
 public:
  KeyCounterFull(const KeyCounter& counter, qint64 next);
};

struct KeyCounterSettling {
  // The columns the counters are judged by; the number counters are settled
  // only for a restore.
  KeyCounterScope scope = KeyCounterScope::Restore;
  // The key each counter must give next at least, by its sequence's name
  // (the positions a server dump brings).
  QHash<QString, qint64> atLeast;
  // Whether each lagging counter's table is locked while it moves
  // (moveKeyCounterForward).
  bool lockTables = true;
  // Whether a counter with no key left raises KeyCounterFull before anything
  // moves; otherwise it is left as it stands and named in `full`.
  bool refuseFull = true;
};

struct SettledKeyCounters {
  QStringList moved;  // "table.column" of each counter moved
  QStringList full;  // of each counter with no key left (not refused)
};

// The one check of every restore and of the program's start: inside the
// caller's transaction, every counter moves forward to what `how` asks and
// past the columns it feeds, for a restore the number counters to their
// highest numbers. Only the counters that lag, or stand behind `atLeast`,
// are touched.
SettledKeyCounters settleKeyCounters(Database& db, const KeyCounterSettling& how = {});
