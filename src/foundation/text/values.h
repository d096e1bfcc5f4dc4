#pragma once
// Amounts as the windows show and type them: texts with "," thousands
// separators and "." decimals, parsed after Persian (and Arabic-Indic) digits
// become Latin. Also the key rules of amount edits, kept apart from any widget
// so that the edits (foundation/ui/amount_edit.h) and the input box share them.

#include <QString>
#include <optional>
#include <stdexcept>

// A text that is no number after cleaning. Callers that take user input
// validate first; the message is for the log, not for the user.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(const QString& text);
};

// Persian and Arabic-Indic digits made Latin, the first "%" and every ","
// removed; "", "-", "+" and two-character texts ending in a sign give "0".
QString cleanNumber(const QString& text);
// "", "-" and "+" give 0; otherwise the cleaned text as a number.
// Throws ConversionError for anything else.
double toFloat(const QString& text);
// The cleaned text as a 32-bit integer widened to 64 bits; a fraction or a value
// outside the 32-bit range throws ConversionError (large amounts use toFloat).
qint64 toInt64(const QString& text);
// "+" gives the sum, "-" the difference as the shortest decimal text; any other
// operator gives nothing, so the caller keeps its text.
std::optional<QString> addAmounts(const QString& first, const QString& second, QChar op);
// Rounds to `decimals` places, ties to even, on the decimal value the number
// prints as (2.0135 is a tie and gives 2.014, although its binary value lies
// just below it). Values of 15 or more integer digits come back unchanged.
double roundTo(double value, int decimals);
// The display text of an amount: rounded to 3 decimals (roundTo), ","
// every three integer digits.
QString formatAmount(double value);
// "0" for "", "-" or "+", else formatAmount(toFloat(text)).
QString formatAmountText(const QString& text);
// The shortest decimal text that reads back as the same value, never in
// exponent form.
QString shortestDecimal(double value);
// A number as a right-to-left list cell shows it: a leading minus stays in
// front of the digits (a left-to-right mark before it).
QString ltrNumberText(const QString& text);
int absInt(int value);
QString absAmountText(double value);

QString boolToDigit(bool value);
int boolToInt(bool value);
bool intToBool(int value);
bool digitToBool(const QString& text);
// Not empty and only 0-9 once Persian digits are Latin.
bool isDigits(const QString& text);
// Last 1-based position of `c` in `text`, 0 when absent.
int lastIndexOfChar(QChar c, const QString& text);
// Throws AppError with the message when the flag is set.
void raiseIf(const QString& message, bool flag);
bool noOp();

// Asks before a zero or negative amount is used; true for a positive amount
// or when the user answers Yes.
bool confirmAmount(const QString& amountText, const QString& caption);

// ---- key rules of amount edits ------------------------------------------

// What an edit holds when a key arrives. `caret` is the start of the selection
// when there is one.
struct EditState {
  QString text;
  int caret = 0;
  int selectionLength = 0;
  QString selectedText() const { return text.mid(caret, selectionLength); }
};

enum class AmountKey { Digit, Backspace, Delete, Sign, Point, Other };

struct AmountKeyDecision {
  bool accept = false;
  // Where the caret goes before the key acts (Backspace and Delete step over
  // a separator so that the digit beside it goes).
  int caret = 0;
};

// The filter of an amount edit: at most `maxDigits` digits, a sign only in
// front, one point with at most three decimals, and no point at all when
// decimals are not allowed.
AmountKeyDecision amountKeyFilter(const EditState& state, AmountKey key, int maxDigits, bool decimalsAllowed);

// The edit's text with its separators put back where they belong; the caret
// keeps its place among the digits.
struct ReformatResult {
  QString text;
  int caret = 0;
};
ReformatResult reformatAmountText(const QString& text, int caret);
