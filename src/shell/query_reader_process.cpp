/*
 * Runs the query reader as a child process and cuts its output into length-prefixed frames. A
 * caller starts it once with a request, then for each frame calls nextFrame, reads the fields from
 * the shared stream and checks frameRead. Every wait for output goes through await, which keeps
 * one deadline for the whole run. When the output ends without a frame, throwEnded turns the exit
 * status into the message.
 */
#include "shell/query_reader_process.h"

#include <QCoreApplication>
#include <QDir>
#include <cstring>
#include <signal.h>

#include "fiscal/fiscal_texts.h"
#include "foundation/child_process.h"
#include "foundation/text/bidi_text.h"
#include "shell/query_child.h"
#include "shell/query_connection.h"
#include "shell/query_runner.h"
#include "shell/query_texts.h"

using queryconn::secondsOf;

// Adding one byte less than a megabyte before dividing rounds up: 1048577 bytes give 2, 1 byte
// gives 1, 0 stays 0.
int megabytesOf(qint64 bytes) { return static_cast<int>((bytes + 1024 * 1024 - 1) / (1024 * 1024)); }

QueryReaderProcess::QueryReaderProcess(int timeoutMs, const std::function<void()>& whileWaiting)
    : timeoutMs_(timeoutMs), deadline_(timeoutMs), whileWaiting_(whileWaiting) {
  sinceWaiting_.start();
}

QueryReaderProcess::~QueryReaderProcess() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(-1);
}

void QueryReaderProcess::start(const QByteArray& request) {
  const QString program =
      QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kQueryReaderProgram));
  process_.setProgram(program);
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  endWithStarter(process_);
  process_.start(QIODevice::ReadWrite);
  if (!process_.waitForStarted(-1)) throw AppError(fiscaltext::programMissing(ltrIsolate(program)));
  process_.write(request);
  // Closes once the pending request is written, so the reader sees the end of its input.
  process_.closeWriteChannel();
  stream_.setDevice(&process_);
  stream_.setVersion(QDataStream::Qt_6_0);
}

std::optional<qint64> QueryReaderProcess::nextFrame(qint64 maxLength) {
  if (!await(4)) return std::nullopt;
  quint32 length = 0;
  // Only peeked, so the length stays in the stream until the whole frame has arrived.
  const QByteArray head = process_.peek(4);
  QDataStream(head) >> length;
  if (length == 0 || length > maxLength) throw readerFault();
  if (!await(4 + qint64(length))) return std::nullopt;
  stream_ >> length;
  // What stays buffered once this frame is consumed: with 30 bytes left and a length of 10,
  // frameRead expects 20. Nothing may wait on the process in between, as new output would raise
  // the count.
  frameEnd_ = process_.bytesAvailable() - length;
  return length;
}

bool QueryReaderProcess::frameRead() const {
  return stream_.status() == QDataStream::Ok && process_.bytesAvailable() == frameEnd_;
}

void QueryReaderProcess::throwEnded(const QString& memoryText) {
  process_.waitForFinished(-1);
  const int code = process_.exitCode();
  const QString program = QString::fromLatin1(kQueryReaderProgram);
  if (process_.exitStatus() == QProcess::NormalExit) {
    if (code == kQueryReaderOutOfMemory) throw AppError(memoryText);
    throw AppError(querytext::readerFailed(program, querytext::exitCode(code)));
  }
  // After a crash exit, the exit code holds the signal's number.
  const char* abbreviation = sigabbrev_np(code);
  const QString name = ltrIsolate(abbreviation ? QStringLiteral("SIG") + QString::fromLatin1(abbreviation)
                                               : QStringLiteral("signal %1").arg(code));
  switch (code) {
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGABRT:
    case SIGSYS:
    case SIGTRAP: throw AppError(querytext::readerFailed(program, name));
    default: throw AppError(querytext::readerStoppedFromOutside(program, name));
  }
}

DbError QueryReaderProcess::readerFault() {
  return DbError(querytext::readerAnsweredWrongly(ltrIsolate(QString::fromLatin1(kQueryReaderProgram))),
                 DbError::Kind::Other);
}

bool QueryReaderProcess::await(qint64 bytes) {
  // Buffered bytes are counted first, so output already received is still read after the reader
  // has ended or the deadline has passed.
  while (process_.bytesAvailable() < bytes) {
    if (deadline_.hasExpired()) throw QueryTimedOut(secondsOf(timeoutMs_));
    if (process_.state() == QProcess::NotRunning) return false;
    const qint64 left = deadline_.remainingTime();  // -1 when it has none
    process_.waitForReadyRead(static_cast<int>(left < 0 ? kQueryWaitMs : qMin<qint64>(kQueryWaitMs, left)));
    if (whileWaiting_ && sinceWaiting_.elapsed() >= kQueryWaitMs) {
      whileWaiting_();
      sinceWaiting_.restart();
    }
  }
  return true;
}
