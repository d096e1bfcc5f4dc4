/*
 * Maps Persian and Arabic-Indic digits to Latin ones, tests for digits and picks digit runs out of
 * a text. The plain functions keep no state. DigitPass adds the conversion a window uses: its
 * first text with a Persian digit moves a counter kept in the program's ini file, which decides
 * whether a warning is shown, and later texts of the same pass are only converted.
 */
#include "foundation/text/digits.h"

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"

namespace {
const QString kWarnCaption = QStringLiteral("*** هشدار ***");
const QString kWarnText = QStringLiteral("*** هشدار ***\r\nاعداد را یا با قسمت ماشین حساب کیبورد وارد نمایید، یا به جای کیبورد FAS از FA استفاده کنید\r\n******\r\n(اعداد با فرمت کیبورد FA ذخیره و جستجو خواهند شد)");
const QString kConvertError = QStringLiteral("خطا در تشخیص اعداد. لطفا با قسمت ماشین حساب کیبورد اعداد را تایپ نمایید.");

constexpr char16_t kPersianZero = 0x06F0;
constexpr char16_t kArabicZero = 0x0660;

// Each digit block is contiguous, so the distance from its zero is the digit's value: U+06F5 -
// U+06F0 = 5 gives '5'. One character replaces one, so the length and caret positions stay valid.
QString replaceDigits(const QString& text, bool arabicToo) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u >= kPersianZero && u <= kPersianZero + 9) c = QChar(u - kPersianZero + '0');
    else if (arabicToo && u >= kArabicZero && u <= kArabicZero + 9) c = QChar(u - kArabicZero + '0');
  }
  return out;
}
}  // namespace

QString latinDigits(const QString& text) { return replaceDigits(text, false); }

QString asciiDigits(const QString& text) { return replaceDigits(text, true); }

bool isAnyDigit(QChar c, int* value) {
  const char16_t u = c.unicode();
  // -1 stands for "no digit", since 0 is a real value; `value` is left untouched when the answer
  // is false.
  int v = -1;
  if (u >= '0' && u <= '9') v = u - '0';
  else if (u >= kPersianZero && u <= kPersianZero + 9) v = u - kPersianZero;
  else if (u >= kArabicZero && u <= kArabicZero + 9) v = u - kArabicZero;
  if (v < 0) return false;
  if (value) *value = v;
  return true;
}

bool hasPersianDigit(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= kPersianZero && c.unicode() <= kPersianZero + 9) return true;
  return false;
}

QStringList splitDigitRuns(const QString& text) {
  QStringList runs;
  QString run;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // Arabic-Indic digits end a run here, although isAnyDigit accepts them.
    if ((u >= '0' && u <= '9') || (u >= kPersianZero && u <= kPersianZero + 9)) {
      run += c;
    } else if (!run.isEmpty()) {
      runs << run;
      run.clear();
    }
  }
  // A run that reaches the end of the text has no character after it to close it.
  if (!run.isEmpty()) runs << run;
  return runs;
}

QString DigitPass::warnPersianDigits(const QString& text) {
  if (seen_ || !hasPersianDigit(text)) return latinDigits(text);
  seen_ = true;
  IniFile ini(programIniPath());
  int count = ini.readInt(QStringLiteral("gen"), QStringLiteral("oldCountFASNums"), 0) + 1;
  // A stored 9 becomes 10 and wraps to 0 without a warning; the next three passes count 1, 2 and 3
  // and warn.
  if (count > 9) count = 0;
  // The first three of every ten passes that meet Persian digits warn.
  if (count >= 1 && count <= 3) showDlg(1, kWarnCaption, kWarnText, MB_OK);
  ini.writeInt(QStringLiteral("gen"), QStringLiteral("oldCountFASNums"), count);
  try {
    ini.save();
  } catch (const AppError&) {
    // The counter only spaces out the warnings; losing one step is harmless.
  }
  return latinDigits(text);
}

QString persianDigitsWarningText() { return kWarnText; }

QString digitConversionErrorText() { return kConvertError; }
