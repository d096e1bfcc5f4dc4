#include "foundation/text/captions.h"

namespace {
bool joinsLeft(QChar::JoiningType t) {
  return t == QChar::Joining_Dual || t == QChar::Joining_Left || t == QChar::Joining_Causing;
}
bool joinsRight(QChar::JoiningType t) {
  return t == QChar::Joining_Dual || t == QChar::Joining_Right || t == QChar::Joining_Causing;
}

// The joining type of the letter before (step -1) or after (step +1) `index`,
// looking through marks and the "&" of the caption.
QChar::JoiningType neighbour(const QString& text, int index, int step) {
  for (int i = index + step; i >= 0 && i < text.size(); i += step) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('&')) continue;
    const QChar::JoiningType t = c.joiningType();
    if (t != QChar::Joining_Transparent) return t;
  }
  return QChar::Joining_None;
}
}  // namespace

int mnemonicPosition(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption.at(i) != QLatin1Char('&')) continue;
    if (caption.at(i + 1) == QLatin1Char('&')) {
      ++i;  // "&&" draws one "&"
      continue;
    }
    return i;
  }
  return -1;
}

bool joinsNeighbour(const QString& text, int index) {
  if (index < 0 || index >= text.size()) return false;
  const QChar::JoiningType self = text.at(index).joiningType();
  // Logical order: the letter before is drawn to the right of this one.
  return (joinsRight(self) && joinsLeft(neighbour(text, index, -1))) ||
         (joinsLeft(self) && joinsRight(neighbour(text, index, +1)));
}

bool mnemonicSplitsJoining(const QString& caption) {
  const int at = mnemonicPosition(caption);
  return at >= 0 && joinsNeighbour(caption, at + 1);
}

QString captionWithoutMnemonic(const QString& caption) {
  const int at = mnemonicPosition(caption);
  QString text = at >= 0 ? caption.left(at) + caption.mid(at + 1) : caption;
  return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

DrawnCaption drawnCaption(const QString& caption) {
  DrawnCaption d;
  d.text = caption;
  const int at = mnemonicPosition(caption);
  if (at < 0) return d;
  d.key = QKeySequence::mnemonic(caption);
  // A Latin letter keeps its underline. Under a Persian letter an underline
  // splits it from its neighbours or reads as a mark of the script (under
  // "ا" it looks like "إ"): the caption is drawn without it.
  if (caption.at(at + 1).script() != QChar::Script_Arabic && !joinsNeighbour(caption, at + 1)) return d;
  d.text = caption.left(at) + caption.mid(at + 1);
  d.keyHidden = true;
  return d;
}
