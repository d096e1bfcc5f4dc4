// The invoice window's printing tools as logic: the extra footer's text, the
// layout files and their column order, the item total, the reprint's print
// data (read back from a PDF) and the customer display's rows and widths.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "books/stored_words.h"
#include "invoicing/customer_display.h"
#include "invoicing/extra_footer.h"
#include "invoicing/invoice_layouts.h"
#include "invoicing/invoice_reprint.h"
#include "invoicing/invoice_rows.h"
#include "printing/report_render.h"
#include "support/printing_helper.h"
#include "support/temp_data_folder.h"

namespace {

// The amount is quantity times price with no discount taken off, so a caller that sets a discount
// must lower the amount too. A row counts as goods unless another group is passed.
InvoiceLine toolsLine(const QString& name, double quantity, double price, const QString& group = QStringLiteral("لوازم")) {
  InvoiceLine l;
  l.name = name;
  l.quantity = quantity;
  l.price = price;
  l.amount = quantity * price;
  l.unit = QStringLiteral("عدد");
  l.group = group;
  l.code = 7;
  return l;
}

// Reads the file as plain little-endian 32-bit numbers without going through loadLayoutFile, so an
// order mistake made alike in saving and loading would still show. Bytes left over after the last
// whole four are ignored. A file that does not open fails the test and gives an empty list, so
// callers check the size before indexing.
QList<int> fileInts(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray bytes = f.readAll();
  QList<int> ints;
  for (int at = 0; at + 4 <= bytes.size(); at += 4) ints << qFromLittleEndian<qint32>(bytes.constData() + at);
  return ints;
}

// Follows a footer through its three forms: typed text is trimmed, the trimmed text gets its
// breaks for storing, and editing takes them off again. Line ends typed as a bare \n come out as
// \r\n.
TEST(ExtraFooterText, TrailingEmptyLinesAreDroppedAndTheKeptFormHasTwoBreaks) {
  struct Case {
    QString typed;
    QString trimmed;
  } const cases[] = {
      {QStringLiteral("سطر یک\nسطر دو\n\n\n"), QStringLiteral("سطر یک\r\nسطر دو")},
      {QStringLiteral("\n\n\n"), QString()},
      {QString(), QString()},
      {QStringLiteral("الف\r\n\r\nب\r\n"), QStringLiteral("الف\r\n\r\nب")},  // an empty line inside stays
      {QStringLiteral("  \n"), QStringLiteral("  ")},  // blanks are no empty line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimFooterText(c.typed), c.trimmed) << c.typed.toStdString();
    const QString kept = storedFooterText(c.trimmed);
    // The two breaks are added even to an empty footer, which is therefore stored as "\r\n\r\n"
    // and must come back empty for editing.
    EXPECT_EQ(kept, c.trimmed + QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(footerForEditing(kept), c.trimmed);
  }
  // A text the window did not add its breaks to loses nothing.
  EXPECT_EQ(footerForEditing(QStringLiteral("ab")), QStringLiteral("ab"));
}

TEST(InvoiceLayouts, FilesHoldTheRecordOrderAndComeBackInThePrintedOrder) {
  TempDataFolder folder;
  QList<int> printed;
  // Every column gets a width of its own, 100, 101 and so on, so two swapped columns cannot pass
  // unseen.
  for (int c = 0; c < kPrintedColumns; ++c) printed << 100 + c;
  ASSERT_TRUE(saveLayoutFile(invoiceLayoutFile(), printed));
  const QList<int> record = fileInts(folder.path(invoiceLayoutFile()));
  // Stops here on a wrong size, since the checks below index up to 18, the last record column.
  ASSERT_EQ(record.size(), kLayoutColumns);
  // Record column i is sub-item i - 1: the amount, price, quantity, name, code.
  EXPECT_EQ(record[1], printed[kPrnAmount]);
  EXPECT_EQ(record[2], printed[kPrnPrice]);
  EXPECT_EQ(record[3], printed[kPrnQuantity]);
  EXPECT_EQ(record[7], printed[kPrnName]);
  EXPECT_EQ(record[8], printed[kPrnCode]);
  EXPECT_EQ(record[18], printed[kPrnVat]);
  // Loading has to undo the reordering that saving did, so the caller gets its printed order back.
  EXPECT_EQ(loadLayoutFile(invoiceLayoutFile()), printed);
  // The delivery note's file is another; missing, it gives nothing.
  EXPECT_FALSE(loadLayoutFile(deliveryNoteLayoutFile()).has_value());
  // The name in another letter case is the same file.
  ASSERT_TRUE(QFile::rename(folder.path(invoiceLayoutFile()), folder.path(QStringLiteral("FAKTORLV2.SAD"))));
  // Where file names are case-sensitive, opening the exact name would find nothing, so the lookup
  // itself must ignore case.
  EXPECT_EQ(loadLayoutFile(invoiceLayoutFile()), printed);
  // Only zeros: the window keeps its widths.
  ASSERT_TRUE(saveLayoutFile(invoiceLayoutFile(), QList<int>(kPrintedColumns, 0)));
  // The file exists this time, yet it loads as nothing, just like a missing one; taken literally,
  // its zeros would leave no column visible.
  EXPECT_FALSE(loadLayoutFile(invoiceLayoutFile()).has_value());
}

// The 9s are markers: wherever one is still there in the result, the current width was kept, and
// elsewhere a default replaced it.
TEST(InvoiceLayouts, DefaultWidthsKeepTheLastThreeColumns) {
  QList<int> current(kLayoutColumns, 9);
  const QList<int> widths = defaultRecordWidths(current);
  EXPECT_EQ(widths.mid(0, 16), (QList<int>{0, 80, 75, 45, 36, 52, 41, 146, 35, 45, 0, 0, 70, 0, 0, 0}));
  EXPECT_EQ(widths.mid(16), (QList<int>{9, 9, 9}));
  // Printed order and back is the same list.
  EXPECT_EQ(recordWidthsFromPrinted(printedWidthsFromRecord(widths)), widths);
  EXPECT_EQ(deliveryNoteDefaultWidths().mid(0, 10), (QList<int>{0, 0, 0, 55, 55, 65, 0, 210, 60, 48}));
}

TEST(InvoiceLayouts, TotalItemsAddsTheQuantitiesAsAPlainNumber) {
  InvoiceRows rows;
  // No rows still give the full text, with 0 as the total.
  EXPECT_EQ(totalItemsText(rows), QStringLiteral("مجموع اقلام: 0"));
  rows.append(toolsLine(QStringLiteral("چای"), 2, 1000));
  rows.append(toolsLine(QStringLiteral("قند"), 1.5, 3000));
  EXPECT_EQ(totalItemsText(rows), QStringLiteral("مجموع اقلام: 3.5"));
  rows.append(toolsLine(QStringLiteral("نمک"), 0.1, 10));
  rows.append(toolsLine(QStringLiteral("شکر"), 0.2, 10));
  // 0.1 and 0.2 have no exact binary form, so the sum of 2, 1.5, 0.1 and 0.2 can carry a tiny
  // rounding error that must not reach the text.
  EXPECT_EQ(totalItemsText(rows), QStringLiteral("مجموع اقلام: 3.8"));
}

// Short years and single-digit months or days still get the time added. A date that already
// carries its time keeps that one, and an empty date stays empty instead of becoming a lone time.
TEST(InvoiceReprint, DateTakesTheTimeOnlyAfterAWholeDate) {
  struct Case {
    QString date;
    QString printed;
  } const cases[] = {{QStringLiteral("1403/01/15"), QStringLiteral("1403/01/15-10:20:30")},
                     {QStringLiteral("03/01/15"), QStringLiteral("03/01/15-10:20:30")},
                     {QStringLiteral("1403/1/5"), QStringLiteral("1403/1/5-10:20:30")},
                     {QStringLiteral("1403/01/15-09:00:00"), QStringLiteral("1403/01/15-09:00:00")},
                     {QString(), QString()}};
  for (const Case& c : cases) EXPECT_EQ(reprintDateText(c.date, QStringLiteral("10:20:30")), c.printed);
}

// Builds a small invoice whose figures agree, checks the print data made from it, then renders
// that data to a PDF and looks for the texts in it.
TEST(InvoiceReprint, PrintDataIsTheWindowsInvoiceAndItsFooterPrints) {
  InvoiceRows rows;
  InvoiceLine tea = toolsLine(QStringLiteral("چای"), 2, 1000);
  tea.discount = 150;
  // toolsLine left the amount at 2 x 1000, so the discount is taken off here: 1850. With the 3 x
  // 500 of the second row this makes the total of 3,350 set below.
  tea.amount -= 150;
  rows.append(tea);
  rows.append(toolsLine(QStringLiteral("نصب"), 3, 500, words::goodsServices()));
  ReprintSource s;
  s.fakcode = 41;
  s.kind = InvoiceKind::Sale;
  s.caption = QStringLiteral("فروش");
  s.number = QStringLiteral("17");
  s.date = QStringLiteral("1403/02/11");
  s.time = QStringLiteral("08:09:10");
  s.person = QStringLiteral("0");
  s.personCode = QStringLiteral("-1");
  s.total = QStringLiteral("3,350");
  // The two lines together cover the total, 3,000 + 350. Only the second, the discount line, is
  // expected in finalDiscount; the row discount of 150 is counted apart from it.
  s.settlement = {SettlementLine(QLatin1Char('n'), QStringLiteral("3,000"), QStringLiteral("نقد")),
                  SettlementLine(QLatin1Char('t'), QStringLiteral("350"), QStringLiteral("تخفیف"))};
  s.installments = {InstallmentRow{0, QStringLiteral("1403/03/11"), 1200, false}};
  // Passed in the stored form, with its closing breaks, as the footer is kept after editing.
  s.extraFooter = storedFooterText(QStringLiteral("تحویل رایگان\r\nضمانت یک ساله"));
  const InvoicePrintData d = reprintData(s, rows);
  EXPECT_EQ(d.origin, InvoicePrintOrigin::Reprint);
  EXPECT_EQ(d.fakcode, 41);
  EXPECT_EQ(d.dateTime, QStringLiteral("1403/02/11-08:09:10"));
  EXPECT_EQ(d.totalQuantity, 2);  // the services' row holds no stock
  EXPECT_EQ(d.rowDiscountTotal, 150);
  EXPECT_EQ(d.finalDiscount, 350);
  EXPECT_EQ(d.rows.size(), 2);
  EXPECT_EQ(d.installments.size(), 1);
  EXPECT_FALSE(d.settlementHidden);

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("reprint.pdf"));
  QString error;
  // The installation's footer ends in a lone \r, and its text must still print. Without a written
  // PDF there is nothing to read back, so a failure stops the test here.
  ASSERT_TRUE(writeReportPdf(invoiceReport(d, PrintSettings{}, HeaderFooterTexts{QString(), QStringLiteral("پایان\r")}, QString()),
                             PageSetup{}, pdf, &error))
      << error.toStdString();
  const QString text = pdfText(pdf);
  // One text from each source: both lines of the invoice's own footer, the installation's footer,
  // an item's name and the date.
  for (const QString& expected : {QStringLiteral("تحویل رایگان"), QStringLiteral("ضمانت یک ساله"),
                                  QStringLiteral("پایان"), QStringLiteral("چای"), QStringLiteral("1403/02/11")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  // The invoice's own lines come before the installation's footer.
  EXPECT_LT(text.indexOf(QStringLiteral("ضمانت یک ساله")), text.indexOf(QStringLiteral("پایان")));

  // A delivery note's reprint: no payment lines.
  s.settlementAmountsShown = false;
  // settlementHidden is the opposite of settlementAmountsShown; the same source gave false above,
  // before the flag was changed.
  EXPECT_TRUE(reprintData(s, rows).settlementHidden);
}

// The first case is the only one that mirrors. Each of the others differs from it in a single
// condition, so every condition is shown to be needed by itself.
TEST(CustomerDisplay, OnlyANewSaleWithTheSettingOnMirrors) {
  struct Case {
    bool on;
    InvoiceKind kind;
    bool newInvoice;
    bool mirrors;
  } const cases[] = {{true, InvoiceKind::Sale, true, true},
                     {false, InvoiceKind::Sale, true, false},
                     {true, InvoiceKind::Sale, false, false},
                     {true, InvoiceKind::Purchase, true, false},
                     {true, InvoiceKind::SalesReturn, true, false},
                     {true, InvoiceKind::PurchaseReturn, true, false}};
  for (const Case& c : cases)
    EXPECT_EQ(mirrorsToCustomerDisplay(c.on, c.kind, c.newInvoice), c.mirrors)
        << c.on << " " << static_cast<int>(c.kind) << " " << c.newInvoice;
}

// The display has its own column order, so each of its columns is matched to a printed one by
// caption and not by position. Text and width must both come from that same column.
TEST(CustomerDisplay, RowsAndWidthsComeFromThePrintedColumnsOfTheSameCaption) {
  InvoiceRows rows;
  rows.append(toolsLine(QStringLiteral("چای"), 2, 1000));
  CustomerDisplayRows shown;
  shown.copyRows(rows);
  ASSERT_EQ(shown.rowCount(), 1);
  ASSERT_EQ(shown.columnCount(), kDisplayColumns);
  const QStringList printed = rows.printedTexts(0);
  const QStringList printedCaptions = InvoiceRows::printedCaptions();
  QList<int> printedWidths;
  // Widths of 0, 10, 20 and so on tell the columns apart, so a width taken from the wrong one is
  // noticed.
  for (int c = 0; c < kPrintedColumns; ++c) printedWidths << 10 * c;
  const QList<int> widths = displayWidthsFromPrinted(printedWidths);
  for (int c = 0; c < kDisplayColumns; ++c) {
    const QString caption = shown.headerData(c, Qt::Horizontal).toString();
    const int source = int(printedCaptions.indexOf(caption));
    // indexOf gives -1 for a caption the printed columns lack, and value(-1) would quietly return
    // an empty text to compare with, so the test stops first.
    ASSERT_GE(source, 0) << caption.toStdString();
    EXPECT_EQ(shown.text(0, c), printed.value(source)) << caption.toStdString();
    EXPECT_EQ(widths.value(c), printedWidths.value(source)) << caption.toStdString();
  }
  EXPECT_EQ(customerDisplayCaption(QStringLiteral("12")), QStringLiteral("فاکتور شماره 12"));
  // Clearing must leave no rows behind, so an earlier invoice's items do not stay on the display.
  shown.clear();
  EXPECT_EQ(shown.rowCount(), 0);
}

}  // namespace
