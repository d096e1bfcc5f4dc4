/*
 * Keeps the print settings and the invoice header and footer texts in two objects shared by the
 * whole program, and builds the context for maintenance commands. loadPrintSettings first lets
 * set_prnconst fill the start-up settings, then converts them with printSettingsFrom, adds two
 * values read straight from the main database and reloads the texts. Windows get references to the
 * shared objects, so a later load changes what they see without being fetched again.
 */
#include "shell/app_services.h"

#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_mng.h"

namespace {
PrintSettings g_print;
HeaderFooterTexts g_headerFooter;

// The print font: none chosen, or the old default tahoma, prints in the Persian font.
QString fontName(const QString& chosen) {
  // Letter case is ignored, so "Tahoma" also becomes empty; an empty name passes through as it is.
  return chosen.compare(QLatin1String("tahoma"), Qt::CaseInsensitive) == 0 ? QString() : chosen;
}
}  // namespace

PrintSettings& printSettings() { return g_print; }

// Both copies are set because printSettingsFrom takes the custom paper from the start-up settings:
// with g_print alone changed, a rebuild from them would bring back the former size.
void keepPaperSize(const PaperSize& size) {
  g_print.customPaperWidth = size.width;
  g_print.customPaperLength = size.length;
  startupSettings().customPaperWidth = size.width;
  startupSettings().customPaperLength = size.length;
}

// Starts from the defaults of PrintSettings and copies over them. The result does not depend on
// the argument alone, since the last four switches come from getters. invoiceSecondLayout and
// articleCodeIx are not set here; loadPrintSettings adds them.
PrintSettings printSettingsFrom(const StartupSettings& s) {
  PrintSettings p;
  p.printTopMargin = s.printTopMargin;
  p.printBottomMargin = s.printBottomMargin;
  p.printLeftMargin = s.printLeftMargin;
  p.printRightMargin = s.printRightMargin;
  p.printFontName = fontName(s.printFontName);
  // A size of zero or below keeps the default of PrintSettings. The header, footer and middle
  // sizes further down are copied without this test.
  if (s.printFontSize > 0) p.printFontSize = s.printFontSize;
  // One stored number carries the four styles as bits; each mask picks out its own.
  p.printFontBold = s.printFontStyle & PrintBold;
  p.printFontItalic = s.printFontStyle & PrintItalic;
  p.printFontUnderline = s.printFontStyle & PrintUnderline;
  p.printFontStrikeOut = s.printFontStyle & PrintStrikeOut;
  p.printPreview = s.printPreview;
  p.printCopies = s.printCopies;
  p.askPaperEachPrint = s.askPaperEachPrint;
  p.customPaperWidth = s.customPaperWidth;
  p.customPaperLength = s.customPaperLength;
  p.reportTitle = s.reportTitle;
  p.printTime = s.printTime;

  p.printPersonCode = s.printPersonCode;
  p.printEconomicCode = s.printEconomicCode;
  p.economicCode = s.economicCode;
  p.namePrefix = s.namePrefix;
  p.currencyWord = s.currencyWord;
  p.printInstallments = s.printInstallments;
  p.printTotalQuantity = s.printTotalQuantity;
  p.printAmountInWords = s.printAmountInWords;
  p.paymentPrintStyle = s.paymentPrintStyle;
  p.printSettlement = s.printSettlement;
  p.printBalanceOnInvoice = s.printBalanceOnInvoice;
  p.shadeColumnHeader = s.colourColumnTitles;
  p.headerFontName = fontName(s.headerFont.name);
  p.headerFontSize = s.headerFont.size;
  p.headerFontBold = s.headerFont.bold;
  p.firstHeaderLineScale = s.firstHeaderLineScale;
  p.footerFontName = fontName(s.footerFont.name);
  p.footerFontSize = s.footerFont.size;
  p.footerFontBold = s.footerFont.bold;
  p.footerAlignment = s.footerAlignment;
  p.middleFontName = fontName(s.middleFont.name);
  p.middleFontSize = s.middleFont.size;
  p.middleFontBold = s.middleFont.bold;
  p.rollPaper = s.rollPaper;
  p.printLogo = s.printLogo;
  p.logo = s.logoBitmap;
  p.logoLeft = s.logoLeft;
  p.logoTop = s.logoTop;
  // The invoice switches of newPref.config.
  p.printMarketer = getPrintMarketer();
  p.printOwnerInfo = getPrintOwnerInfo();
  p.printBuyerTaxInfo = getPrintPersonTTMSInfo();
  p.printTaxSeparately = getPrintVATSeparately();
  return p;
}

const HeaderFooterTexts& invoiceHeaderFooter() { return g_headerFooter; }

void reloadHeaderFooterTexts(const QString& folder) { g_headerFooter = loadHeaderFooterTexts(folder); }

void loadPrintSettings(StartupSettings& s, Database& main, Database& prefDb, const QString& folder) {
  try {
    set_prnconst(s, main, prefDb);
  } catch (...) {
    // The plain rethrow below passes the original error on unchanged. On this path the two
    // database values and the texts are not read.
    g_print = printSettingsFrom(s);  // what was read before the error
    throw;
  }
  // This replaces the whole object, so the two reads below must follow it or their values would be
  // lost.
  g_print = printSettingsFrom(s);
  g_print.invoiceSecondLayout = PrefMngStore(main).readBoolean(QStringLiteral("CPrintDaraee"), false);
  g_print.articleCodeIx = PrefMngStore(main).readInt(QStringLiteral("CPrintArticleCodeIx"), 0);
  reloadHeaderFooterTexts(folder);
}

MaintenanceContext maintenanceContext(Database& db, bool childWindowsOpen) {
  const StartupSettings& s = startupSettings();
  MaintenanceContext ctx{db, Session::instance().currentUser(), dataFolder()};
  // This flag and the studio mode are as they stand at the call, so a context kept for later does
  // not follow a change in either.
  ctx.childWindowsOpen = childWindowsOpen;
  ctx.photoStudioMode = s.photoStudioMode;
  return ctx;
}
