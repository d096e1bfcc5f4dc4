// The administrator's typed statement on the books' SQLite file
// (shell/query_execute.h): run in the query tool's reader
// (shell/query_execute_child.h), whose frames are read here.
#include <QStringList>

#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "shell/query_child.h"
#include "shell/query_execute.h"
#include "shell/query_execute_child.h"
#include "shell/query_execute_engines.h"
#include "shell/query_reader_process.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"

namespace typedstatement {
namespace {

// The guard's refusal as the user reads it.
QString refusalText(StatementRefusal kind, const QByteArray& what) {
  const QString name = QString::fromUtf8(what);
  switch (kind) {
    case StatementRefusal::BooksWrite: return querytext::booksWriteRefused(booksName(name));
    case StatementRefusal::BooksStructure: return querytext::booksStructureRefused(booksName(name));
    case StatementRefusal::Setting: return querytext::settingRefused(ltrIsolate(name));
    case StatementRefusal::OtherFile: return querytext::otherFileRefused(ltrIsolate(name));
    case StatementRefusal::Transaction: return querytext::transactionRefused(ltrIsolate(name));
    case StatementRefusal::Function: return querytext::functionRefused(ltrIsolate(name));
    case StatementRefusal::Unresolved: {
      const qsizetype end = what.indexOf('\0');
      return querytext::unresolvedRefused(ltrIsolate(QString::fromUtf8(what.left(end))),
                                          ltrIsolate(QString::fromUtf8(what.mid(end + 1))));
    }
    default: return querytext::statementRefused(ltrIsolate(name));
  }
}

// A failure the reader reported, as documented by runTypedStatement.
[[noreturn]] void throwStatementFailure(QueryFailure kind, int code, const QByteArray& message, const QString& sql,
                                        const ReadLimits& limits) {
  switch (kind) {
    case QueryFailure::Refused: throw StatementRefused(refusalText(StatementRefusal(code), message));
    case QueryFailure::AnotherStatement: throw AppError(querytext::oneStatementOnly());
    case QueryFailure::Busy: throw AppError(querytext::noLockWait());
    case QueryFailure::TooLarge: throw AppError(querytext::statementValueTooLarge(megabytesOf(limits.bytes)));
    case QueryFailure::OutOfMemory: throw AppError(querytext::statementTooMuchMemory(megabytesOf(limits.heapBytes())));
    case QueryFailure::DiskFull: throw AppError(querytext::statementTooMuchDisk(megabytesOf(limits.heapBytes())));
    case QueryFailure::CannotOpen: throw DbError(QString::fromUtf8(message), DbError::Kind::Connection);
    case QueryFailure::Database: throw StatementFailed(QString::fromUtf8(message), DbError::Kind::Other, sql);
    default: throw DbError(QStringLiteral("the query reader refused its request"), DbError::Kind::Other, sql);
  }
}

}  // namespace

void runOnSqlite(const ConnectionInfo& info, const QString& text, int timeoutMs, qint64 maxBytes,
                 const std::function<void()>& whileWaiting) {
  ReadLimits limits;
  if (maxBytes > 0) limits.bytes = maxBytes;
  const QSet<QString> books = declaredBooksNames();
  QueryReaderProcess reader(timeoutMs, whileWaiting);
  reader.start(typedStatementRequest(info.path, text, QStringList(books.begin(), books.end()), limits, timeoutMs));
  QDataStream& in = reader.stream();
  // A frame holds a kind, a code and SQLite's words (which may quote the
  // statement) or a name of the file's.
  const qint64 maxLength = 4 * qint64(text.size()) + 1024 * 1024;
  bool holds = false;  // the statement's transaction holds the file
  try {
    for (;;) {
      if (!reader.nextFrame(maxLength))
        reader.throwEnded(querytext::statementTooMuchMemory(megabytesOf(limits.heapBytes())));
      quint8 kind = 0;
      in >> kind;
      switch (static_cast<QueryFrame>(kind)) {
        case QueryFrame::Began:
          if (holds) throw QueryReaderProcess::readerFault();
          holds = true;
          break;
        case QueryFrame::End:
          if (!holds || !reader.frameRead()) throw QueryReaderProcess::readerFault();
          return;
        case QueryFrame::Failure: {
          quint8 failure = 0;
          qint32 code = 0;
          QByteArray message;
          in >> failure >> code >> message;
          if (!reader.frameRead()) throw QueryReaderProcess::readerFault();
          throwStatementFailure(static_cast<QueryFailure>(failure), code, message, text, limits);
        }
        default: throw QueryReaderProcess::readerFault();
      }
      if (!reader.frameRead()) throw QueryReaderProcess::readerFault();
    }
  } catch (const QueryTimedOut&) {
    // Another computer's save held the file all the time.
    if (!holds) throw AppError(querytext::noLockWait());
    throw;
  }
}

}  // namespace typedstatement

void emptyJournalAfterTypedStatement(Database& db) {
  if (!db.isSQLite() || db.inTransaction()) return;
  // Waiting for no one: with the write lock taken, a checkpoint that waited
  // for another computer's read would hold every save back meanwhile. What
  // it cannot empty now waits in the journal, which SQLite reuses from its
  // start.
  const int wait = db.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt();
  db.execRaw(QStringLiteral("PRAGMA busy_timeout = 0"));
  try {
    db.execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  } catch (const DbError&) {
  }
  db.execRaw(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait));
}
