#pragma once
// Opening the main database: "attach" here means create the database and its
// schema when missing, so that a new installation starts with a complete one.

#include <functional>
#include <memory>

#include "foundation/db/database.h"

// A PostgreSQL database name as DDL writes it: quoted, so that capitals,
// digits and Persian letters stay as typed (the server does not fold a quoted
// name). Refuses a name that is empty, longer than the server takes (63
// bytes) or holds a control character.
QString quotedDatabaseName(const QString& name);

// Creates the database itself when it does not exist: the SQLite file's folder
// (the driver makes the file), or the PostgreSQL database, made from the
// server's maintenance database. A user who may not create databases is told
// so. Gives true when it was created.
bool createDatabaseIfMissing(const ConnectionInfo& info);

// Drops a PostgreSQL database and its reader role (tests and tools only).
void dropPostgresDatabase(const ConnectionInfo& info);

// What a new database gets after its schema, in the same transaction: its
// default rows. The program passes its own (the tax locations of persons and,
// in the photo-studio edition, the default articles); without one, the
// default rows alone.
using NewDatabaseFill = std::function<void(Database&)>;

// Opens the main database. Several computers may start at once on books that
// do not exist yet: one makes them and the others open what it made; no start
// removes anything another start has opened or written.
//
// SQLite: a missing file is made whole (its schema and `fill`) under a name of
// this start's own beside its place, and only then put at its place, unless
// another start has put its own there meanwhile (this one is then removed and
// the other's opened). No start ever sees a half-made file, and the only file
// a start removes is one no other start has opened. A file that is there
// stays, whatever happens. The private files that starts killed while making
// left beside it ("<name>.new-<process>-<8 hex digits>" and their
// companions) are removed by the next start, each only while neither the
// process named in it runs nor anyone holds the lock its maker keeps on it.
//
// PostgreSQL: the named database is opened first, so a user who may reach
// only that database connects; only when it cannot be opened and the server
// does not have it is it created (when it is there by then, another start has
// just made it and it is opened again).
//
// A database without any table of the schema (a new one, one a killed start
// left, one an administrator made) gets the whole schema and `fill` in one
// transaction, by one start at a time: under the server's lock of the making
// or the file's write lock, the start looks again, and tables another start
// made meanwhile are opened as they are. A start that finds another making
// them waits within the start's one bound (under its window while one lives,
// KeyCounterWaits). On PostgreSQL the reader role of the user's own queries
// is then made where the user may (books/reader_role.h). In a database that
// has its tables, the key counters are settled before anything else runs
// (settleKeyCountersAtStart).
//
// A failure leaves no half-made books: the schema is written in one
// transaction. A server database this start created is dropped again only
// while it holds no table, nobody else is connected to it and nobody is making
// it; in doubt it stays (the next start makes it whole). `created` tells
// whether this start made the schema.
std::unique_ptr<Database> openMainDatabase(const ConnectionInfo& info, const NewDatabaseFill& fill = {},
                                           bool* created = nullptr);

// How long the settling of the key counters waits for a table another
// computer holds (a lock on the server, the file on SQLite), the reading of
// the columns' highest keys included.
struct KeyCounterWaits {
  int atStartMs = 30000;  // at the program's start
  int beforeSaveMs = 3000;  // before a save, while the counters are in doubt
  // While the start's wait window lives (shell/ui/held_books_wait.h), when
  // set: the start's waits for books another computer holds are tried in
  // slices of `sliceMs`, and between two slices `whileHeld` runs with the
  // time the start has waited so far (the window shows itself and counts).
  // They share one bound of `atStartMs`: the settling of the counters, on
  // SQLite the wait for the file before the first writes, and the writes of
  // the start after them (each BooksTransaction begun while the window lives
  // first waits for the file within what is left: the settings, the
  // version's marks, the login's row in the day book).
  std::function<void(int waitedMs)> whileHeld = {};
  // When the bound has passed with the books still held: whether the start
  // waits one bound more (the user's answer). False, or none given, ends
  // the waits: without an answer the start goes on with its counters in
  // doubt; after a "no" it gives up (BooksHeldAtStart).
  std::function<bool(int waitedMs)> waitOn = {};
  // When a wait that drew the window (`whileHeld`) has ended, the books let
  // go or the user gave up: the window goes until the next wait.
  std::function<void()> waitEnded = {};
  int sliceMs = 250;
  // What the start has waited so far, the bounds the user added, and
  // whether he gave up; the start's window keeps them for all its waits.
  qint64 startWaitedMs = 0;
  int startBoundsAdded = 0;
  bool startGivenUp = false;
};
// The waits of this process (tests make them short).
KeyCounterWaits& keyCounterWaits();

// While the start's wait window lives (`whileHeld` set): runs `attempt` until
// it succeeds, each try waiting at most the milliseconds it is given, the
// window counting between tries, within the start's one bound (the question
// past it). Raises BooksHeldAtStart when the user gives up. Gives false,
// without trying, when no window lives.
bool tryWhileStarting(const std::function<bool(int sliceMs)>& attempt);

// The start gave up waiting for books another computer still holds: the user
// chose to end it rather than wait one bound more. Raised by the start's
// opening of the main database and by a BooksTransaction begun while the
// start's window lives; the start ends without a further message.
class BooksHeldAtStart : public AppError {
 public:
  BooksHeldAtStart();
};

// While the start's wait window lives (`whileHeld` set) and outside any
// transaction: on SQLite waits in slices, within what is left of the start's
// bound, until the file may be written (nothing is written). Raises
// BooksHeldAtStart when the user gives up. Nothing otherwise; a
// BooksTransaction calls it where it begins.
void waitForTheBooksWhileStarting(Database& db);

// Every key counter behind a column only it fills is moved past it
// (books/key_counters.h, KeyCounterScope::Start), in a transaction of its own that waits at most
// `atStartMs` and writes nothing unless one lags. When another computer holds
// a table longer, or a counter has no key left, the program starts all the
// same, the reason is logged, and the counters of the connection stay in
// doubt (Database::setKeyCountersInDoubt). Gives whether they are settled.
bool settleKeyCountersAtStart(Database& db);

// While the connection's counters are in doubt, the next write of the books
// settles them first (BooksTransaction calls it where it begins, outside any
// transaction), waiting at most `beforeSaveMs` and locking no table: a lagging
// counter only ever moves forward past keys it gave, which no other session
// can take again. Nothing when they are not in doubt; never raises.
void settleKeyCountersInDoubt(Database& db);
