#pragma once
// The restores' own door of writes (Database::guardWrites): a restore
// replaces the rows of the books with those of a file, each value of which
// the check every restore shares has judged (fiscal/restored_values.h), and
// each row's keys and references with it, before it is written. Its writes
// ask no year and judge no value, so the door reaches the restores' own
// routines alone: it is made only by the restores (the keys that
// fiscal/database_backup.cpp and fiscal/container_format.cpp define in their
// own source files), of the ExclusiveTransaction that holds the books alone
// for the restore's whole work (no other session is connected, nothing asks
// a year). Everyone else writes through the books' writer
// (books/books_writer.h).

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "books/fiscal_year.h"
#include "foundation/db/database.h"

class RestoreWrites {
 public:
  RestoreWrites(const RestoreWrites&) = delete;
  RestoreWrites& operator=(const RestoreWrites&) = delete;

  Database& database() const { return tx_.database(); }

  // Every row of the tables gone, in the order given (rows that refer to
  // others first), as a DELETE of each takes them (a row of another table
  // that refers to one goes with it). On the server, when every table that
  // refers to one of them is among them, in one statement (TRUNCATE, which
  // takes the tables alone and writes no row's log).
  void emptyTables(const QStringList& tables);

  // One statement of the restore's own on the tables (an insert of a
  // file's row), its values bound; gives the rows it wrote.
  int exec(const QString& sql, const QVariantList& values) {
    refuseEnded();
    return tx_.database().exec(key(), sql, values);
  }

 private:
  explicit RestoreWrites(ExclusiveTransaction& tx) : tx_(tx) {}
  friend class DatabaseBackupKey;  // fiscal/database_backup.cpp
  friend class ContainerKey;       // fiscal/container_format.cpp

  void refuseEnded() const {
    if (!tx_.active()) throw AppError(QStringLiteral("a restore's write after its transaction ended"));
  }
  static const WriteDoorKey& key() {
    static const WriteDoorKey k;
    return k;
  }

  ExclusiveTransaction& tx_;
};

// What the server said when it refused a table's rows: its text, and the
// fields that name what it refused (the error's code, the constraint, the
// column, and where in the rows it was).
struct ServerCopyError {
  QString text;
  QString state;
  QString constraint;
  QString column;
  QString context;
  bool failed() const { return !text.isEmpty(); }
};

struct pg_conn;

// The rows of one table sent to the server in bulk, on the restore's own
// connection inside its transaction (COPY … FROM STDIN through the client
// library, in the server's text form: a line a row, its values apart by
// tabs). The statement is the restore's; the rows' values are data the
// server reads as data only, each judged before it is put. A copy left open
// when the work stops early is ended as failed, so that the transaction
// rolls back.
class ServerCopy {
 public:
  explicit ServerCopy(RestoreWrites& writes);
  ~ServerCopy();
  ServerCopy(const ServerCopy&) = delete;
  ServerCopy& operator=(const ServerCopy&) = delete;

  // Begins the copy of "COPY <table> (<columns>) FROM STDIN"; raises
  // AppError with the server's text when it is refused.
  void start(const QString& statement);
  // Lines of rows, each ended by a line feed.
  void put(const char* data, qsizetype size);
  // Ends the rows; gives the server's error when it refused them.
  ServerCopyError finish();

 private:
  QString connectionError() const;
  ServerCopyError end(const QByteArray& failure);
  void drain();

  pg_conn* conn_;
  bool open_ = false;
  QByteArray pending_;  // lines not yet sent, sent in blocks
};
