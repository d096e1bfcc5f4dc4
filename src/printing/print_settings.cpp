/*
 * Works out what a print needs from the stored settings: wording, font and page, with a fallback
 * where a value is empty or not positive. It also asks the questions that come before a print.
 * askPrintCopies runs askPaperSize first, which changes the caller's settings, so a pageSetup
 * taken earlier would still have the old paper.
 */
#include "printing/print_settings.h"

#include "foundation/messages.h"
#include "foundation/text/persian_font.h"
#include "printing/print_texts.h"

// 300 pixels make an inch of 25.4 mm, so a margin of 50 gives about 4.23 mm; negative margins
// count as 0.
double pixelsToMm(int px) { return std::max(0, px) * 25.4 / 300.0; }

QString PrintSettings::namePrefixText() const {
  return namePrefix.isEmpty() ? ptext::kNamePrefixDefault() : namePrefix;
}

QString PrintSettings::currencyText() const {
  return currencyWord.isEmpty() ? ptext::kCurrencyDefault() : currencyWord;
}

QFont PrintSettings::printFont() const {
  QFont f(printFontName.isEmpty() ? persianFontFamily() : printFontName);
  f.setPointSizeF(printFontSize > 0 ? printFontSize : 10);
  f.setBold(printFontBold);
  f.setItalic(printFontItalic);
  f.setUnderline(printFontUnderline);
  f.setStrikeOut(printFontStrikeOut);
  return f;
}

PageSetup PrintSettings::pageSetup() const {
  PageSetup p;
  if (customPaperWidth > 0) p.widthMm = customPaperWidth / 10.0;
  if (customPaperLength > 0) p.heightMm = customPaperLength / 10.0;
  p.orientation = customPaperOrientation;
  p.topMm = pixelsToMm(printTopMargin);
  p.bottomMm = pixelsToMm(printBottomMargin);
  p.leftMm = pixelsToMm(printLeftMargin);
  p.rightMm = pixelsToMm(printRightMargin);
  return p;
}

PrintSettings currentPrintSettings() { return WindowRegistry::open(kPrintSettingsSource).value_or(PrintSettings{}); }

bool askPaperSize(PrintSettings& settings) {
  if (!settings.askPaperEachPrint) return false;
  const std::optional<std::optional<PaperSize>> chosen =
      WindowRegistry::open(kPaperSizeDialog, PaperSize{settings.customPaperWidth, settings.customPaperLength});
  // The outer optional is empty when no dialog is provided, the inner one on cancel; both leave
  // the settings untouched.
  if (!chosen || !*chosen) return false;
  const PaperSize size = **chosen;
  settings.customPaperWidth = size.width;
  settings.customPaperLength = size.length;
  WindowRegistry::open(kKeepPaperSize, size);
  return true;
}

int askPrintCopies(PrintSettings& settings) {
  // The result is not needed: cancelling the paper dialog does not stop the print.
  askPaperSize(settings);
  if (settings.printCopies > 0) return settings.printCopies;
  InputBoxRequest r;
  r.caption = ptext::kPrintCaption();
  r.prompt = ptext::kCopiesPrompt();
  r.defaultText = QStringLiteral("1");
  r.format = snum;
  r.maxDigits = 3;
  const QString answer = inputBox(r).trimmed();
  bool ok = false;
  const int copies = answer.toInt(&ok);
  return ok && copies > 0 ? copies : 1;
}
