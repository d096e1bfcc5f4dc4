#pragma once
// The numbers the counter rows give the documents (books/key_counters.h):
// the invoices' (`WFakNums`), the photo receipts' (`anums`) and the
// construction documents' (`unos`). A user may type a new document's number
// over the one its counter offers, and the counter goes on from it. Every
// restore moves a counter that stands behind its documents to their highest
// number, and from there it must still count on; so one rule here judges
// every number a new document takes, typed or given, by the bounds of the
// counter's column and of the documents' number column (the columns' table,
// books/schema/schema.h):
//
// - the number the counter gives next is taken while it fits both columns;
//   past them the counter has reached its end, which is told naming the kind
//   of document, its last number and what to do;
// - a typed number (any other) is taken only when it has its kind's form and
//   it and the number after it fit both columns; otherwise it is refused
//   saying what may be typed, or naming the highest number the kind can take.
//
// The form of a typed number: an invoice's or a construction document's is a
// whole number of digits alone, at least 1 (a sign, a blank, a letter or a
// zero would be stored as number 0 or below, and the counter would give
// numbers again that documents hold); a receipt's is its digits, making a
// number of at least 1, with letters or signs in front and no blank or
// character that shows nothing anywhere (the counter keeps what stands
// before the digits, so a blank, a Persian half-space or a direction mark
// would begin every later number, which looks right and matches no typed
// search). Persian and Arabic-Indic digits count as the windows read them,
// and the blanks around the text are no part of it.
//
// No number is counted on from a counter that holds what the program does
// not count on from (a blank or a mark that shows nothing in a receipt's, no
// whole number in a whole counter's): its documents are refused a number
// until the start sets it past them (books/key_counters.h).

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "foundation/db/database.h"

// A number refused by the rule: the text names the kind of document.
class DocumentNumberRefusal : public DataRuleRefusal {
 public:
  using DataRuleRefusal::DataRuleRefusal;
};

// A counter of the counter rows, with the bounds of its numbers.
struct DocumentCounter {
  QString table;  // the counter row's table ("WFakNums", "anums", "unos")
  QString keyColumn;  // its key, 1 in the row
  QString column;  // the counter
  // A receipt's number: a text of letters and digits, counted on by its
  // digits; else a whole number.
  bool text = false;
  qint64 largest = 0;  // a whole number's largest both columns hold
  int width = 0;  // a text's characters both hold
  QString kindName;  // the documents it numbers, in Persian
  QString remedy;  // what to do once it has reached its end, in Persian
};

// The counter of a counter row's column (the column's case aside); raises
// AppError for a column that numbers no documents.
const DocumentCounter& documentCounter(const QString& table, const QString& column);

// The largest whole number a column of the program's tables holds (a
// decimal's digits, a floating column's below kLargestFloat); the server's
// integer for a column the schema does not declare.
qint64 largestWholeNumber(const QString& table, const QString& column);

// The number the counter gives after `number`: a whole number plus 1; a
// receipt's text with every letter in order in front and its digits plus 1
// ("R-99" gives "R-100", "12A3" gives "A124", "" gives "1").
QString numberAfter(const DocumentCounter& counter, const QString& number);

// Whether a receipt number may not hold the character: a blank, or a
// character that shows nothing (a format character: the Persian half-space,
// the direction marks, a zero-width space or joiner, a byte order mark),
// would stand in front of every number the counter gives after it; a
// control character is none a box shows.
bool breaksReceiptNumber(QChar c);

// A number typed for the counter's documents as the rule takes it (digits
// made Latin, the blanks around it gone, a whole number's leading zeros
// dropped); none when it does not have its kind's form.
std::optional<QString> typedDocumentNumber(const DocumentCounter& counter, const QString& typed);

// Whether a box's text is a number of the counter's form, or a beginning of
// one that typing on may complete: what a number box lets through (its
// characters are the box's limit, typedNumberCharacters).
bool mayBecomeDocumentNumber(const DocumentCounter& counter, const QString& text);

// The characters a number box takes for the counter's documents: the digits
// of the largest whole number, or the text's width.
int typedNumberCharacters(const DocumentCounter& counter);

// What a user may type as the number of the counter's documents, in Persian.
QString documentNumberForm(const DocumentCounter& counter);

// Whether a counter row's stored counter is one the program counts on from:
// a whole counter a whole number from 0 to the largest its columns hold (a
// text, binary data, a negative, fractional, infinite or larger number is
// none); a receipt's counter a text without blanks or control characters.
// An empty counter counts (its row is made or filled).
bool counterCountable(const DocumentCounter& counter, const QVariant& stored);

// Whether `number` fits the counter's column and the documents' number
// column. A whole number's text that is no number (no digits) is not judged
// here: true.
bool numberFitsColumns(const DocumentCounter& counter, const QString& number);

// The highest number a user may type for the counter's documents: a whole
// number one below the largest; a text with the letters of `typed` in front
// and as many nines as the width leaves, the last an eight. Empty when the
// letters leave no room for a digit.
QString highestTypedNumber(const DocumentCounter& counter, const QString& typed = QString());

// Whether a counter's stored text (storedCounterText) is one the counter
// counts on from: a receipt's without blanks or characters that show
// nothing; a whole counter's digits alone, or empty.
bool counterTextCountable(const DocumentCounter& counter, const QString& stored);

// The number the counter gives after its stored value `stored`; raises
// DocumentNumberRefusal when the stored value is none it counts on from
// (counterTextCountable: told naming the kind of document and that the
// program's next start sets it), or when the number does not fit the
// columns (the counter has reached its end).
QString nextCounterNumber(const DocumentCounter& counter, const QString& stored);

// Raises DocumentNumberRefusal unless a new document may take `number`
// while its counter holds `stored`: the counter's next number when it fits
// (else the counter has reached its end), any other number when it has its
// kind's form and it and the number after it fit. Gives the number as the
// document takes it (typedDocumentNumber).
QString requireDocumentNumber(const DocumentCounter& counter, const QString& stored, const QString& number);

// Whether `check` takes a document's number, for a window or a check before
// a save: a DocumentNumberRefusal it raises is shown under `caption` and
// gives false; any other failure (a counter that cannot be read) is left to
// the save to tell, and gives true.
bool documentNumberTaken(const QString& caption, const std::function<void()>& check);

// The counter as its row holds it, as text (a whole number without a point;
// empty when it is empty). Raises DbError when the row is missing.
QString storedCounterText(Database& db, const DocumentCounter& counter);
