#pragma once
// The print settings every printout reads (margins, fonts, paper, preview,
// copies and the invoice options), with the defaults of a new installation.
// The start-up code fills one from the settings stores; the print routines
// take it as an argument.

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QString>

#include "foundation/window_registry.h"
#include "printing/paper_size.h"
#include "printing/report_model.h"

struct PrintSettings {
  // Margins in printer pixels of a 300 dpi printer.
  int printTopMargin = 50;
  int printBottomMargin = 50;
  int printLeftMargin = 50;
  int printRightMargin = 50;
  QString printFontName;  // empty: the Persian font
  int printFontSize = 10;
  bool printFontBold = false;
  bool printFontItalic = false;
  bool printFontUnderline = false;
  bool printFontStrikeOut = false;
  bool printPreview = false;
  int printCopies = 0;  // 0 or less: ask at every print
  bool askPaperEachPrint = false;
  int customPaperWidth = 2100;  // tenths of a millimetre
  int customPaperLength = 2970;
  QPageLayout::Orientation customPaperOrientation = QPageLayout::Portrait;
  QString reportTitle;  // a line above every list title
  bool printTime = false;  // the time after printed dates

  // Invoices
  bool printPersonCode = false;
  bool printEconomicCode = false;
  QString economicCode = QStringLiteral("0");
  QString namePrefix;  // empty: "آقای/شرکت"
  QString currencyWord;  // empty: "ریال"
  bool printInstallments = true;
  bool printTotalQuantity = false;
  bool printAmountInWords = false;
  int paymentPrintStyle = 0;  // 0 plain sum, 1 the amount payable with the discounts
  bool printSettlement = true;
  bool printBalanceOnInvoice = true;
  bool printMarketer = false;
  bool printOwnerInfo = false;  // the seller block from the business's own details
  bool printBuyerTaxInfo = false;  // the buyer's tax identity in the buyer block
  bool printTaxSeparately = false;  // the tax box in place of the sum line
  // The second invoice layout: the kind as a bill title, number and date
  // boxed, titled seller and buyer blocks.
  bool invoiceSecondLayout = false;
  // The invoice logo, on the first page: its corner in printer pixels of a
  // 300 dpi printer (as the margins); that page's content starts 15 below it.
  bool printLogo = false;
  QImage logo;
  int logoLeft = 0;
  int logoTop = 40;
  bool changeInvoiceDateOnPrint = false;  // ask for the printed date
  // What an invoice's code column prints: 0 the row's code, 1 the article's
  // barcode, any other value its user code.
  int articleCodeIx = 0;
  // Invoices print from the printer's tractor feed (continuous paper), else
  // from its automatic bin, where the printer offers them.
  bool rollPaper = true;
  bool shadeColumnHeader = true;
  QString headerFontName;  // empty: the Persian font
  int headerFontSize = 10;
  bool headerFontBold = true;
  int firstHeaderLineScale = 8;  // points added to the first header line
  QString footerFontName;
  int footerFontSize = 8;
  bool footerFontBold = false;
  int footerAlignment = 2;  // 0 right, 1 left, 2 centre
  QString middleFontName;  // the balance lines
  int middleFontSize = 10;
  bool middleFontBold = true;

  QString namePrefixText() const;
  QString currencyText() const;
  QFont printFont() const;
  // The page of every print: the custom paper, the orientation and margins.
  PageSetup pageSetup() const;
};

// Printer pixels of a 300 dpi printer (the unit of the margins) in millimetres.
double pixelsToMm(int px);

// The paper dialog ("تنظيم مشخصات چاپ", printing/ui/paper_size_dialog.h),
// opened on a size: the size chosen, nothing on cancel.
inline const WindowKey<std::optional<PaperSize>(PaperSize)> kPaperSizeDialog{"printing.paperSize"};
// Keeps a chosen size for the rest of the run, where every print reads its
// settings (the shell's print settings); nothing is stored.
inline const WindowKey<void(PaperSize)> kKeepPaperSize{"shell.keepPaperSize"};

// With `askPaperEachPrint`, the paper dialog on the settings' custom paper: a
// size chosen there becomes the settings' custom paper, for this print and
// (kKeepPaperSize) the rest of the run. Gives whether a size was chosen;
// cancel keeps the size there was.
bool askPaperSize(PrintSettings& settings);

// How many copies to print: first the paper (askPaperSize), then
// `printCopies`, or when it is 0 or less the answer to the question (caption
// "چاپ"); an empty answer counts as one.
int askPrintCopies(PrintSettings& settings);

// The print settings of the run as the settings load left them, provided by
// the shell, which loads them; the defaults above when nobody provides them.
inline const WindowKey<PrintSettings()> kPrintSettingsSource{"shell.printSettings"};
PrintSettings currentPrintSettings();
