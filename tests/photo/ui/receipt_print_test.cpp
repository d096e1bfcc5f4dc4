// Printing a photo receipt from its window: the preview opens on the photo
// paper with the installation's header and footer texts, and its PDF reads
// back what the receipt holds.

#include <gtest/gtest.h>

#include <QDir>

#include "books/startup_settings.h"
#include "foundation/settings/program_folders.h"
#include "foundation/window_registry.h"
#include "photo/ui/receipt_print.h"
#include "printing/ui/report_print.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/ui/preview_pdf.h"
#include "support/ui/widget_test_helper.h"

namespace {

// Builds a photo receipt in memory, turns it into the service and the personnel print, and reads
// the text of each preview's PDF back to see that it holds the receipt's figures and the header
// and footer texts. The fixture sets two overrides outside itself before the test: the printer
// answer and the provider of the header and footer texts. The test then hands the printing call to
// previewedPdfText as a callback and searches the text it returns.
class PhotoReceiptPrintTest : public DataFolderFixture {
 protected:
  void SetUp() override {
    DataFolderFixture::SetUp();
    overridePrinterInstalled(false);
    WindowRegistry::provide(kInvoiceHeaderFooter, [] {
      return HeaderFooterTexts{QStringLiteral("آتلیه آفتاب\r"), QStringLiteral("ساعت کار ۹ تا ۲۱\r")};
    });
  }
  // Both overrides live outside the fixture object, so they would carry over into whatever test
  // runs next in the same process if they were not taken back here.
  void TearDown() override {
    WindowRegistry::provide(kInvoiceHeaderFooter, nullptr);
    overridePrinterInstalled(std::nullopt);
  }
};

TEST_F(PhotoReceiptPrintTest, ServiceAndPersonnelReceiptsPreviewWithTheInstallationsTexts) {
  ScriptedMessages messages;
  PhotoReceipt receipt;
  receipt.header.khf = QStringLiteral("خرید");
  receipt.header.fnum = QStringLiteral("B42");
  receipt.header.tarikhv = QStringLiteral("1403/08/01");
  receipt.header.shakhs = QStringLiteral("پخش کاغذ عکاسی");
  // The total matches the single line below, 4 × 120,000 = 480,000. With 300,000 paid in cash,
  // 180,000 is left to pay; that figure is set nowhere in the receipt, so finding it in the PDF
  // shows that the print works it out.
  receipt.header.ghymatkol = 480000;
  receipt.header.naghd = 300000;
  PhotoReceiptLine line;
  line.kala = QStringLiteral("کاغذ براق");
  line.tedad = 4;
  line.vahed = QStringLiteral("بسته");
  line.ghymat = 120000;
  receipt.lines << line;

  const QString service = previewedPdfText([&] { printServiceReceipt(serviceReceiptPrint(receipt, QStringLiteral("09:15:00"))); },
                                           QStringLiteral("service.pdf"));
  // The search compares code points, so each expected text is brought to NFKC form first. The time
  // given as 09:15:00 is expected without its seconds, joined to the receipt's date.
  for (const QString& part : {QStringLiteral("آتلیه آفتاب"), QStringLiteral("ساعت کار"), QStringLiteral("خرید"),
                              QStringLiteral("B42"), QStringLiteral("1403/08/01-09:15"), QStringLiteral("کاغذ براق"),
                              QStringLiteral("آقای/شرکت پخش کاغذ عکاسی"),
                              QStringLiteral("480,000"), QStringLiteral("300,000"), QStringLiteral("180,000")})
    EXPECT_TRUE(service.contains(part.normalized(QString::NormalizationForm_KC)))
        << part.toStdString() << "\n" << service.toStdString();

  const QString personnel = previewedPdfText([&] { printPersonnelReceipt(personnelReceiptPrint(receipt)); },
                                             QStringLiteral("personnel.pdf"));
  for (const QString& part : {QStringLiteral("آتلیه آفتاب"), QStringLiteral("B42"), QStringLiteral("پخش کاغذ عکاسی"),
                              QStringLiteral("کاغذ"), QStringLiteral("180,000")})
    EXPECT_TRUE(personnel.contains(part.normalized(QString::NormalizationForm_KC)))
        << part.toStdString() << "\n" << personnel.toStdString();

  // A receipt without lines prints nothing.
  receipt.lines.clear();
  // The header is still filled in, so the empty line list alone has to make the print return
  // false. It is called without previewedPdfText because no preview should open.
  EXPECT_FALSE(printServiceReceipt(serviceReceiptPrint(receipt)));
  EXPECT_TRUE(messages.shown().isEmpty());
}

}  // namespace
