#include "foundation/text/bidi_text.h"

namespace {
const QString kFileError = QStringLiteral("خواندن یا نوشتن فایل زیر ممکن نشد:");
}  // namespace

QString ltrIsolate(const QString& text) {
  if (text.isEmpty()) return text;
  return QChar(0x2066) + text + QChar(0x2069);
}

QString rtlParagraph(const QString& text) { return QChar(0x200F) + text; }

namespace {

bool isRtlLetter(QChar c) {
  const QChar::Direction d = c.direction();
  return d == QChar::DirR || d == QChar::DirAL;
}

bool isNeutral(QChar c) {
  switch (c.direction()) {
    case QChar::DirWS:
    case QChar::DirON:
    case QChar::DirCS:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirS:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString pinRtlNeutrals(const QString& text) {
  const QChar mark(0x200F);
  QString out;
  const int n = text.size();
  int i = 0;
  while (i < n) {
    if (!isNeutral(text[i])) {
      out += text[i++];
      continue;
    }
    int end = i;
    while (end < n && isNeutral(text[end])) ++end;
    const bool rtlBefore = i > 0 && isRtlLetter(text[i - 1]);
    const bool rtlAfter = end < n && isRtlLetter(text[end]);
    const bool pin = rtlBefore || rtlAfter;
    if (pin && !rtlBefore) out += mark;
    out += QStringView(text).mid(i, end - i);
    if (pin && !rtlAfter) out += mark;
    i = end;
  }
  return out;
}

QString fileErrorText(const QString& path, const QString& systemReason) {
  QString text = kFileError + QLatin1Char('\r') + ltrIsolate(path);
  if (!systemReason.isEmpty()) text += QLatin1Char('\r') + ltrIsolate(systemReason);
  return text;
}
