/*
 * Builds what the goods list hands to the shared grid printing: the settings, the line with the
 * two totals and the numbers of the numeric columns. The functions do not call one another and
 * keep no state.
 */
#include "goods/ui/goods_print.h"

#include "books/startup_settings.h"
#include "foundation/text/values.h"
#include "goods/goods_list.h"
#include "goods/goods_texts.h"
#include "printing/ui/report_print.h"

PrintSettings goodsPrintSettings() {
  const StartupSettings& s = startupSettings();
  PrintSettings p;
  p.printTopMargin = s.printTopMargin;
  // From here to the font size a value is taken only when it is positive or not empty; otherwise
  // the default of PrintSettings stays. The top margin above is taken even when it is 0.
  if (s.printBottomMargin > 0) p.printBottomMargin = s.printBottomMargin;
  if (s.printLeftMargin > 0) p.printLeftMargin = s.printLeftMargin;
  if (s.printRightMargin > 0) p.printRightMargin = s.printRightMargin;
  if (!s.printFontName.isEmpty()) p.printFontName = s.printFontName;
  if (s.printFontSize > 0) p.printFontSize = s.printFontSize;
  // The style is a set of bits, so bold and italic are tested separately and both may be on.
  p.printFontBold = s.printFontStyle & PrintBold;
  p.printFontItalic = s.printFontStyle & PrintItalic;
  p.printPreview = s.printPreview;
  p.printCopies = s.printCopies;  // 0 or less: asked at every print
  p.askPaperEachPrint = s.askPaperEachPrint;
  p.customPaperWidth = s.customPaperWidth;
  p.customPaperLength = s.customPaperLength;
  p.reportTitle = s.reportTitle;
  p.printTime = s.printTime;
  p.currencyWord = s.currencyWord;
  return p;
}

QString goodsPrintFooter(double buyTotal, double saleTotal, const QString& currency) {
  return gtext::buyTotal() + QLatin1Char(':') + formatAmount(buyTotal) + QLatin1Char(' ') + currency +
         QStringLiteral("        ") + gtext::saleTotal() + QLatin1Char(':') + formatAmount(saleTotal) +
         QLatin1Char(' ') + currency;
}

GridPrintOptions goodsPrintOptions() {
  GridPrintOptions options;
  options.numericColumns = {kColSaleValue, kColBuyValue, kColSale, kColBuy, kColSaghf, kColJoz, kColCode, kColCount};
  return options;
}
