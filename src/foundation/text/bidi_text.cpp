#include "foundation/text/bidi_text.h"

#include <QFont>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cstring>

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

}  // namespace

QString typedOrder(const QString& text) {
  if (text.isEmpty() || std::any_of(text.begin(), text.end(), isRtlLetter)) return text;
  return ltrIsolate(text);
}

namespace {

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

namespace {

// The line laid out in a right-to-left paragraph; each mirrored character
// laid out right to left (its leading edge right of its trailing one) that
// the preview would draw by itself taken as its mirror, made left to right by
// marks: a left-to-right mark on each side, and outside them a right-to-left
// mark that keeps the characters around as they were (a number after it is
// not taken for Latin text).
QString pinLineMirrors(const QString& line, const QFont& font) {
  QTextLayout layout(line, font);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine laid = layout.createLine();
  if (laid.isValid()) laid.setLineWidth(1e6);
  layout.endLayout();
  if (!laid.isValid()) return line;
  // The font's own characters: the metrics would count its fallbacks too.
  const QRawFont own = QRawFont::fromFont(font);
  const int n = int(line.size());
  QString out;
  for (int i = 0; i < n; ++i) {
    const QChar c = line[i];
    const bool rtl =
        c.hasMirrored() && laid.cursorToX(i, QTextLine::Leading) > laid.cursorToX(i, QTextLine::Trailing);
    // Between Persian letters of its own font a bracket is drawn with them.
    const bool besideLetter = (i > 0 && isRtlLetter(line[i - 1])) || (i + 1 < n && isRtlLetter(line[i + 1]));
    const bool alone = !own.supportsCharacter(c) || !besideLetter;
    if (rtl && alone)
      out += QStringLiteral("\u200F\u200E") + c.mirroredChar() + QStringLiteral("\u200E\u200F");
    else
      out += c;
  }
  return out;
}

}  // namespace

QString pinRtlMirrors(const QString& text, const QFont& font) {
  if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.hasMirrored(); })) return text;
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) line = pinLineMirrors(line, font);
  return lines.join(QLatin1Char('\n'));
}

QString systemErrorReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString fileErrorText(const QString& path, const QString& systemReason) {
  QString text = kFileError + QLatin1Char('\r') + ltrIsolate(path);
  if (!systemReason.isEmpty()) text += QLatin1Char('\r') + ltrIsolate(systemReason);
  return text;
}
