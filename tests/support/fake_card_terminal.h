#pragma once
// A card terminal's bridge on 127.0.0.1, as a test runs it: it listens on a
// free port, records every line it reads and answers a request line with the
// reply it was given (after a delay, or never), and a cancel line with its
// cancel reply. While a FakeCardTerminal lives, the card-terminal clients
// reach it on both kinds' ports, and their waits are the test's.

#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

#include "invoicing/card_terminal.h"

class FakeCardTerminal {
 public:
  explicit FakeCardTerminal(int waitMs = 5000, int cancelWaitMs = 2000) : previous_(terminalEndpoints()) {
    server_.listen(QHostAddress::LocalHost, 0);
    TerminalEndpoints e;
    e.codeReplyPort = e.fieldReplyPort = server_.serverPort();
    e.codeReplyWaitMs = e.fieldReplyWaitMs = waitMs;
    e.cancelWaitMs = cancelWaitMs;
    setTerminalEndpoints(e);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        ++connections_;
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
          *buffer += s->readAll();
          qsizetype lf;
          while ((lf = buffer->indexOf('\n')) >= 0) {
            const QByteArray line = buffer->left(lf);
            buffer->remove(0, lf + 1);
            lines_ << QString::fromUtf8(line);
            const bool cancel = line == "CANCEL";
            const QByteArray reply = cancel ? cancelReply : this->reply;
            if (reply.isNull()) continue;
            QTimer::singleShot(cancel ? 0 : delayMs, s, [s, reply] { s->write(reply + '\n'); });
          }
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  ~FakeCardTerminal() { setTerminalEndpoints(previous_); }

  // Every line read, requests and cancels, in order.
  const QStringList& lines() const { return lines_; }
  int connections() const { return connections_; }

  // The answer to a request (a null array: none), sent `delayMs` after it.
  QByteArray reply;
  int delayMs = 0;
  // The answer to a cancel (a null array: none).
  QByteArray cancelReply;

 private:
  TerminalEndpoints previous_;
  QTcpServer server_;
  QStringList lines_;
  int connections_ = 0;
};
