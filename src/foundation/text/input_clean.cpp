#include "foundation/text/input_clean.h"

#include <QTextBoundaryFinder>
#include <cmath>

#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

namespace {
const QString kEmptyCaption = QStringLiteral("اطلاعات وارد نشده");
const QString kEmptyText = QStringLiteral(" هیچ اطلاعاتی وارد نشده");
const QString kPercentAbove = QStringLiteral("درصد وارد شده بیشتر از 100 می باشد");
const QString kPercentBelow = QStringLiteral("درصد وارد شده كوچكتر از یا مساوی با 0 می باشد");
const QString kPercentGoOn = QStringLiteral("آیا ادامه می دهید؟");
const QString kOk = QStringLiteral("تايي&د");
const QString kCancel = QStringLiteral("ان&صراف");

bool isNumberFormat(int format) { return format == snum_sprator || format == snum; }
}  // namespace

QString sanitizeInputText(const QString& text, int maxLength) {
  QString s = text;
  for (QChar& c : s) {
    if (c == QLatin1Char('[')) c = QLatin1Char('(');
    else if (c == QLatin1Char(']')) c = QLatin1Char(')');
  }
  s = latinDigits(s).trimmed();
  if (maxLength >= 0) s = cutToLength(s, maxLength);
  return s.trimmed();
}

int columnLength(const QString& text) {
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    ++n;
  }
  return n;
}

QString cutToLength(const QString& text, int maxCharacters) {
  if (maxCharacters <= 0) return QString();
  if (text.size() <= maxCharacters) {  // never more code points than units
    // Half a character that an edit's own limit left at the end goes.
    if (!text.isEmpty() && text.back().isHighSurrogate()) return text.chopped(1);
    return text;
  }
  // The boundaries are found in the text's start alone: the finder weighs
  // every character of what it is given, and a cell of a workbook may be
  // millions long. Twice the length and one more character holds more than
  // the length, also in surrogate pairs, so the cut falls where it would in
  // the whole text (the start's end counts as a boundary there, but past the
  // length).
  const QString head = text.left(2 * (qsizetype(maxCharacters) + 1));
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
  qsizetype cut = 0;  // the last boundary within the length
  int counted = 0;
  qsizetype from = 0;
  for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
    counted += columnLength(head.mid(from, at - from));
    if (counted > maxCharacters) break;
    cut = at;
    from = at;
  }
  return text.left(cut);
}

bool confirmInputText(const InputBoxRequest& request, QString& text) {
  // A text is held to the box's maximum count (the column it is stored into);
  // a password is compared as typed: no character of it may change.
  const bool plainText = request.format == stext || request.format == sengtext;
  if (request.format != spasswprdtext) text = sanitizeInputText(text, plainText ? request.maxDigits : 255);
  if (text.isEmpty() && !request.acceptEmpty) {
    warn(kEmptyCaption, kEmptyText, {.fontSize = 12});
    return false;
  }
  if (request.format == starikh && !(text.isEmpty() && request.acceptEmpty)) return validateShamsiDate(text, request.dateYearCheck);
  return true;
}

QString inputBoxResult(const InputBoxRequest& request, const QString& text) {
  if (isNumberFormat(request.format)) {
    try {
      return toFloat(text) != 0 ? text : QStringLiteral("0");
    } catch (const ConversionError&) {
      return QStringLiteral("0");
    }
  }
  if (request.acceptEmpty && text.isEmpty()) return QStringLiteral("\"");
  return text;
}

std::optional<QString> percentEntry(double base, const QString& typed, const QString& caption, bool wholeNumber) {
  double p = 0;
  try {
    p = toFloat(typed);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
  if (p > 100 || p <= 0) {
    const QString text = (p > 100 ? kPercentAbove : kPercentBelow) + QLatin1Char('\r') + kPercentGoOn;
    if (!ask(caption, text, DefaultAnswer::Yes, {.fontSize = 9})) return std::nullopt;
  }
  const double value = wholeNumber ? std::nearbyint(base * p / 100) : base * p / 100;
  QString digits = absAmountText(value);
  digits.remove(QLatin1Char('.'));
  if (digits.size() > 15) return QString();
  return formatAmount(value);
}

QString inputOkCaption() { return kOk; }
QString inputCancelCaption() { return kCancel; }
