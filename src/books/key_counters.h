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
// - the counters of the counter rows besides (RowCounter below): the invoice
//   numbers of `WFakNums`, the photo receipts' of `anums` and the
//   construction documents' of `unos`, each at or past the highest number of
//   its kind of document; a row missing, a counter empty, or one that holds
//   nothing the program counts on from (a text, a negative or fractional
//   number, a 0 while documents of its kind are numbered, a receipt's text
//   with a blank or a character that shows nothing, or whose digits make 0
//   while receipts of its family are numbered), is made there.
//
// Two of these columns the program's own work also fills with values the
// counter did not give: a ledger row's key is the key of the invoice, deal or
// receipt it belongs to as often as an entry's own (the entry's kind tells
// them apart), and a document's number may be typed. Their highest values say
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
#include <QVariant>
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

// A counter of the program's counter rows: one row of its table, whose key
// is 1, and each column of it the last number given of one kind of document:
// `WFakNums` the invoices' numbers of each kind (`kharid`, `foorosh`,
// `marjooeas`, `marjooebe`), `anums` the photo receipts' of each family
// (`ghabznum` the personnel receipts', `faknums` the service receipts'; a
// text, the receipt's number with its letters, counted on by its digits),
// `unos` the construction documents' of each kind (`czamin` the land deals',
// `chazineh` the project expenses', `cmasaleh` the materials deals',
// `cvahed` the unit invoices'). Without its row, or with an empty counter,
// no document of its kind can be numbered (the invoice and the receipt
// counters refuse the save), or each is offered number 1 again.
struct RowCounter {
  QString table;  // the counter row's table, as the schema names it
  QString keyColumn;  // its key, 1 in the row
  QString column;  // the counter's column
  QString numbers;  // "table.column" of the documents' numbers it gives
  bool text = false;  // a receipt number's text (anums), else a whole number
  qint64 largest = 0;  // a whole counter's largest value its column holds
  bool rowThere = false;  // whether the table has its row
  QVariant stored;  // the counter as the row holds it; null when it is empty or the row missing
  // The highest number of its documents, live or archived: a whole number's
  // (rounded down, a number that is no whole number being past it) or the
  // receipt's number with the most digits; none when none is read (no
  // document, or a counter the scope does not judge).
  std::optional<double> highest;
  std::optional<QString> highestText;

  // Whether the counter is empty or its row missing.
  bool missing() const { return !rowThere || stored.isNull(); }
  // Whether it holds what the program counts on from (counterCountable of
  // books/document_numbers.h): a 0 (a receipt's: a text whose digits make 0,
  // or that has none) only while no document of its kind has a number of 1
  // or more, since no number the program gives or takes is 0. An empty or
  // missing counter counts here (it is missing()).
  bool countable() const;
  // Whether it holds what the program counts on from, its documents aside:
  // where it does not, or it is missing, their highest number is read.
  bool countableAlone() const;
  // Whether it stands behind the highest number of its documents.
  bool behind() const;
  // Whether its column cannot hold the highest number of its documents, so
  // that no counter in it lies past them.
  bool pastColumn() const;
  // What the counter must hold to lie at the highest number of its
  // documents: that number (a receipt's text as the receipt holds it, so
  // that its letters go on, without the blanks a receipt of an earlier
  // version may hold), or the default row's 0 when there is none.
  QVariant settledValue() const;
};

// The counters of the counter rows the database has. Each with the highest
// number of its documents where `scope` judges it: every counter for a
// restore, only an empty, missing or uncountable one for the program's start
// (the others are the program's own, and a typed number says nothing of
// them).
QList<RowCounter> readRowCounters(Database& db, KeyCounterScope scope = KeyCounterScope::Restore);

// The counter rows (`WFakNums`, `anums`, `unos`) where they are missing, each
// counter at the highest number of its documents, live or archived, as every
// restore settles them (a counter whose column cannot hold that number at the
// default row's 0), so that no number is given twice; and an empty or
// uncountable counter of a row there set the same way, as the start sets it;
// inside the caller's transaction, through its writer (the default rows:
// books of an earlier version may hold documents without them). Gives the
// tables whose row it made or whose counter it set.
QStringList makeCounterRows(Database& db);

// Where the documents the counter row's counter table.column numbers keep
// their numbers: "table.column" of the live table, as the schema names them;
// empty for a column that is no such counter (the column's case aside).
QString counterNumbersColumn(const QString& table, const QString& column);

// Whether the digits of the receipt number `number` (every digit in order,
// whatever letters lie between, as the receipt counters count on from it)
// make a larger number than those of `than`.
bool receiptNumberAbove(const QString& number, const QString& than);

// Whether any counter lags behind a column it feeds, or a counter row's
// counter is empty, uncountable or its row missing (a counter row's counter
// behind its documents' numbers only for a restore).
bool keyCountersLag(Database& db, KeyCounterScope scope);

// A counter whose next key would lie past what its column can hold: after a
// restore no row could be added to its table. Its text names the table and
// column.
class KeyCounterFull : public AppError {
 public:
  KeyCounterFull(const KeyCounter& counter, qint64 next);
  // A counter row's counter, empty or missing, that cannot be made past the
  // numbers of its documents: its text names the row, the column and them.
  explicit KeyCounterFull(const RowCounter& counter);
};

struct KeyCounterSettling {
  // The columns the counters are judged by; the counter rows' counters are
  // moved past their documents' numbers only for a restore (an empty or
  // missing one is made in both).
  KeyCounterScope scope = KeyCounterScope::Restore;
  // The key each counter must give next at least, by its sequence's name
  // (the positions a server dump brings).
  QHash<QString, qint64> atLeast;
  // Whether each lagging counter's table is locked while it moves
  // (moveKeyCounterForward).
  bool lockTables = true;
  // Whether a counter with no key left, or a counter row's counter, empty or
  // missing, whose column cannot hold its documents' highest number, raises
  // KeyCounterFull before anything moves; otherwise it is left as it stands
  // (a missing row made with it at 0) and named in `full`.
  bool refuseFull = true;
};

struct SettledKeyCounters {
  QStringList moved;  // "table.column" of each counter moved or made (lower case)
  QStringList full;  // of each counter with no key left (not refused)
};

// The one check of every restore and of the program's start: inside the
// caller's transaction, every counter moves forward to what `how` asks and
// past the columns it feeds; a counter row that is missing is made, and an
// empty or uncountable counter set, at the highest number of its documents;
// for a restore every counter row's counter moves forward to that number.
// Only the counters that lag, stand behind `atLeast`, or are empty,
// uncountable or missing, are touched.
SettledKeyCounters settleKeyCounters(Database& db, const KeyCounterSettling& how = {});
