#pragma once
// Whether a message a user meets is Persian line by line: each line begins
// with a Persian word once every left-to-right isolate (U+2066 … U+2069, a
// path or a library's own words set apart) is taken out, and holds no Latin
// word outside one but the names of file kinds. Header only.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The lines of `text` that are not Persian (none for a Persian message).
inline QStringList nonPersianLines(const QString& text) {
  static const QRegularExpression isolate(QStringLiteral("\u2066[^\u2069]*\u2069"));
  static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]+"));
  static const QStringList fileKinds = {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("csv")};
  QStringList refused;
  for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
    QString rest = line;
    rest.remove(isolate);
    bool persian = false;
    for (const QChar c : rest) {
      if (!c.isLetter()) continue;
      persian = c.script() == QChar::Script_Arabic;
      break;
    }
    for (auto words = latinWord.globalMatch(rest); persian && words.hasNext();)
      persian = fileKinds.contains(words.next().captured());
    if (!persian) refused << line;
  }
  return refused;
}
