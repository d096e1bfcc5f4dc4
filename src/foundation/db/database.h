#pragma once
// The main, settings and users connections, on SQLite or PostgreSQL, with the
// transaction guard that every multi-table write goes through.

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "foundation/db/dialect.h"

// Where a database lives: an SQLite file, or a PostgreSQL database given as
// postgresql://user:password@host:port/name.
struct ConnectionInfo {
  Engine engine = Engine::SQLite;
  QString path;  // SQLite file
  QString host;
  int port = 5432;
  QString user;
  QString password;
  QString database;
  QString options;  // extra connect options of the driver

  // Parses our connection string. A plain path, or "sqlite:" + path, is an
  // SQLite file; "postgresql://" or "postgres://" a server database.
  static std::optional<ConnectionInfo> parse(const QString& text, QString* error = nullptr);
  static ConnectionInfo sqliteFile(const QString& path);
  QString toString() const;
  // The same with the password left out, for messages and logs.
  QString display() const;
};

// A database error raised to the caller, whose transaction then rolls back.
class DbError : public std::runtime_error {
 public:
  enum class Kind {
    Other,
    UniqueViolation,
    Busy,  // locked by another writer
    RowChanged,  // a write that had to change one row changed none
    Connection,
  };
  DbError(const QString& text, Kind kind = Kind::Other, const QString& sql = QString());
  const QString& text() const { return text_; }
  Kind kind() const { return kind_; }
  const QString& sql() const { return sql_; }

 private:
  QString text_;
  Kind kind_;
  QString sql_;
};

// An error of our own logic (a refusal with the system's message), raised to the
// caller so that its transaction rolls back. The text is shown as it stands.
class AppError : public std::runtime_error {
 public:
  explicit AppError(const QString& text);
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// A refusal by a rule of the data (a document dated in a closed year, for
// one): the user's mistake or the state of the data, not an error of the
// program. Whoever catches one shows its text alone, as a warning
// (failWith, foundation/failures.h).
class DataRuleRefusal : public AppError {
 public:
  using AppError::AppError;
};

// The key of the writes that reach the books' own tables (Database::guardWrites):
// only their doors make one. The books' writer, which every save goes
// through and which only a transaction hands out (books/books_writer.h); the
// restores, which bring rows the shared check of their values judged; the
// layout upgrade, which turns the stored values of an earlier layout into
// the program's; and the tests, which plant their fixture rows beside the
// program's writes.
class WriteDoorKey {
 private:
  WriteDoorKey() {}
  friend class TableWriter;      // books/books_writer.cpp
  friend class RestoreWrites;    // fiscal/restore_writes.h
  friend class SchemaWrites;     // books/schema/schema_upgrade.cpp
  friend class TestWrites;       // the tests' support alone (one definition, checked)
};

class Database {
 public:
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens a connection. Throws DbError (kind Connection) when the database
  // cannot be reached. The database must exist; see openOrCreate().
  static std::unique_ptr<Database> open(const ConnectionInfo& info);

  const ConnectionInfo& info() const { return info_; }
  const Dialect& dialect() const { return dialect_; }
  Engine engine() const { return dialect_.engine(); }
  bool isSQLite() const { return dialect_.isSQLite(); }
  bool isPostgres() const { return dialect_.isPostgres(); }
  QSqlDatabase& sql() { return db_; }
  QString connectionName() const { return name_; }

  // Runs a statement with bound values (positional "?" placeholders) and gives
  // the number of rows it changed. Statements are prepared once and reused.
  int exec(const QString& sql, const QVariantList& values = {});
  // The same, but the statement must change exactly one row; otherwise the
  // system's "changed by another user" error is raised.
  void execOne(const QString& sql, const QVariantList& values = {});
  // Runs a statement whose failure is expected and harmless (a default row
  // that is already there). Inside a transaction it runs under a savepoint, so
  // the failure does not abort the transaction. Gives whether it succeeded.
  bool tryExec(const QString& sql, const QVariantList& values = {}, QString* error = nullptr);
  // Runs a query and gives it positioned before its first row.
  QSqlQuery query(const QString& sql, const QVariantList& values = {});
  // The first column of the first row, or an invalid value when there is none;
  // prepared once and reused, as firstRow's statement is.
  QVariant scalar(const QString& sql, const QVariantList& values = {});
  // The values of the first row of a query (in the order of its select
  // list), or an empty list when it gives none. The statement is prepared once
  // and reused, as exec's are: for a small read a connection repeats.
  QVariantList firstRow(const QString& sql, const QVariantList& values = {});
  // Runs a statement text without parameters (DDL, pragmas).
  void execRaw(const QString& sql);
  // Every statement above is refused (AppError) when it would begin, end or
  // mark a transaction itself (BEGIN, START, COMMIT, END, ROLLBACK, ABORT,
  // SAVEPOINT, RELEASE): a transaction is only ever one of the kinds derived
  // from Transaction below, so that none can be opened past them.
  // Each runs one statement per text: a text that holds a second statement,
  // as the engine itself reads it, is refused (AppError,
  // dbtext::secondStatement) before any of it runs, on both engines.
  // Inserts a row and gives the key the database filled in `keyColumn`.
  qint64 insertReturningKey(const QString& sql, const QVariantList& values, const QString& keyColumn);

  // The tables of the books: an INSERT, UPDATE, DELETE (or REPLACE, MERGE,
  // TRUNCATE, COPY ... FROM) of one of them through any statement above is
  // refused (AppError) unless it comes through a door, with the door's key,
  // below. On SQLite the engine's authorizer holds the same rule for every
  // statement those roads prepare, a trigger's body included, however the
  // statement names the table. Names are compared without regard to case; the books register
  // theirs when their schema is linked in (books/schema/schema.cpp).
  static void guardWrites(const QStringList& tables);
  // The guarded table a statement writes, in lower case; empty when it
  // writes none.
  static QString guardedTableWritten(const QString& sql);
  // The statements above, run by a door: a write of a guarded table passes.
  int exec(const WriteDoorKey& door, const QString& sql, const QVariantList& values = {});
  void execOne(const WriteDoorKey& door, const QString& sql, const QVariantList& values = {});
  bool tryExec(const WriteDoorKey& door, const QString& sql, const QVariantList& values = {}, QString* error = nullptr);
  QSqlQuery query(const WriteDoorKey& door, const QString& sql, const QVariantList& values = {});
  QVariantList firstRow(const WriteDoorKey& door, const QString& sql, const QVariantList& values = {});
  void execRaw(const WriteDoorKey& door, const QString& sql);
  qint64 insertReturningKey(const WriteDoorKey& door, const QString& sql, const QVariantList& values,
                            const QString& keyColumn);

  // Whether a transaction (one of the kinds of Transaction) is open.
  bool inTransaction() const { return depth_ > 0; }
  int transactionDepth() const { return depth_; }

  bool tableExists(const QString& table);
  bool columnExists(const QString& table, const QString& column);
  QStringList tables();
  QStringList views();

  // Drops the cached prepared statements (after a schema change).
  void clearStatementCache();

  // While a list is given, the text of every statement this connection runs
  // (those above, and the beginnings, savepoints and ends of its transactions)
  // is appended to it: what a piece of work costs in statements, for the tests
  // and the benchmarks. nullptr stops it.
  void setStatementLog(QStringList* log) { log_ = log; }

  // Closes the connection, runs `whileClosed`, and opens it again (also when
  // `whileClosed` raises). Refused inside a transaction.
  void reconnect(const std::function<void()>& whileClosed);

  // Whether the server dropped the connection (a restart, a terminated
  // session). Outside a transaction the next statement opens it again; inside
  // one the statement fails and the transaction rolls back.
  bool connectionLost();

  // Every session of the program holds the database in shared mode from the
  // moment it connects. holdAlone() makes this session's hold exclusive: it
  // succeeds only when no other session of the program is connected, and
  // until releaseAlone() no other session can connect or write. Refused inside
  // a transaction. PostgreSQL: an advisory lock; SQLite: the file's exclusive
  // locking mode.
  bool holdAlone();
  void releaseAlone();
  bool heldAlone() const { return alone_; }

  // Whether a key counter of the connection's database may stand behind a
  // column it feeds: the work that moves the counters (books/key_counters.h)
  // could not finish, for another computer held a table. While it is so, a
  // statement refused for a repeated key is told as cancelled for others
  // (kind Busy, "try again", never the server's words): the counters are
  // settled before the next write of the books, which then gets keys of its
  // own.
  void setKeyCountersInDoubt(bool inDoubt) { keyCountersInDoubt_ = inDoubt; }
  bool keyCountersInDoubt() const { return keyCountersInDoubt_; }

  // The name every PostgreSQL session of this process carries: the computer's
  // name and the process id, so that sessions of two computers whose
  // processes have the same id are told apart.
  static QString applicationName();

 private:
  friend class Transaction;
  Database(const ConnectionInfo& info, const QString& name);
  // Runs a statement that begins, ends or marks a transaction: the guards'
  // own, and nobody else's.
  void execControl(const QString& sql);
  void connect();
  // Opens the connection again when the server dropped it (outside a transaction).
  void ensureConnected();
  // Whether the connection itself has a transaction open, whatever the guards know.
  bool connectionInTransaction();
  void begin();
  void commit();
  void rollback();
  QSqlQuery& prepared(const QString& sql);
  // Runs the cached statement of `sql` with `values` bound; on failure it is
  // finished and the error raised.
  QSqlQuery& runPrepared(const QString& sql, const QVariantList& values);
  QStringList namesOf(bool views);
  [[noreturn]] void fail(const QSqlError& error, const QString& sql);

  ConnectionInfo info_;
  Dialect dialect_;
  QString name_;
  QSqlDatabase db_;
  // The SQLite file is among the books' files while the connection lives
  // (foundation/db/books_files.h).
  bool holdsBooksFile_ = false;
  void logStatement(const QString& sql) {
    if (log_) log_->append(sql);
  }
  // Refuses a write of a guarded table unless a door runs it.
  void refuseWriteOutsideDoor(const QString& sql);
  // Refuses a text that holds more than one statement, as the engine reads
  // it; `bound`: a road that prepares it with its "?" placeholders.
  void refuseSecondStatement(const QString& sql, bool bound);
  // Each refuses a text of several statements; gives whether the engine
  // read one (false: the driver's own run tells what it could not read).
  bool refuseSecondStatementOnServer(const QString& sql, bool bound);
  bool refuseSecondStatementInFile(const QString& sql);
  QSet<QString> oneStatement_;  // texts with a semicolon the engine read as one statement
  // While one of the roads above runs a statement: the authorizer (SQLite)
  // judges what it prepares.
  struct Guarded {
    explicit Guarded(Database& db) : db_(db) {
      if (db_.guarding_++ == 0) {
        db_.deniedWrite_.clear();
        db_.dropped_.clear();
      }
    }
    ~Guarded() { --db_.guarding_; }
    Database& db_;
  };
  static int authorize(void* self, int action, const char* table, const char* column, const char* schema,
                       const char* trigger);
  void installAuthorizer();
  // Raises the write guard's refusal when the authorizer denied a write.
  void refuseDeniedWrite(const QString& sql);
  int guarding_ = 0;
  QString deniedWrite_;  // the guarded table the authorizer last refused
  QByteArray dropped_;   // the table a statement being prepared drops
  // While a door runs its statement.
  struct DoorOpen {
    explicit DoorOpen(Database& db) : db_(db) { ++db_.doorDepth_; }
    ~DoorOpen() { --db_.doorDepth_; }
    Database& db_;
  };
  int doorDepth_ = 0;
  QHash<QString, QString> written_;  // statement -> the guarded table it writes

  QHash<QString, QSqlQuery*> cache_;
  // The statements prepared by a door (SQLite): the authorizer let their
  // writes pass, so no road outside a door reuses them.
  QHash<QString, QSqlQuery*> doorCache_;
  QStringList* log_ = nullptr;
  int depth_ = 0;
  int savepointSeq_ = 0;
  bool alone_ = false;
  bool keyCountersInDoubt_ = false;
};

// A transaction on a connection. Goes out of scope without commit(): rolls back.
// Inside another guard it becomes a savepoint of the outer transaction.
//
// Nobody opens a plain one: its constructor is for the kinds derived from it,
// each of which says in its type what it holds, or why it holds less than the
// layers above ask of a write (the kinds and the places that may open each
// are listed in docs/developing.md, "Fiscal-year guard"). Its constructor
// takes a TransactionKindKey, which only those kinds make, so no other class
// derives a kind of its own. A statement that would begin or end a
// transaction past them is refused (execRaw above).
class TransactionKindKey {
 private:
  TransactionKindKey() {}
  friend class BooksTransaction;         // books/fiscal_year.h
  friend class YearAloneTransaction;     // books/fiscal_year.h
  friend class ExclusiveTransaction;     // books/fiscal_year.h
  friend class SchemaTransaction;        // books/schema/schema_transaction.h
  friend class SettingsFileTransaction;  // foundation/settings/settings_pref_db.cpp
  friend class TestTransaction;          // the tests' support alone (one definition, checked)
};

class Transaction {
 public:
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();
  void rollback();
  bool active() const { return active_; }
  Database& database() const { return db_; }
  // PostgreSQL: runs a table lock (a LOCK TABLE statement, nothing else),
  // waiting at most `ms` for another session that holds the table, under a
  // savepoint: false when it was not granted in time, the transaction then as
  // it was before. The transaction's later statements wait as they would have.
  // Any other error is raised. On SQLite the statement is refused.
  bool lockWithin(const QString& lockStatement, int ms);

 protected:
  Transaction(Database& db, TransactionKindKey key);

 private:
  Database& db_;
  bool active_ = false;
  QString savepoint_;
};

// Holds the database alone (Database::holdAlone) for as long as it lives: the
// proof the work that must be alone (archive, compaction, backup and restore)
// hands to what it calls. Made only by take(), so that one exists only while
// the hold does.
class ExclusiveAccess {
 public:
  // Takes the database alone, or gives the proof of the hold an outer caller
  // already took (which then stays when this one ends); nothing when another
  // session has the database.
  static std::unique_ptr<ExclusiveAccess> take(Database& db);
  ~ExclusiveAccess();
  ExclusiveAccess(const ExclusiveAccess&) = delete;
  ExclusiveAccess& operator=(const ExclusiveAccess&) = delete;
  Database& database() const { return db_; }

 private:
  ExclusiveAccess(Database& db, bool owns) : db_(db), owns_(owns) {}
  Database& db_;
  bool owns_;
};

// The text an error carries, as it stands.
QString exceptionText(const std::exception& error);
// The text shown to the user: a database error with its Persian explanation,
// any other error as it stands. A save the server cancelled for another
// computer (below) is told "try again", never with the server's text.
QString userErrorText(const std::exception& error);

// Whether the server cancelled the work because another computer held what it
// needed at the same moment: a deadlock or a serialization failure (or a lock
// not granted in time) on PostgreSQL, a file still busy after its wait on
// SQLite. Nothing was written; the same work may simply be tried again:
// failWith (foundation/failures.h) tells it with the "try again" text alone,
// whatever lead its catcher gives.
bool isCancelledForOthers(const std::exception& error);

// The text of a refusal by the state of the data, not an error of the
// program: a DataRuleRefusal (a date in a closed year, a row another computer
// changed or deleted: ChangedByOthers), or a write that had to change one row
// and found it changed or gone (DbError of kind RowChanged). Empty for
// anything else. Such a refusal is shown alone, with no lead of a catch
// (failWith, foundation/failures.h).
QString refusalText(const std::exception& error);

// The Persian explanation of a database error followed by its text; a
// locked or cancelled write is the explanation alone, a row changed or gone
// its refusal alone.
QString adoErrorText(const QString& text);
QString adoErrorText(const DbError& error);

// Bound values of a statement.
template <typename... Args>
QVariantList binds(Args&&... args) {
  return QVariantList{QVariant::fromValue(std::forward<Args>(args))...};
}
