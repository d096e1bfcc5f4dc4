#pragma once
// A card terminal on the local network, reached over TCP at the configured
// address: the terminal of the code kind on port 8888, the one of the field
// kind on port 17000. No terminal's own protocol is spoken here: a bridge on
// the terminal's side takes our request line and answers one reply line.
//
//   request  message id "," amount in rials "," sale id "," date-time (yyyyMMddhhmmss) LF
//   cancel   "CANCEL" LF
//   reply    the code kind: its response code ("00" paid) LF;
//            the field kind: the twelve comma-separated fields of
//            card_terminal_reply.h LF
//
// A payment runs asynchronously: pay() sends the request and finished() comes
// once, with the outcome, when the reply is read, the connection fails, the
// wait runs out (the code kind waits 180 s, the field kind 60 s) or the
// payment is cancelled. The field kind serves one payment at a time in the
// whole program: a second request while one runs cancels the one running and
// is not paid itself.

#include <QObject>
#include <QString>
#include <memory>

#include "invoicing/card_terminal_reply.h"
#include "invoicing/card_terminal_settings.h"

class CardTerminal : public QObject {
  Q_OBJECT
 public:
  ~CardTerminal() override = default;

  // Sends `rials` with the sale id (the invoice number; may be empty).
  virtual void pay(qint64 rials, const QString& saleId) = 0;
  // Asks the terminal to stop. The code kind ends when the terminal answers
  // (or after a short wait without an answer), the field kind at once.
  virtual void abort() = 0;
  // A payment was sent and has not ended.
  virtual bool running() const = 0;

 signals:
  void finished(const CardPaymentResult& result);
};

// The client of a kind (1 or 2) for the address; any other kind is refused
// with "لطفا نوع پوز بانکی را در تنظیمات تعیین نمایید", a wrong address with
// its message.
std::unique_ptr<CardTerminal> makeCardTerminal(int kind, const QString& address);

// The port and the wait of each kind, for tests that run a terminal of their
// own on a free port. Nothing given: the fixed ports and waits.
struct TerminalEndpoints {
  quint16 codeReplyPort = 8888;
  quint16 fieldReplyPort = 17000;
  int codeReplyWaitMs = 180000;
  int fieldReplyWaitMs = 60000;
  int cancelWaitMs = 5000;  // the code kind's wait for its answer to a cancel
};
void setTerminalEndpoints(const TerminalEndpoints& endpoints);
const TerminalEndpoints& terminalEndpoints();
