#pragma once
// What a card terminal answers and what it means for the payment. A terminal
// of the field kind answers one line of comma-separated fields:
//
//   0 prefix ("$POSBUY" a payment, "$POSBIL" a bill payment), 1 result code
//   (0 success), 2 amount, 3 retrieval reference number, 4 trace number,
//   5 date-time, 6 merchant id, 7 terminal id, 8 card number, 9 message id,
//   10 bill id, 11 payment id (the last two for bill payments only);
//
// a terminal of the code kind answers its response code alone ("00" or "0"
// paid). The card number is never shown whole: its text keeps the first six
// and the last four digits.

#include <QString>
#include <QStringList>

// The fields of a reply: two separators in a row give an empty field between
// them, a trailing separator an empty last field, an empty reply no field.
QStringList splitReplyFields(const QString& reply);

// A card number with every character but the first six and the last four
// starred; a number of ten characters or fewer is starred whole.
QString maskCardNumber(const QString& cardNumber);

class TerminalReply {
 public:
  enum class Type { Payment, BillPayment };
  explicit TerminalReply(const QString& reply, Type type = Type::Payment);

  // The field at a position; a missing one is empty.
  QString field(int position) const;
  QString prefix() const { return field(0); }
  // The result code; false in `ok` when the field is no whole number.
  int errorCode(bool* ok = nullptr) const;
  QString errorMessage() const;
  QString cardNumber() const { return field(8); }
  QString messageId() const { return field(9); }
  // A payment reply with its prefix "$POSBUY", a bill payment's with "$POSBIL".
  bool isValid() const;
  // A valid reply whose result code is 0.
  bool succeeded() const;
  // "Response = …;ErrorCode = …;ErrorMsg = …" and the other fields by name,
  // the card number masked.
  QString toText() const;

 private:
  Type type_;
  QStringList fields_;
};

// What the dialog tells the user when a payment ends.
struct CardPaymentNotice {
  enum class Kind { None, Information, Error, ReplyError };
  Kind kind = Kind::None;
  QString text;
};

struct CardPaymentResult {
  bool paid = false;
  CardPaymentNotice notice;
  // Of a paid reply that gives them (the field kind): the terminal's
  // retrieval reference number and the card, masked. What a refund goes by.
  QString reference = {};
  QString maskedCard = {};
};

// The code kind's answer `code`, `elapsedMs` after the request went out: "00"
// and "0" paid; "2" and "3" a cancel by the user once 100 ms have passed,
// before that a connection problem; any other code an error with the code.
CardPaymentResult codeReplyResult(const QString& code, qint64 elapsedMs);
// The field kind's answer: paid only for a valid payment reply with code 0;
// any other reply shows the connection message with the reply's text.
CardPaymentResult fieldReplyResult(const QString& reply);
