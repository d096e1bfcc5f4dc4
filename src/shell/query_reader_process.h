#pragma once
// The query tool's reader `daftar-query` (shell/query_child.h) as the program
// runs it, for a user's query (shell/query_runner.h) and for the
// administrator's typed statement on SQLite (shell/query_execute.h): started
// beside the program and ended with it, killed at the deadline, and killed
// and waited for when the run ends however it ends, so that none is left.

#include <QByteArray>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <functional>
#include <optional>

#include "foundation/db/database.h"

// How long the program waits for the reader at a time before it looks at the
// clock again and lets the caller's windows paint.
inline constexpr int kQueryWaitMs = 50;

// Bytes as the whole megabytes the user is told, rounded up.
int megabytesOf(qint64 bytes);

class QueryReaderProcess {
 public:
  // Killed `timeoutMs` from now; while it runs `whileWaiting` (when given) is
  // called every kQueryWaitMs. `whileWaiting` must outlive the process.
  QueryReaderProcess(int timeoutMs, const std::function<void()>& whileWaiting);
  ~QueryReaderProcess();
  QueryReaderProcess(const QueryReaderProcess&) = delete;
  QueryReaderProcess& operator=(const QueryReaderProcess&) = delete;

  // Starts the reader and writes it `request`.
  void start(const QByteArray& request);

  // Waits for the next frame whole and gives the stream that reads it (its
  // kind first) and its length; nothing when the reader ended without one.
  // Raises QueryTimedOut at the deadline, and refuses a frame longer than
  // `maxLength`.
  std::optional<qint64> nextFrame(qint64 maxLength);
  QDataStream& stream() { return stream_; }
  // Whether the frame was read to its end, no further.
  bool frameRead() const;

  // Why the reader ended without a frame, as far as it is known:
  // `memoryText` only when it said it ran out of memory (an allocation
  // refused); a signal the program did not send (it kills the reader only
  // past the deadline, which is told before) came from outside, unless it is
  // one a process gets for its own fault; else the exit code.
  [[noreturn]] void throwEnded(const QString& memoryText);

  static DbError readerFault();

 private:
  // Waits until `bytes` of the reader's output can be read; false when it
  // ended before.
  bool await(qint64 bytes);

  int timeoutMs_;
  QDeadlineTimer deadline_;
  const std::function<void()>& whileWaiting_;
  QElapsedTimer sinceWaiting_;
  QProcess process_;
  QDataStream stream_;
  qint64 frameEnd_ = 0;
};
