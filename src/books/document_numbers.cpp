/*
 * Decides which number a new document may take, from the counter row's stored value and what the
 * user typed. A fixed list holds each counter with the bounds that its own column and the
 * documents' number column share. storedCounterText reads the row, and requireDocumentNumber
 * normalises the typed text, compares it with the counter's next number and checks the fit,
 * throwing DocumentNumberRefusal with a Persian text; documentNumberTaken turns that into a
 * warning. Numbers are counted and compared as digit strings, so a long one cannot overflow. The
 * database is only read here: moving the counter on is left to the caller.
 */
#include "books/document_numbers.h"

#include <QList>

#include <algorithm>
#include <cmath>

#include "books/key_counter_texts.h"
#include "books/key_counters.h"
#include "books/schema/schema.h"
#include "books/stored_words.h"
#include "foundation/messages.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

namespace {

// The server's integer: the bound of a column the schema does not declare.
constexpr qint64 kServerInteger = 2147483647;

// QChar::isDigit would also take Persian digits; the arithmetic below works on the character codes
// of '0' to '9', so only these count.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A column's bounds as the two halves of a number's rule need them.
struct NumberBounds {
  qint64 largest = 0;
  int width = 0;
};

// Fills both halves whatever the column's kind; which one is read depends on the counter's `text`
// flag.
NumberBounds numberBoundsOf(const QString& table, const QString& column) {
  NumberBounds b;
  const std::optional<ColumnBounds> c = columnBounds(table, column);
  b.largest = largestWholeNumber(table, column);
  // A column that is undeclared or no text gets width 0, and a text counter with width 0 has every
  // non-empty number refused by numberFitsColumns.
  b.width = c && c->kind == ColumnBounds::Text ? c->width : 0;
  return b;
}

DocumentCounter makeCounter(const char* table, const char* key, const char* column, bool text, const QString& kindName,
                            const QString& remedy) {
  DocumentCounter c;
  c.table = QLatin1String(table);
  c.keyColumn = QLatin1String(key);
  c.column = QLatin1String(column);
  c.text = text;
  c.kindName = kindName;
  c.remedy = remedy;
  // Both the counter's column and the documents' number column hold each
  // number the counter gives.
  const NumberBounds own = numberBoundsOf(c.table, c.column);
  const QString numbers = counterNumbersColumn(c.table, c.column);
  // The name comes as "table.column": the section before the first point is the table, the rest
  // the column.
  const NumberBounds documents = numberBoundsOf(numbers.section(QLatin1Char('.'), 0, 0), numbers.section(QLatin1Char('.'), 1));
  // If the counter's column holds up to 2147483647 but the number column only 999999, the counter
  // ends at 999999.
  c.largest = std::min(own.largest, documents.largest);
  c.width = std::min(own.width, documents.width);
  return c;
}

const QList<DocumentCounter>& documentCounters() {
  // Built on first use, because makeCounter asks the schema for bounds; never changed later, so
  // references to its entries stay valid.
  static const QList<DocumentCounter> counters = [] {
    using namespace keytext;
    return QList<DocumentCounter>{
        makeCounter("WFakNums", "akey", "kharid", false, invoiceKind(words::invoicePurchase()), invoiceRemedy()),
        makeCounter("WFakNums", "akey", "foorosh", false, invoiceKind(words::invoiceSale()), invoiceRemedy()),
        makeCounter("WFakNums", "akey", "marjooeas", false, invoiceKind(words::invoiceSalesReturn()), invoiceRemedy()),
        makeCounter("WFakNums", "akey", "marjooebe", false, invoiceKind(words::invoicePurchaseReturn()),
                    invoiceRemedy()),
        makeCounter("anums", "akey", "ghabznum", true, personnelReceiptKind(), receiptRemedy()),
        makeCounter("anums", "akey", "faknums", true, serviceReceiptKind(), receiptRemedy()),
        makeCounter("unos", "kno", "czamin", false, landDealKind(), constructionRemedy()),
        makeCounter("unos", "kno", "chazineh", false, projectExpenseKind(), constructionRemedy()),
        makeCounter("unos", "kno", "cmasaleh", false, materialsDealKind(), constructionRemedy()),
        makeCounter("unos", "kno", "cvahed", false, unitInvoiceKind(), constructionRemedy()),
    };
  }();
  return counters;
}

// A whole number's digits as typed (Persian digits made Latin, separators
// gone), without leading zeros ("0" for zeros alone); empty when the text is
// no whole number of digits alone.
QString wholeDigits(const QString& number) {
  // " 0,012 " becomes "12" and "000" becomes "0", while "-5" and "12.5" give an empty string.
  QString digits = asciiDigits(number.trimmed());
  digits.remove(QLatin1Char(','));
  if (digits.isEmpty()) return QString();
  for (const QChar c : digits)
    if (!isAsciiDigit(c)) return QString();
  while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
  return digits;
}

// Whether the digits make a number no larger than `largest`.
bool digitsWithin(const QString& digits, qint64 largest) {
  // Needs digits without leading zeros: the longer text is then the larger number, and nothing is
  // converted, so thirty digits are judged as well as three.
  const QString top = QString::number(largest);
  if (digits.size() != top.size()) return digits.size() < top.size();
  // At equal length the order of the characters is the order of the numbers: "998" <= "999".
  return digits <= top;
}

// A decimal text plus one, of any length.
QString digitsPlusOne(const QString& digits) {
  // Adds by hand from the right, carrying over nines: "199" turns to "190", "100", then "200".
  QString n = digits;
  int i = n.size() - 1;
  for (; i >= 0; --i) {
    if (n[i] == QLatin1Char('9')) {
      n[i] = QLatin1Char('0');
    } else {
      n[i] = QChar(n[i].unicode() + 1);
      break;
    }
  }
  // The carry ran off the front ("99" is "00" by now and becomes "100"), or the text was empty and
  // becomes "1".
  if (i < 0) n.prepend(QLatin1Char('1'));
  while (n.size() > 1 && n.startsWith(QLatin1Char('0'))) n.remove(0, 1);
  return n;
}

// A receipt number's letters, in order (the counter puts them in front).
QString receiptLetters(const QString& number) {
  // Signs count as letters too: "A-125" gives "A-".
  QString letters;
  for (const QChar c : number)
    if (!isAsciiDigit(c)) letters += c;
  return letters;
}

// A number as the texts show it: a whole number with its separators, a
// receipt's text set apart from the Persian around it.
QString numberAsShown(const DocumentCounter& counter, const QString& number) {
  if (!counter.text) {
    const QString digits = wholeDigits(number);
    // A double holds each whole number of up to 15 digits exactly; a longer one is shown as plain
    // text rather than risk a changed digit.
    if (!digits.isEmpty() && digits.size() <= 15) return formatAmount(digits.toDouble());
  }
  return ltrIsolate(number);
}

// Whether `digits` (Latin digits) make a number of at least 1.
bool aboveZero(QStringView digits) {
  for (const QChar c : digits)
    if (c != QLatin1Char('0')) return true;
  return false;
}

// Where the digits at the end of a receipt number's text begin.
qsizetype trailingDigitsStart(const QString& text) {
  // For "A-125" this is 2, for "125" it is 0, and for "A-" it is the size of the text: no digits.
  qsizetype i = text.size();
  while (i > 0 && isAsciiDigit(text[i - 1])) --i;
  return i;
}

}  // namespace

bool breaksReceiptNumber(QChar c) {
  const QChar::Category category = c.category();
  // Both kinds of test are needed: a no-break space is a space but no format character, a
  // zero-width space the reverse.
  return c.isSpace() || category == QChar::Other_Control || category == QChar::Other_Format;
}

std::optional<QString> typedDocumentNumber(const DocumentCounter& counter, const QString& typed) {
  const QString t = asciiDigits(typed.trimmed());
  if (t.isEmpty()) return std::nullopt;
  if (!counter.text) {
    if (!isDigits(t) || !aboveZero(t)) return std::nullopt;
    // The loop needs no end check, since aboveZero has found a digit other than zero: "0012" stops
    // at 2 and gives "12".
    qsizetype zeros = 0;
    while (t[zeros] == QLatin1Char('0')) ++zeros;
    return t.mid(zeros);
  }
  const qsizetype digits = trailingDigitsStart(t);
  if (digits == t.size() || !aboveZero(QStringView(t).mid(digits))) return std::nullopt;
  // Digits before the last run are refused, as in "12A3": numberAfter would gather them behind the
  // letters and go on with "A124".
  for (qsizetype i = 0; i < digits; ++i)
    if (isAsciiDigit(t[i]) || breaksReceiptNumber(t[i])) return std::nullopt;
  // A receipt keeps its leading zeros: "A-007" is taken as typed, though the number after it is
  // "A-8".
  return t;
}

int typedNumberCharacters(const DocumentCounter& counter) {
  // With 2147483647 as the largest, ten characters. 9999999999 still fits such a box and is
  // refused only by requireDocumentNumber.
  return counter.text ? counter.width : static_cast<int>(QString::number(counter.largest).size());
}

bool mayBecomeDocumentNumber(const DocumentCounter& counter, const QString& text) {
  const QString t = asciiDigits(text);
  // Looser than typedDocumentNumber, since the text is still being typed: an empty box passes, as
  // does a receipt's "A-", while "A1B" fails at the B.
  if (!counter.text) return t.isEmpty() || isDigits(t);
  // Letters or signs, then digits: nothing but digits after the first one.
  bool digitSeen = false;
  for (const QChar c : t) {
    if (breaksReceiptNumber(c)) return false;
    if (isAsciiDigit(c)) digitSeen = true;
    else if (digitSeen) return false;
  }
  return true;
}

QString documentNumberForm(const DocumentCounter& counter) {
  if (counter.text)
    return keytext::receiptNumberForm(counter.kindName, ltrIsolate(QStringLiteral("125")),
                                      ltrIsolate(QStringLiteral("A-125")));
  // Names one below the largest, the highest number that still leaves room for a next one.
  return keytext::wholeNumberForm(counter.kindName, numberAsShown(counter, highestTypedNumber(counter)));
}

bool counterCountable(const DocumentCounter& counter, const QVariant& stored) {
  if (stored.isNull()) return true;
  if (counter.text) {
    // The type is tested first because toString would turn a stored number into text as well.
    if (stored.metaType().id() != QMetaType::QString) return false;
    const QString t = stored.toString();
    return std::none_of(t.begin(), t.end(), breaksReceiptNumber);
  }
  const int type = stored.metaType().id();
  if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::UInt &&
      type != QMetaType::ULongLong && type != QMetaType::Double)
    return false;
  const double value = stored.toDouble();
  // NaN fails the first comparison, infinity the second, 12.5 the last. The largest itself passes
  // here, though nextCounterNumber then finds the counter at its end.
  return value >= 0 && value <= static_cast<double>(counter.largest) && value == std::floor(value);
}

const DocumentCounter& documentCounter(const QString& table, const QString& column) {
  for (const DocumentCounter& c : documentCounters())
    if (c.table.compare(table, Qt::CaseInsensitive) == 0 && c.column.compare(column, Qt::CaseInsensitive) == 0)
      return c;
  throw AppError(QStringLiteral("no document counter: ") + table + QLatin1Char('.') + column);
}

qint64 largestWholeNumber(const QString& table, const QString& column) {
  const std::optional<ColumnBounds> b = columnBounds(table, column);
  if (!b) return kServerInteger;
  switch (b->kind) {
    case ColumnBounds::Whole:
      return b->highest;
    case ColumnBounds::Decimal:
      // Up to 18 digits the power of ten fits a qint64; 10 to the 19th would overflow. Five digits
      // give 100000 - 1 = 99999.
      if (b->integerDigits < 19) {
        qint64 top = 1;
        for (int i = 0; i < b->integerDigits; ++i) top *= 10;
        return top - 1;
      }
      return kServerInteger;
    case ColumnBounds::Real:
      // Every whole number below the limit is a double of its own.
      return static_cast<qint64>(b->realLimit) - 1;
    default:
      // Text columns land here too; a text counter is judged by its width, so this value does not
      // limit it.
      return kServerInteger;
  }
}

QString numberAfter(const DocumentCounter& counter, const QString& number) {
  if (counter.text) {
    // Digits are gathered from the whole text, so "12A3" counts on from 123. A text without digits
    // starts at 1: "A" gives "A1".
    QString digits;
    for (const QChar c : number)
      if (isAsciiDigit(c)) digits += c;
    return receiptLetters(number) + digitsPlusOne(digits);
  }
  const QString digits = wholeDigits(number);
  // A text that is no whole number counts as 0 here and gives "1", so nextCounterNumber tests the
  // stored text before it calls this.
  return digitsPlusOne(digits.isEmpty() ? QStringLiteral("0") : digits);
}

bool numberFitsColumns(const DocumentCounter& counter, const QString& number) {
  // A receipt's length is what counts, not its value: with width 4, "A-99" fits and its next
  // number "A-100" does not.
  if (counter.text) return number.size() <= counter.width;
  const QString digits = wholeDigits(number);
  return digits.isEmpty() || digitsWithin(digits, counter.largest);
}

QString highestTypedNumber(const DocumentCounter& counter, const QString& typed) {
  if (!counter.text) return QString::number(counter.largest - 1);
  const QString letters = receiptLetters(typed);
  const qsizetype digits = counter.width - letters.size();
  if (digits < 1) return QString();
  // Width 10 with "A-" leaves 8 digits: "A-99999998", whose next number "A-99999999" just fits.
  return letters + QString(digits - 1, QLatin1Char('9')) + QLatin1Char('8');
}

bool counterTextCountable(const DocumentCounter& counter, const QString& stored) {
  if (counter.text) return std::none_of(stored.begin(), stored.end(), breaksReceiptNumber);
  // An empty text passes, so an empty counter starts at 1; "-3" or "12.5" does not.
  return std::all_of(stored.begin(), stored.end(), isAsciiDigit);
}

QString nextCounterNumber(const DocumentCounter& counter, const QString& stored) {
  // What no number counts on from gives none: the start sets it past the
  // documents.
  if (!counterTextCountable(counter, stored))
    throw DocumentNumberRefusal(keytext::counterUncountable(counter.kindName, ltrIsolate(stored)));
  const QString next = numberAfter(counter, stored);
  if (!numberFitsColumns(counter, next))
    throw DocumentNumberRefusal(
        keytext::counterAtEnd(counter.kindName, numberAsShown(counter, stored), counter.remedy));
  return next;
}

QString requireDocumentNumber(const DocumentCounter& counter, const QString& stored, const QString& number) {
  // Computed without judging the stored value; the paths that take this number go through
  // nextCounterNumber, which does judge it.
  const QString given = numberAfter(counter, stored);
  // The counter's own next number is the counter's to judge.
  if (counter.text && number.trimmed() == given) return nextCounterNumber(counter, stored);
  const std::optional<QString> typed = typedDocumentNumber(counter, number);
  if (!typed) {
    if (number.trimmed().isEmpty())
      throw DocumentNumberRefusal(keytext::documentNumberMissing(counter.kindName, documentNumberForm(counter)));
    throw DocumentNumberRefusal(
        keytext::typedNumberMalformed(counter.kindName, ltrIsolate(number.trimmed()), documentNumberForm(counter)));
  }
  // Compared again in normal form, so that "012" meets a given "12" and is not held to the
  // stricter rule for typed numbers.
  if (*typed == given) return nextCounterNumber(counter, stored);
  // With 999 as the largest and 998 stored, 999 is the counter's own number and was taken above;
  // with 5 stored, a typed 999 fails here because 1000 does not fit.
  if (numberFitsColumns(counter, *typed) && numberFitsColumns(counter, numberAfter(counter, *typed))) return *typed;
  const QString highest = highestTypedNumber(counter, *typed);
  // With width 5, "ABCDE1" has five letters and no place for a digit, so there is no highest
  // number to name.
  if (highest.isEmpty())
    throw DocumentNumberRefusal(
        keytext::typedNumberLeavesNoRoom(counter.kindName, numberAsShown(counter, *typed), counter.width));
  throw DocumentNumberRefusal(keytext::typedNumberPastLimit(counter.kindName, numberAsShown(counter, *typed),
                                                            numberAsShown(counter, highest)));
}

bool documentNumberTaken(const QString& caption, const std::function<void()>& check) {
  try {
    check();
  } catch (const DocumentNumberRefusal& e) {
    // Handlers are tried in order, so this one must stay ahead of the general one, which swallows
    // its error silently.
    warn(caption, e.text());
    return false;
  } catch (const std::exception&) {
  }
  // Reached after an unreadable counter too, so true does not prove that the number was judged;
  // the save must check again.
  return true;
}

QString storedCounterText(Database& db, const DocumentCounter& counter) {
  // A receipt's counter as it is stored, a mark in front of it too.
  const QString column = counter.text ? db.dialect().storedText(counter.column) : counter.column;
  // Names cannot be bound as parameters, so they are put into the SQL text; documentCounters fills
  // them from literals.
  const QVariantList row =
      db.firstRow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1").arg(column, counter.table, counter.keyColumn));
  if (row.isEmpty()) throw DbError(QStringLiteral("no counter row: ") + counter.table, DbError::Kind::RowChanged);
  const QVariant& v = row.first();
  // An empty counter in an existing row is no error, unlike a missing row: its text is empty and
  // the next number is 1.
  if (v.isNull()) return QString();
  if (counter.text) return db.dialect().textAsStored(v).toString();
  const double value = v.toDouble();
  // The range is tested before the cast, because converting a double beyond qint64 is undefined.
  // 12.0 becomes "12", without a point.
  if (value >= 0 && value < 9e18 && value == static_cast<double>(static_cast<qint64>(value)))
    return QString::number(static_cast<qint64>(value));
  // Negative, fractional or huge values keep their own text, for counterTextCountable to judge.
  return v.toString();
}
