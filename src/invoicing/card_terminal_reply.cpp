/*
 * Turns a terminal's answer into a CardPaymentResult. A field-kind line is split into positions,
 * read through TerminalReply and judged by prefix and result code; a code-kind answer is judged by
 * its text alone. The functions keep no state between calls, and card numbers pass through
 * maskCardNumber() before they enter a result or a message.
 */
#include "invoicing/card_terminal_reply.h"

#include "foundation/text/bidi_text.h"
#include "invoicing/card_terminal_texts.h"

// Consumes the text from the left: "a,,b," gives "a", an empty field, "b" and an empty field.
QStringList splitReplyFields(const QString& reply) {
  QStringList fields;
  QString rest = reply;
  const QChar separator = QLatin1Char(',');
  while (!rest.isEmpty()) {
    const qsizetype at = rest.indexOf(separator);
    if (at < 0) {
      fields << rest;
      break;
    }
    if (at == 0) {
      fields << QString();
      rest.remove(0, 1);
      continue;
    }
    fields << rest.left(at);
    // Without this case the rest would become empty and the loop would end before adding the empty
    // last field.
    if (at == rest.size() - 1) {
      fields << QString();
      break;
    }
    rest.remove(0, at + 1);
  }
  return fields;
}

QString maskCardNumber(const QString& cardNumber) {
  // At ten characters the first six and last four would cover the whole number. A 16-digit number
  // keeps those ten and gets six stars.
  if (cardNumber.size() <= 10) return QString(cardNumber.size(), QLatin1Char('*'));
  return cardNumber.left(6) + QString(cardNumber.size() - 10, QLatin1Char('*')) + cardNumber.right(4);
}

TerminalReply::TerminalReply(const QString& reply, Type type) : type_(type), fields_(splitReplyFields(reply)) {}

// value() gives an empty string beyond the end, so short replies need no length check.
QString TerminalReply::field(int position) const { return fields_.value(position); }

int TerminalReply::errorCode(bool* ok) const {
  bool parsed = false;
  const int code = field(1).trimmed().toInt(&parsed);
  if (ok) *ok = parsed;
  // An unreadable code becomes -1, which cannot pass for success and gets the general failure text
  // in errorMessage(). "00" parses to 0.
  return parsed ? code : -1;
}

QString TerminalReply::errorMessage() const { return cardtext::replyErrorText(errorCode()); }

bool TerminalReply::isValid() const {
  return prefix() == (type_ == Type::Payment ? QLatin1String("$POSBUY") : QLatin1String("$POSBIL"));
}

bool TerminalReply::succeeded() const {
  bool ok = false;
  // ok is read last because errorCode() sets it during the comparison.
  return isValid() && errorCode(&ok) == 0 && ok;
}

QString TerminalReply::toText() const {
  QString t = QStringLiteral("Response = ") + prefix() + QStringLiteral(";ErrorCode = ") + field(1) +
              QStringLiteral(";ErrorMsg = ") + errorMessage() + QStringLiteral(";PaymentAmount = ") + field(2) +
              QStringLiteral(";RRN = ") + field(3) + QStringLiteral(";Stan = ") + field(4) +
              QStringLiteral(";DateTime = ") + field(5) + QStringLiteral(";MerchantId = ") + field(6) +
              QStringLiteral(";TerminalId = ") + field(7) + QStringLiteral(";CardNumber = ") +
              maskCardNumber(cardNumber()) + QStringLiteral(";MessageId = ") + messageId();
  if (type_ == Type::BillPayment)
    t += QStringLiteral(";BillId = ") + field(10) + QStringLiteral(";PaymentId = ") + field(11);
  return t;
}

CardPaymentResult codeReplyResult(const QString& code, qint64 elapsedMs) {
  CardPaymentResult r;
  if (code == QLatin1String("00") || code == QLatin1String("0")) {
    r.paid = true;
    return r;
  }
  if (code == QLatin1String("2") || code == QLatin1String("3")) {
    // A "2" after 40 ms reads as a network problem, after 3000 ms as the user's cancel.
    r.notice = {CardPaymentNotice::Kind::Information,
                elapsedMs >= 100 ? cardtext::cancelledByUser() : cardtext::checkNetwork()};
    return r;
  }
  r.notice = {CardPaymentNotice::Kind::Error, cardtext::errorCodeLead() + code};
  return r;
}

CardPaymentResult fieldReplyResult(const QString& reply) {
  // Parsed as a payment by default, so a "$POSBIL" reply counts as unpaid even with code 0.
  const TerminalReply parsed(reply);
  CardPaymentResult r;
  r.paid = parsed.succeeded();
  if (r.paid) {
    r.reference = parsed.field(3);
    r.maskedCard = maskCardNumber(parsed.cardNumber());
  }
  if (!r.paid) r.notice = {CardPaymentNotice::Kind::ReplyError, cardtext::checkTerminalLead() + ltrIsolate(parsed.toText())};
  return r;
}
