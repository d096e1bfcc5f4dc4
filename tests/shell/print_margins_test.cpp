// The margins of a new installation's printouts, from the settings store to
// the words of a printed invoice.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "books/invoice_writers.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/settings/settings_pref_db.h"
#include "invoicing/invoice_print.h"
#include "printing/report_render.h"
#include "shell/app_services.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

// Checks the print margins at two points: as numbers in PrintSettings, and as the gaps around the
// words of a PDF. Each test opens a settings database in its own temporary folder, lets
// ensureDefaultPrintMargins fill it, and reads it back through settingsOf, which takes the same
// route through StartupSettings for both. The books come from the engine fixture's db(), separate
// from that settings file.
class NewInstallationPrint : public EngineTest {
 protected:
  PrintSettings settingsOf(Database& prefDb) {
    StartupSettings s;
    set_prnconst(s, db(), prefDb);
    return printSettingsFrom(s);
  }
  // Created afresh with each test's fixture, so no margin stored by one test reaches the next.
  QTemporaryDir dir_;
};

TEST_P(NewInstallationPrint, AnInvoiceKeepsTheSameMarginAtTheRightAsAtTheLeft) {
  auto prefDb = openSettingsDatabase(dir_.filePath(QStringLiteral("pref.db")));
  ensureDefaultPrintMargins(*prefDb);
  const PrintSettings settings = settingsOf(*prefDb);

  InvoiceHeader h;
  h.fakcode = 41;
  h.kind = words::invoiceSale();
  h.faknum = 12;
  h.esmcode = QStringLiteral("فروشگاه لاله زار");
  h.total = 56000;
  h.naghd = 56000;
  const PostingMoment at = testMoment(QStringLiteral("1403/02/11-10:20:30"));
  TestTransaction tx(db());
  insertInvoiceHeader(db(), QStringLiteral("faktor01"), at, h);
  insertSampleRows(db(), h, at, h.esmcode);
  tx.commit();
  ReportSpec spec;
  ScriptedMessages messages;
  ASSERT_TRUE(prepareInvoicePrint(db(), loadInvoicePrint(db(), h.fakcode, InvoicePrintOrigin::InvoiceList), settings,
                                  HeaderFooterTexts{}, &spec));
  const QString path = dir_.filePath(QStringLiteral("invoice.pdf"));
  QString error;
  ASSERT_TRUE(writeReportPdf(spec, settings.pageSetup(), path, &error)) << error.toStdString();

  // "نام مشتری" and "شماره" end at the right margin, the date starts at the
  // left one: 50 printer pixels of 300 dpi are 12 points.
  const QList<QRectF> words = pdfWordBoxes(path);
  ASSERT_FALSE(words.isEmpty());
  // Both start beyond any place on the page, so the first box replaces them; with no boxes they
  // would stay, hence the assertion above.
  double left = 1e9;
  double right = 0;
  for (const QRectF& w : words) {
    left = std::min(left, w.left());
    right = std::max(right, w.right());
  }
  // Millimetres to inches to points: 210 / 25.4 * 72 is about 595.3, so the rightmost word should
  // end near 583.3.
  const double paperWidth = 210 / 25.4 * 72;
  const double margin = kDefaultPrintMargin / 300.0 * 72;
  EXPECT_NEAR(left, margin, 1.5);
  EXPECT_NEAR(paperWidth - right, margin, 1.5);
}

TEST_P(NewInstallationPrint, MarginsTheUserSetStay) {
  auto prefDb = openSettingsDatabase(dir_.filePath(QStringLiteral("pref.db")));
  writePref(*prefDb, QStringLiteral("20"), QStringLiteral("prnpref"), 1);
  // A stored zero is a choice too: the defaults must not take it for a missing value.
  writePref(*prefDb, QStringLiteral("0"), QStringLiteral("prnpref"), 2);
  ensureDefaultPrintMargins(*prefDb);
  const PrintSettings settings = settingsOf(*prefDb);
  EXPECT_EQ(settings.printRightMargin, 20);
  // The one value stored under number 1 serves both sides, so left and right are each 20.
  EXPECT_EQ(settings.printLeftMargin, 20);
  EXPECT_EQ(settings.printBottomMargin, 0);
}

INSTANTIATE_ENGINES(NewInstallationPrint);
