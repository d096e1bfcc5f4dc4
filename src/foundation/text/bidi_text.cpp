#include "foundation/text/bidi_text.h"

namespace {
const QString kFileError = QStringLiteral("خواندن یا نوشتن فایل زیر ممکن نشد:");
}  // namespace

QString ltrIsolate(const QString& text) {
  if (text.isEmpty()) return text;
  return QChar(0x2066) + text + QChar(0x2069);
}

QString rtlParagraph(const QString& text) { return QChar(0x200F) + text; }

QString fileErrorText(const QString& path, const QString& systemReason) {
  QString text = kFileError + QLatin1Char('\r') + ltrIsolate(path);
  if (!systemReason.isEmpty()) text += QLatin1Char('\r') + ltrIsolate(systemReason);
  return text;
}
