#pragma once
// The photo studio's receipt counters (`anums`, row 1): personnel and service
// receipts are numbered by the program, several computers at once.

#include <QString>

class Database;

class ReceiptCounters {
 public:
  explicit ReceiptCounters(Database& db);

  // The counter columns.
  static QString personnelCounter() { return QStringLiteral("ghabznum"); }
  static QString serviceCounter() { return QStringLiteral("faknums"); }

  // Takes the next receipt number of the counter and stores it: the letters
  // of the stored value go in front, its digits are the number, plus 1. Two
  // computers never get the same number; a conflict is tried again a bounded
  // number of times. Runs inside the caller's transaction when there is one;
  // errors are raised to the caller (who rolls back, then tells the user). A
  // counter whose next number would not fit its column has reached its end:
  // DocumentNumberRefusal (books/document_numbers.h) names the receipt's
  // kind and what to do; so does one whose stored value holds a blank or a
  // character that shows nothing, which no number is counted on from.
  QString NextNum(const QString& column);
  // The number NextNum would give; nothing stored; empty when the counter
  // has reached its end or holds what no number is counted on from. On an error the system's message is shown and the
  // error raised.
  QString showNextNum(const QString& column);
  // A number the user typed over the shown one, for a new receipt, inside
  // the save's transaction: taken only when it is a receipt's number (its
  // digits, at least 1, with letters or signs and no blank in front) and it
  // and the number after it fit their columns (else DocumentNumberRefusal,
  // saying what may be typed or naming the highest number the receipt can
  // take); the counter goes on from it when its number is above the stored
  // one (the number with its letters is stored, so the next receipt gets it
  // plus 1); it never goes back. Gives the number as the rule reads it
  // (Latin digits, the blanks around it gone).
  QString takeTypedNumber(const QString& column, const QString& typed);
  // Raises DocumentNumberRefusal unless a new receipt may take `number`: the
  // counter's own next one when the number is `shown` or empty (it must not
  // have reached its end), else as takeTypedNumber judges a typed number.
  // Nothing stored; gives the number the receipt takes.
  QString requireReceiptNumber(const QString& column, const QString& number, const QString& shown);
  // Whether the digits of `number` (NextNum's split) make a larger number
  // than those of `than`.
  static bool numberIsAbove(const QString& number, const QString& than);

  // The number after a stored counter value ("R-99" -> "R-100", "12A3" -> "A124").
  static QString nextCounterValue(const QString& stored);

 private:
  Database& db_;
};
