/*
 * Runs one card payment per client object over a TCP socket, driven by socket and timer signals.
 * pay() connects, the connected signal sends the request, and a line feed, a close, an error or
 * the timeout leads to end(), which hands the result to endLater() for delivery through
 * finished(). File-level state holds the endpoints, the message counter and the one field-kind
 * payment in progress. This state has no locking, so clients belong on one thread.
 */
#include "invoicing/card_terminal.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include "foundation/db/database.h"
#include "foundation/text/digits.h"
#include "invoicing/card_terminal_texts.h"

namespace {

// Read when a payment starts or is cancelled, not when a client is built, so a change also reaches
// clients that have not yet paid.
TerminalEndpoints gTerminalEndpoints;
// The payment of the field kind that runs now, anywhere in the program.
QPointer<CardTerminal> gRunningFieldPayment;
// Raised by one before every request.
int gTerminalMessageId = 0;

// The longest reply line read; a longer one is no reply.
constexpr qsizetype kMaxReplyLine = 4096;

// A terminal reached over one TCP connection per payment: one request line
// out, one reply line back.
class LineTerminal : public CardTerminal {
 public:
  // The address is converted to ASCII digits here because validation also converts digits before
  // judging them.
  LineTerminal(TerminalKind kind, const QString& address) : kind_(kind), address_(asciiDigits(address)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { noReply(); });
    connect(&socket_, &QTcpSocket::connected, this, [this] { sendRequest(); });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { readReply(); });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] { closedByTerminal(); });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
      // A close by the remote side is left to the disconnected signal, since closedByTerminal()
      // may still find a complete reply in the buffer.
      if (e != QAbstractSocket::RemoteHostClosedError) noReply();
    });
  }
  ~LineTerminal() override {
    // Cleared before the abort, which can emit disconnected; closedByTerminal() then returns
    // without ending a payment on an object being destroyed.
    running_ = false;
    socket_.abort();
  }

  void pay(qint64 rials, const QString& saleId) override {
    if (ended_ || running_) return;  // one payment per client
    if (kind_ == TerminalKind::FieldReply) {
      // The running payment is cancelled and this one ends unpaid without connecting. The
      // cancelled client clears the pointer in end(), so a new client can pay afterwards.
      if (gRunningFieldPayment && gRunningFieldPayment != this) {
        gRunningFieldPayment->abort();
        endLater(CardPaymentResult{});
        return;
      }
      gRunningFieldPayment = this;
    }
    running_ = true;
    QString id = saleId;
    // A comma would shift the request's fields and a line break would cut the line short, so
    // "12,3" is sent as "123".
    id.remove(QLatin1Char(',')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // The first request of a run, for 1500000 rials and sale 1024, begins "1,1500000,1024,".
    request_ = QString::number(++gTerminalMessageId) + QLatin1Char(',') + QString::number(rials) + QLatin1Char(',') +
               id + QLatin1Char(',') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
               QLatin1Char('\n');
    const TerminalEndpoints& e = gTerminalEndpoints;
    // One timer covers connecting, sending and waiting for the reply together.
    timer_.start(kind_ == TerminalKind::CodeReply ? e.codeReplyWaitMs : e.fieldReplyWaitMs);
    socket_.connectToHost(address_, kind_ == TerminalKind::CodeReply ? e.codeReplyPort : e.fieldReplyPort);
  }

  void abort() override {
    if (!running_) return;
    // The payment stays running after the cancel is written. If the terminal had already charged
    // the card and answers "00", the result is still paid.
    if (kind_ == TerminalKind::CodeReply && socket_.state() == QAbstractSocket::ConnectedState) {
      // The terminal answers a cancel as it answers a payment.
      socket_.write("CANCEL\n");
      timer_.start(gTerminalEndpoints.cancelWaitMs);
      return;
    }
    if (socket_.state() == QAbstractSocket::ConnectedState) {
      socket_.write("CANCEL\n");
      // end() aborts the socket, which discards unsent bytes, so the cancel is pushed out first.
      socket_.flush();
    }
    end(CardPaymentResult{});
  }

  bool running() const override { return running_; }

 private:
  void sendRequest() {
    socket_.write(request_.toUtf8());
    // Starts the clock by which codeReplyResult() tells a user's cancel from a connection problem.
    sent_.start();
  }

  void readReply() {
    // TCP may deliver the line in pieces, so they are gathered until a line feed arrives; bytes
    // after it are ignored.
    buffer_ += socket_.readAll();
    const qsizetype lf = buffer_.indexOf('\n');
    if (lf < 0) {
      if (buffer_.size() > kMaxReplyLine) noReply();
      return;
    }
    replied(buffer_.left(lf));
  }

  void closedByTerminal() {
    if (!running_) return;
    buffer_ += socket_.readAll();
    // A terminal may close instead of sending a line feed; what has arrived by then counts as the
    // whole reply.
    if (buffer_.isEmpty() || buffer_.size() > kMaxReplyLine)
      noReply();
    else
      replied(buffer_);
  }

  void replied(QByteArray line) {
    if (!running_) return;
    // The reply is a text that ends at its first zero, as the terminal's own
    // software hands it.
    const qsizetype zero = line.indexOf('\0');
    if (zero >= 0) line.truncate(zero);
    // A reply "00" CR LF arrives here without its line feed and leaves as "00".
    if (line.endsWith('\r')) line.chop(1);
    const QString text = QString::fromUtf8(line);
    if (kind_ == TerminalKind::CodeReply)
      end(codeReplyResult(text.trimmed(), sent_.isValid() ? sent_.elapsed() : 0));
    else
      end(fieldReplyResult(text));
  }

  void noReply() {
    if (!running_) return;
    CardPaymentResult r;
    // The field kind gets no notice here, so its result looks the same as a cancelled payment.
    if (kind_ == TerminalKind::CodeReply) r.notice = {CardPaymentNotice::Kind::Information, cardtext::checkNetwork()};
    end(r);
  }

  void end(const CardPaymentResult& result) {
    // Must come before the socket abort, whose disconnected signal would otherwise re-enter
    // through closedByTerminal().
    running_ = false;
    timer_.stop();
    socket_.abort();
    if (gRunningFieldPayment == this) gRunningFieldPayment = nullptr;
    endLater(result);
  }

  // finished() comes once, from the event loop, never inside the call that
  // ended the payment.
  void endLater(const CardPaymentResult& result) {
    if (ended_) return;
    ended_ = true;
    // With this object as context, the call is dropped if the client is destroyed before the event
    // loop reaches it.
    QTimer::singleShot(0, this, [this, result] { emit finished(result); });
  }

  TerminalKind kind_;
  QString address_;
  QTcpSocket socket_;
  QTimer timer_;
  QElapsedTimer sent_;
  QString request_;
  QByteArray buffer_;
  // Both flags start false; running_ is true during a payment, and ended_ stays true afterwards,
  // so a new payment needs a new client.
  bool running_ = false;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<CardTerminal> makeCardTerminal(int kind, const QString& address) {
  // Checked before the cast, so a stored 0 or an unknown number never becomes a LineTerminal.
  if (kind != static_cast<int>(TerminalKind::CodeReply) && kind != static_cast<int>(TerminalKind::FieldReply))
    throw AppError(cardtext::chooseKindInSettings());
  validateTerminalAddress(address);
  return std::make_unique<LineTerminal>(static_cast<TerminalKind>(kind), address);
}

void setTerminalEndpoints(const TerminalEndpoints& endpoints) { gTerminalEndpoints = endpoints; }

const TerminalEndpoints& terminalEndpoints() { return gTerminalEndpoints; }
