/*
 * Spells the whole part of an amount in Persian. amountInWords reduces the text to plain digits,
 * words() splits these from the left into groups of three and calls itself for the rest, and
 * groupWords() looks each group up in the tables. At each level an empty result means zero, which
 * lets the level above leave out the scale word and the joining "و".
 */
#include "foundation/text/amount_words.h"

#include <array>

#include "foundation/text/values.h"

namespace {
// Each word carries the "و " that joins it to the next one; groupWords cuts the last one off when
// nothing follows.
const std::array<QString, 10> kHundreds = {
    QString(),           QStringLiteral("یکصد و "), QStringLiteral("دویست و "), QStringLiteral("سیصد و "),
    QStringLiteral("چهارصد و "), QStringLiteral("پانصد و "), QStringLiteral("ششصد و "), QStringLiteral("هفتصد و "),
    QStringLiteral("هشتصد و "), QStringLiteral("نهصد و ")};
// The tens word of 1 is empty: 10 to 19 come from the small numbers.
const std::array<QString, 10> kTens = {
    QString(),           QString(),           QStringLiteral(" بیست و "), QStringLiteral("سی و "),
    QStringLiteral("چهل و "), QStringLiteral("پنجاه و "), QStringLiteral("شصت و "), QStringLiteral("هفتاد و "),
    QStringLiteral("هشتاد و "), QStringLiteral("نود و ")};
const std::array<QString, 10> kUnits = {
    QString(),           QStringLiteral("یک و "), QStringLiteral("دو و "), QStringLiteral("سه و "),
    QStringLiteral("چهار و "), QStringLiteral("پنج و "), QStringLiteral("شش و "), QStringLiteral("هفت و "),
    QStringLiteral("هشت و "), QStringLiteral("نه و ")};
const std::array<QString, 20> kSmall = {
    QString(),            QStringLiteral("یک "),  QStringLiteral("دو "),  QStringLiteral("سه "),
    QStringLiteral("چهار "),  QStringLiteral("پنج "),  QStringLiteral("شش "),  QStringLiteral("هفت "),
    QStringLiteral("هشت "),  QStringLiteral("نه "),  QStringLiteral("ده "), QStringLiteral("یازده "),
    QStringLiteral("دوازده "), QStringLiteral("سیزده "), QStringLiteral("چهارده "), QStringLiteral("پانزده "),
    QStringLiteral("شانزده "), QStringLiteral("هفده "), QStringLiteral("هیجده "), QStringLiteral("نوزده ")};
// By the number of three-digit groups: one group has no scale word.
const std::array<QString, 5> kScale = {QString(), QString(), QStringLiteral("هزار"),
                                       QStringLiteral("میلیون"), QStringLiteral("میلیارد")};
const QString kMinus = QStringLiteral("منفی ");
const QString kAnd = QStringLiteral(" و ");

int digitAt(const QString& s, int i) { return s[i].unicode() - '0'; }

// Cuts a trailing "و " but leaves the space before it, which then separates the group from its
// scale word.
void dropTwo(QString& s) { s.chop(qMin<qsizetype>(2, s.size())); }

// The words of one group of one to three digits.
QString groupWords(const QString& group) {
  QString out;
  const int len = group.size();
  if (len >= 2) {
    const int lastTwo = digitAt(group, len - 2) * 10 + digitAt(group, len - 1);
    // Endings up to 19 are one word without a joiner: 115 gives "یکصد و " and "پانزده ". For 100
    // the small word is empty, so the joiner must go; 000 gives an empty text.
    if (lastTwo <= 19) {
      if (len == 3) out = kHundreds[digitAt(group, 0)];
      out += kSmall[lastTwo];
      if (lastTwo == 0) dropTwo(out);  // the "و " after the hundreds
      return out;
    }
  }
  for (int i = 0; i < len; ++i) {
    const int place = len - i;  // 3 hundreds, 2 tens, 1 units
    const int d = digitAt(group, i);
    out += place == 3 ? kHundreds[d] : place == 2 ? kTens[d] : kUnits[d];
  }
  dropTwo(out);
  return out;
}

// Up to twelve digits, leading zeros allowed.
QString words(const QString& digits) {
  // For 1000000000000 the high part is "1000", giving "یک هزار", and the nine zeros give nothing:
  // "یک هزار میلیارد".
  if (digits.size() > 12) {
    // The milliards counted in words of their own, then the rest.
    const QString high = words(digits.left(digits.size() - 9));
    const QString low = words(digits.right(9));
    if (high.isEmpty()) return low;
    QString out = high;
    if (!out.endsWith(QLatin1Char(' '))) out += QLatin1Char(' ');
    out += kScale[4];
    return low.isEmpty() ? out : out + kAnd + low;
  }
  // Rounds up to whole groups: 1234567 has n = 3 and leadLen = 1, so "1" takes the million word
  // and "234567" goes round again. With twelve digits at most, n stays within kScale.
  const int n = (digits.size() + 2) / 3;
  const int leadLen = digits.size() - (n - 1) * 3;
  const QString lead = groupWords(digits.left(leadLen));
  if (n == 1) return lead;
  const QString rest = words(digits.mid(leadLen));
  // A group of zeros loses its scale word too: 1000005 reads as one million and five, with no
  // thousand.
  if (lead.isEmpty()) return rest;
  if (rest.isEmpty()) return lead + kScale[n];
  return lead + kScale[n] + kAnd + rest;
}
}  // namespace

QString amountInWords(const QString& amountText) {
  QString s = cleanNumber(amountText).trimmed();
  if (amountText.trimmed().isEmpty()) return QString();
  const int dot = s.indexOf(QLatin1Char('.'));
  // The fraction is cut, not rounded: 12.9 is spelled as 12.
  if (dot >= 0) s.truncate(dot);
  QString prefix;
  if (s.startsWith(QLatin1Char('+'))) {
    s.remove(0, 1);
  } else if (s.startsWith(QLatin1Char('-'))) {
    s.remove(0, 1);
    prefix = kMinus;
  }
  // words() must not get an empty text: its group count would be 0 and it would call itself
  // without end.
  if (s.isEmpty()) return QString();
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QString();
  const QString w = words(s);
  // "-0.5" has no words; it is not "minus" alone.
  return w.isEmpty() ? QString() : prefix + w;
}
