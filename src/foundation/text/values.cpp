/*
 * Turns typed amounts into numbers and numbers back into display text, and decides which keys an
 * amount edit takes. Parsing runs through cleanNumber into toFloat or toInt64, which throw
 * ConversionError when the cleaned text does not parse. Output runs through toCharsFixed; roundTo
 * works on those printed digits and groupThousands adds the separators. amountKeyFilter judges a
 * key against the text before the key acts, while reformatAmountText regroups a text and finds the
 * caret's new place. No state is kept between calls.
 */
#include "foundation/text/values.h"

#include <charconv>
#include <cmath>

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"

namespace {
const QString kAmountZero = QStringLiteral("مبلغ وارد شده،مساوی با صفر می باشد");
const QString kAmountNegative = QStringLiteral("مبلغ وارد شده،كوچكتر از صفر می باشد");
const QString kAmountGoOn = QStringLiteral("آیا ادامه می دهید؟");

bool isSign(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('+'); }

// "," every three digits from the right of an integer part.
QString groupThousands(const QString& digits) {
  QString out = digits;
  // Going from right to left keeps the positions still to come unshifted: "1234567" gets a comma
  // at 4, then at 1, giving "1,234,567". Three digits or fewer start at n <= 0 and stay as they
  // are.
  for (int n = out.size() - 3; n > 0; n -= 3) out.insert(n, QLatin1Char(','));
  return out;
}

QString toCharsFixed(double value, int precision = -1) {
  // A double in fixed form needs up to 309 integer digits, or somewhat over 320 decimals when
  // tiny, so 400 characters hold either. to_chars writes no terminator; r.ptr marks the end.
  char buf[400];
  const auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                               : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}
}  // namespace

ConversionError::ConversionError(const QString& text) : std::runtime_error(text.toStdString()) {}

QString cleanNumber(const QString& text) {
  QString s = asciiDigits(text);
  const int percent = s.indexOf(QLatin1Char('%'));
  if (percent >= 0) s.remove(percent, 1);
  s.remove(QLatin1Char(','));
  // Tested after the removals, so "%" and "-," also end up as "0".
  if (s.isEmpty() || (s.size() == 1 && isSign(s[0])) || (s.size() == 2 && isSign(s[1]))) return QStringLiteral("0");
  return s;
}

double toFloat(const QString& text) {
  if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+")) return 0;
  // Blanks alone are trimmed to nothing here and throw, whereas an empty text has already returned
  // 0.
  const QString s = cleanNumber(text).trimmed();
  // Decimal texts only (an exponent as numbers print it is allowed): no "inf",
  // no "nan", no hexadecimal.
  bool plain = !s.isEmpty();
  for (QChar c : s)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || isSign(c) ||
          c == QLatin1Char('e') || c == QLatin1Char('E')))
      plain = false;
  bool ok = false;
  const double v = plain ? s.toDouble(&ok) : 0;
  if (!ok || !std::isfinite(v)) throw ConversionError(QStringLiteral("'%1' is not a valid number").arg(text));
  return v;
}

qint64 toInt64(const QString& text) {
  const QString s = cleanNumber(text).trimmed();
  bool ok = false;
  const int v = s.toInt(&ok);
  if (!ok) throw ConversionError(QStringLiteral("'%1' is not a valid integer").arg(text));
  return v;
}

std::optional<QString> addAmounts(const QString& first, const QString& second, QChar op) {
  // An empty operand counts as 0 and the result carries no separators: "1,000" + "" gives "1000".
  // An operand that is no number throws.
  if (op == QLatin1Char('+')) return shortestDecimal(toFloat(first) + toFloat(second));
  if (op == QLatin1Char('-')) return shortestDecimal(toFloat(first) - toFloat(second));
  return std::nullopt;
}

QString shortestDecimal(double value) {
  if (value == 0) value = 0;  // no "-0"
  return toCharsFixed(value);
}

double roundTo(double value, int decimals) {
  // Beyond 15 integer digits a double holds no fraction worth rounding.
  if (!(std::fabs(value) < 1e15) || decimals < 0) return value;
  // Rounding is done on the printed digits. For 2.0135 and 3 decimals, `digits` is "2013" and
  // `rest` is "5"; the 3 is odd, so the tie goes up to "2014" and the point returns as "2.014".
  // 2.0125 has an even 2 there and stays at 2.012.
  QString s = shortestDecimal(value);
  const bool negative = s.startsWith(QLatin1Char('-'));
  if (negative) s.remove(0, 1);
  const int dot = s.indexOf(QLatin1Char('.'));
  if (dot < 0 || s.size() - dot - 1 <= decimals) return value;
  QString digits = s.left(dot) + s.mid(dot + 1, decimals);
  // Never empty: the return above has dealt with every value that has no more than `decimals`
  // places.
  const QString rest = s.mid(dot + 1 + decimals);
  bool up = rest[0] > QLatin1Char('5');
  if (rest[0] == QLatin1Char('5')) {
    bool beyondHalf = false;
    for (int i = 1; i < rest.size(); ++i)
      if (rest[i] != QLatin1Char('0')) beyondHalf = true;
    up = beyondHalf || (digits.back().digitValue() % 2 == 1);
  }
  if (up) {
    // The carry runs left through the nines: 9.9996 gives "9999", then "0000", then "10000" with
    // the new leading 1, read as 10.000.
    int i = digits.size() - 1;
    while (i >= 0 && digits[i] == QLatin1Char('9')) digits[i--] = QLatin1Char('0');
    if (i < 0) digits.prepend(QLatin1Char('1'));
    else digits[i] = QChar(digits[i].unicode() + 1);
  }
  if (decimals > 0) digits.insert(digits.size() - decimals, QLatin1Char('.'));
  const double r = digits.toDouble();
  // A negative value that rounds to nothing, such as -0.0004 at 3 decimals, comes back as plain 0
  // without a sign.
  return negative && r != 0 ? -r : 0.0 + r;
}

QString formatAmount(double value) {
  // Beyond 15 integer digits scaling would lose the last digits; such values
  // show with three fixed decimals.
  const bool large = !(std::fabs(value) < 1e15);
  double v = roundTo(value, 3);
  if (v == 0) v = 0;
  QString s = large ? toCharsFixed(v, 3) : toCharsFixed(v);
  QString sign;
  // The sign comes off before grouping, because it would count as a digit: "-123" would become
  // "-,123".
  if (s.startsWith(QLatin1Char('-'))) {
    sign = QStringLiteral("-");
    s.remove(0, 1);
  }
  QString fraction;
  const int dot = s.indexOf(QLatin1Char('.'));
  if (dot >= 0) {
    fraction = s.mid(dot);
    s.truncate(dot);
  }
  return sign + groupThousands(s) + fraction;
}

QString formatAmountText(const QString& text) {
  if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+")) return QStringLiteral("0");
  return formatAmount(toFloat(text));
}

QString ltrNumberText(const QString& text) {
  // A digit has to follow the minus, so a lone "-" or a dash before a word gets no mark.
  const bool negative = text.size() > 1 && text.at(0) == QLatin1Char('-') && text.at(1).isDigit();
  return negative ? QChar(0x200E) + text : text;
}

int absInt(int value) { return value < 0 ? -value : value; }

// Neither rounded nor grouped: -1234.5678 gives "1234.5678".
QString absAmountText(double value) { return shortestDecimal(std::fabs(value)); }

QString boolToDigit(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
int boolToInt(bool value) { return value ? 1 : 0; }
// Only 1 is true; 2 and -1 give false, unlike the built-in conversion.
bool intToBool(int value) { return value == 1; }
bool digitToBool(const QString& text) { return text == QLatin1String("1"); }

bool isDigits(const QString& text) {
  // Arabic-Indic digits are not converted by latinDigits, so a text with them is refused.
  const QString s = latinDigits(text);
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

int lastIndexOfChar(QChar c, const QString& text) { return text.lastIndexOf(c) + 1; }

void raiseIf(const QString& message, bool flag) {
  if (flag) throw AppError(message);
}

bool noOp() { return false; }

bool confirmAmount(const QString& amountText, const QString& caption) {
  // An empty text counts as 0 and is asked about; a text that is no number throws before any
  // question.
  const double v = toFloat(amountText);
  if (v > 0) return true;
  const QString text = (v == 0 ? kAmountZero : kAmountNegative) + QLatin1Char('\r') + kAmountGoOn;
  return confirm(caption, text);
}

// ---- key rules -------------------------------------------------------------

AmountKeyDecision amountKeyFilter(const EditState& state, AmountKey key, int maxDigits, bool decimalsAllowed) {
  const QString& text = state.text;
  // Clamped because the caret indexes into the text below.
  const int caret = qBound(0, state.caret, int(text.size()));
  const bool selected = state.selectionLength > 0;
  const bool hasSign = text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('+'));
  // Starts as a refusal with the caret unmoved, so each early return of `d` rejects the key.
  AmountKeyDecision d{false, caret};

  switch (key) {
    case AmountKey::Backspace:
      if (text.isEmpty()) return d;
      // In "1,234" with the caret at 2 the comma is stepped over to 1, so the key removes the 1.
      // Removing only the comma would achieve nothing once the text is regrouped.
      if (!selected && caret > 0 && text[caret - 1] == QLatin1Char(',')) d.caret = caret - 1;
      d.accept = true;
      return d;
    case AmountKey::Delete:
      if (text.isEmpty()) return d;
      if (!selected && caret < text.size() && text[caret] == QLatin1Char(',')) d.caret = caret + 1;
      d.accept = true;
      return d;
    case AmountKey::Sign:
      // A selection starting at 0 covers a leading sign, so the new sign replaces it.
      d.accept = caret == 0 && (!hasSign || selected);
      return d;
    case AmountKey::Point: {
      if (text.contains(QLatin1Char('.'))) return d;
      // A point may leave at most three digits behind it, plus one comma among them: in "1,234" it
      // is taken at caret 1, where ",234" follows, and refused at 0.
      const int limit = text.contains(QLatin1Char(',')) ? 4 : 3;
      if (text.size() - caret > limit) return d;
      if (!decimalsAllowed) return d;
      d.accept = true;
      return d;
    }
    case AmountKey::Digit: {
      QString digits = text;
      digits.remove(QLatin1Char(','));
      int sign = digits.indexOf(QLatin1Char('-'));
      if (sign < 0) sign = digits.indexOf(QLatin1Char('+'));
      if (sign >= 0) digits.remove(sign, 1);
      const int dot = digits.indexOf(QLatin1Char('.'));
      if (dot >= 0) digits.remove(dot, 1);
      // When the edit is full, a digit is taken only in place of a selection; a selected lone mark
      // does not qualify, as replacing it would free no digit.
      if (digits.size() >= maxDigits) {
        const QString sel = state.selectedText();
        const bool onlyMark = sel == QLatin1String(",") || sel == QLatin1String(".") || sel == QLatin1String("+") ||
                              sel == QLatin1String("-");
        if (!selected || onlyMark) return d;
      }
      if (hasSign && caret == 0 && !selected) return d;
      const int point = text.indexOf(QLatin1Char('.'));
      if (point < 0) {
        d.accept = true;
        return d;
      }
      const bool threeDecimals = text.size() - point - 1 == 3;
      // In "1.234" a digit is refused after the point but still taken at caret 0 or 1, where it
      // joins the integer part.
      d.accept = !(threeDecimals && caret > point && !selected);
      return d;
    }
    case AmountKey::Other:
      return d;
  }
  return d;
}

ReformatResult reformatAmountText(const QString& text, int caret) {
  if (text.isEmpty()) return {text, caret};
  caret = qBound(0, caret, int(text.size()));
  QString body = text;
  QString sign;
  bool beforeSign = false;
  if (isSign(body[0])) {
    // Remembered because carets 0 and 1 both become 0 once the sign is cut off; without it a caret
    // before the sign would move behind it.
    beforeSign = caret == 0;
    sign = body.left(1);
    body.remove(0, 1);
    caret = qMax(0, caret - 1);
  }
  // The caret's place counted in characters other than ",".
  int kept = 0;
  for (int i = 0; i < caret && i < body.size(); ++i)
    if (body[i] != QLatin1Char(',')) ++kept;
  body.remove(QLatin1Char(','));
  QString fraction;
  // The fraction is set aside so that grouping touches only the integer digits.
  const int dot = body.indexOf(QLatin1Char('.'));
  if (dot >= 0) {
    fraction = body.mid(dot);
    body.truncate(dot);
  }
  const QString grouped = groupThousands(body);
  const QString out = sign + grouped + fraction;
  // Walk the new text to the same count of characters other than ",".
  int pos = sign.size();
  int seen = 0;
  const QString rest = grouped + fraction;
  // For "-1234" with the caret at 5, `kept` is 4 and the walk through "1,234" ends at 6, the end
  // of "-1,234". It stops right after the last counted character, so the caret stays before a
  // comma that follows.
  while (seen < kept && pos - sign.size() < rest.size()) {
    if (rest[pos - sign.size()] != QLatin1Char(',')) ++seen;
    ++pos;
  }
  if (beforeSign) pos = 0;
  return {out, pos};
}
