/*
 * Empties the tables a restore is about to fill and streams rows into PostgreSQL through libpq's
 * COPY calls, on the connection Qt's driver already holds. Rows gather in a pending block that
 * goes out once it reaches 256 KiB, and the remainder goes when the copy ends. The calls run
 * start, then put as often as needed, then finish; a copy still open at destruction is ended with
 * a failure text, which makes the server reject its rows.
 */
#include "fiscal/restore_writes.h"

#include <libpq-fe.h>

#include <QSqlDriver>
#include <QVariant>

#include "books/schema/schema.h"
#include "foundation/text/bidi_text.h"

namespace {

// The lines a copy gathers before it hands them to the client library.
constexpr qsizetype kCopyBlock = 256 * 1024;

PGconn* pgConnection(Database& db) {
  const QVariant handle = db.sql().driver() ? db.sql().driver()->handle() : QVariant();
  // The handle is an untyped pointer inside a QVariant, so its type name is compared before the
  // cast; PGconn is a typedef of pg_conn, hence the two spellings.
  if (handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
    return *static_cast<PGconn* const*>(handle.data());
  throw AppError(QStringLiteral("no PostgreSQL connection"));
}

ServerCopyError errorOf(const PGresult* result) {
  const auto field = [result](int code) { return QString::fromUtf8(PQresultErrorField(result, code)); };
  ServerCopyError e;
  e.text = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
  if (e.text.isEmpty()) e.text = QString::fromUtf8(PQresStatus(PQresultStatus(result)));
  e.state = field(PG_DIAG_SQLSTATE);
  e.constraint = field(PG_DIAG_CONSTRAINT_NAME);
  e.column = field(PG_DIAG_COLUMN_NAME);
  e.context = field(PG_DIAG_CONTEXT);
  return e;
}

}  // namespace

void RestoreWrites::emptyTables(const QStringList& tables) {
  refuseEnded();
  if (tables.isEmpty()) return;
  Database& db = tx_.database();
  // The tables by their own names (a name may come with its schema, quoted).
  QStringList names;
  for (const QString& t : tables) {
    // A name given as "main"."Stock" is reduced to stock, the form the schema's names are compared
    // in.
    QString name = t.section(QLatin1Char('.'), -1);
    name.remove(QLatin1Char('"'));
    names << name.toLower();
  }
  bool whole = db.isPostgres();
  // PostgreSQL refuses to truncate a table that a foreign key of an unlisted table refers to, so
  // one such table sends the work to the DELETEs.
  for (const TableDef& t : schemaTables())
    for (const ForeignKeyDef& fk : t.foreignKeys)
      if (names.contains(fk.refTable.toLower()) && !names.contains(t.name.toLower())) whole = false;
  if (whole) {
    db.execRaw(key(), QStringLiteral("TRUNCATE TABLE ") + tables.join(QStringLiteral(", ")));
    return;
  }
  for (const QString& t : tables) db.execRaw(key(), QStringLiteral("DELETE FROM ") + t);
}

ServerCopy::ServerCopy(RestoreWrites& writes) : conn_(pgConnection(writes.database())) {}

ServerCopy::~ServerCopy() {
  if (open_) end(QByteArrayLiteral("the restore stopped"));
}

void ServerCopy::start(const QString& statement) {
  // Through the extended protocol, which takes one statement alone: a text
  // of several is refused by the server, none of it run.
  PGresult* result = PQexecParams(conn_, statement.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  const bool copying = PQresultStatus(result) == PGRES_COPY_IN;
  const QString error = copying ? QString() : errorOf(result).text;
  PQclear(result);
  if (!copying) {
    drain();
    throw AppError(ltrIsolate(error));
  }
  open_ = true;
  pending_.clear();
}

void ServerCopy::put(const char* data, qsizetype size) {
  pending_.append(data, size);
  if (pending_.size() < kCopyBlock) return;
  // A failed send leaves open_ set, so the destructor still ends the copy.
  if (PQputCopyData(conn_, pending_.constData(), static_cast<int>(pending_.size())) != 1)
    throw AppError(ltrIsolate(connectionError()));
  pending_.clear();
}

ServerCopyError ServerCopy::finish() { return end(QByteArray()); }

QString ServerCopy::connectionError() const { return QString::fromUtf8(PQerrorMessage(conn_)).trimmed(); }

ServerCopyError ServerCopy::end(const QByteArray& failure) {
  // Cleared first, so that the destructor does not end the same copy twice.
  open_ = false;
  ServerCopyError error;
  QByteArray reason = failure;
  if (reason.isEmpty() && !pending_.isEmpty() &&
      PQputCopyData(conn_, pending_.constData(), static_cast<int>(pending_.size())) != 1) {
    error.text = connectionError();
    reason = QByteArrayLiteral("the rows were not sent");
  }
  pending_.clear();
  // A null text completes the copy; any text makes the server fail it.
  if (PQputCopyEnd(conn_, reason.isEmpty() ? nullptr : reason.constData()) != 1 && !error.failed())
    error.text = connectionError();
  // Results are read until null, which libpq requires before the next command; the first error is
  // kept.
  for (PGresult* result; (result = PQgetResult(conn_)) != nullptr; PQclear(result))
    if (!error.failed() && PQresultStatus(result) != PGRES_COMMAND_OK) error = errorOf(result);
  return error;
}

void ServerCopy::drain() {
  for (PGresult* result; (result = PQgetResult(conn_)) != nullptr;) PQclear(result);
}
