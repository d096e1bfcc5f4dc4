#pragma once
// Persian keyboards type the digits ۰ to ۹; the database stores and searches
// Latin digits only, so typed text is converted before it is used.

#include <QString>
#include <QStringList>

// Every ۰ to ۹ (U+06F0..U+06F9) replaced by 0 to 9; nothing else changes.
QString latinDigits(const QString& text);
// Persian and Arabic-Indic (U+0660..U+0669) digits made Latin: what amounts go
// through, since both keyboards reach the amount edits.
QString asciiDigits(const QString& text);
// Latin, Persian or Arabic-Indic digit; its value in `value` when given.
bool isAnyDigit(QChar c, int* value = nullptr);
bool hasPersianDigit(const QString& text);

// The runs of consecutive digits (Latin or Persian) of a text, in order.
QStringList splitDigitRuns(const QString& text);

// One pass of a window over its input controls: the first Persian digit of the
// pass counts in the program's ini file (`oldCountFASNums`, section `gen`,
// modulo 10) and the first three of every ten passes warn the user.
class DigitPass {
 public:
  // The text with Latin digits; counts and warns on the first Persian digit.
  QString warnPersianDigits(const QString& text);
  bool seen() const { return seen_; }

 private:
  bool seen_ = false;
};

// The warning shown on Persian digits: type them on the keypad or switch layout.
QString persianDigitsWarningText();
// The error shown when a window's digits cannot be converted.
QString digitConversionErrorText();
