/*
 * Runs both receipt prints through one PrintSettings object: it is loaded, adjusted for the
 * service receipt, put to the user with the copies question, then handed to the report builder and
 * to runReport. The two entry points share the header/footer lookup and the failure message, and
 * both report failure as false.
 */
#include "photo/ui/receipt_print.h"

#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/window_registry.h"
#include "photo/photo_texts.h"
#include "printing/ui/report_print.h"

namespace {
HeaderFooterTexts receiptHeaderFooter() {
  // Without an answer from the registry the receipt still prints, with default-constructed texts.
  return WindowRegistry::open(kInvoiceHeaderFooter).value_or(HeaderFooterTexts{});
}

void showReceiptPrintFailure(const std::exception& e) { failWith(QString(), phototext::printFailed(), e); }
}  // namespace

bool printServiceReceipt(const ServiceReceiptPrint& data, QWidget* parent) {
  // Leaves before any question is asked, and without a message.
  if (data.rows.isEmpty()) return false;
  try {
    PrintSettings settings = currentPrintSettings();
    // A width or length of 0 keeps whatever currentPrintSettings gave. Otherwise the value is
    // multiplied by 10 here and divided by 10 again for PhotoPaper, so 80 becomes 800 and then 80.
    const StartupSettings& start = startupSettings();
    // The photo paper, unless the paper is chosen at each print.
    if (start.photoPaperWidth > 0) settings.customPaperWidth = start.photoPaperWidth * 10;
    if (start.photoPaperLength > 0) settings.customPaperLength = start.photoPaperLength * 10;
    settings.customPaperOrientation = QPageLayout::Portrait;
    const int copies = askPaperAndCopies(settings);
    const PhotoPaper paper{settings.customPaperWidth / 10, settings.customPaperLength / 10, start.photoLogoLeft,
                           start.photoLogoTop};
    // data is const, so the missing title is filled in on a copy.
    ServiceReceiptPrint printed = data;
    // The name's title of the installation, unless the window gave its own.
    if (printed.namePrefix.isEmpty()) printed.namePrefix = settings.namePrefixText();
    return runReport(serviceReceiptReport(printed, settings, receiptHeaderFooter(), paper), settings, copies, parent);
  } catch (const std::exception& e) {
    showReceiptPrintFailure(e);
    return false;
  }
}

bool printPersonnelReceipt(const PersonnelReceiptPrint& data, QWidget* parent) {
  try {
    PrintSettings settings = currentPrintSettings();
    const int copies = askPaperAndCopies(settings);
    return runReport(personnelReceiptReport(data, settings, receiptHeaderFooter()), settings, copies, parent);
  } catch (const std::exception& e) {
    showReceiptPrintFailure(e);
    return false;
  }
}
