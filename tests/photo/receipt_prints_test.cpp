// The printouts of photo receipts, written as PDF files and read back: the
// service receipt's header, lines, gifts, dates, amounts and remainder, and
// the personnel receipt's one item.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "books/session_texts.h"
#include "foundation/text/amount_words.h"
#include "photo/photo_texts.h"
#include "photo/receipt_prints.h"
#include "printing/report_render.h"
#include "support/printing_helper.h"

namespace {

// Builds photo receipts in memory, turns them into print data and a report, writes the report as a
// PDF and searches the text read back from it. The sample helpers supply the receipts, and the
// fixture's pdfOf carries a report to its text, sharing the header and footer texts and a
// temporary folder. Expected texts pass through NFKC folding first, so that Arabic presentation
// forms and the plain letters compare as the same text. What plain text can't show, such as image
// pages, page size or font size, is read from the PDF file or from the report spec itself.
QString foldedPrint(const QString& s) { return s.normalized(QString::NormalizationForm_KC); }
// A caption as pdftotext gives it back: its colon may move to the other end
// of the right-to-left run.
QString printedLead(const QString& s) { return foldedPrint(QString(s).remove(QLatin1Char(':')).trimmed()); }

// Name, count and price vary between tests; the rest is fixed. The group is a Latin word that
// occurs in no other sample value, so finding it in a printout would mean the hidden group column
// was printed.
PhotoReceiptLine sampleServiceLine(const QString& name, double count, double price) {
  PhotoReceiptLine l;
  l.kalaid = 7;
  l.kala = name;
  l.tedad = count;
  l.vahed = QStringLiteral("عدد");
  l.ghymat = price;
  l.bw = QStringLiteral("رنگي");
  l.andazeh = QStringLiteral("13*18");
  l.gooroh = QStringLiteral("GroupZ");
  return l;
}

// A sale of 250,000 with a discount of 10,000 and 100,000 paid in cash and
// card: 140,000 remains.
PhotoReceipt sampleServiceReceipt() {
  PhotoReceipt r;
  PhotoReceiptHeader& h = r.header;
  h.khf = QStringLiteral("فروش");
  h.fnum = QStringLiteral("A517");
  h.tarikhv = QStringLiteral("1403/05/12");
  h.shakhs = QStringLiteral("مریم احمدی");
  h.telMob = QStringLiteral("09121234567");
  h.tozihat = QStringLiteral("آلبوم عروسی");
  h.tanjam = QStringLiteral("1403/05/14");
  h.sanjam = QStringLiteral("16:45");
  h.tarikht = QStringLiteral("1403/05/20");
  h.saatt = QStringLiteral("18:00");
  // Set by hand, not summed from the lines: 10 x 15,000 + 1 x 100,000 = 250,000. A change to the
  // sample lines below must be carried over here and to the amounts the tests expect.
  h.ghymatkol = 250000;
  h.takhfif = 10000;
  h.naghd = 60000;
  h.cheque = 40000;
  r.lines << sampleServiceLine(QStringLiteral("چاپ عکس"), 10, 15000)
          << sampleServiceLine(QStringLiteral("قاب چوبی"), 1, 100000);
  // The gift has a quantity and a unit but no price, so it adds nothing to the amounts above.
  PhotoGiftLine gift;
  gift.kala = QStringLiteral("جاکلیدی");
  gift.tedad = 2;
  gift.vahed = QStringLiteral("عدد");
  r.gifts << gift;
  return r;
}

class ReceiptPrintTest : public ::testing::Test {
 protected:
  QString pdfOf(const ReportSpec& spec, const PageSetup& page, QString* path = nullptr) {
    // The counter goes up before each print, so a test that prints twice gets two files and the
    // path handed out for the first stays valid.
    const QString file = dir_.filePath(QStringLiteral("receipt%1.pdf").arg(++printed_));
    QString error;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this method
    // returns a string. After a failed write the reading below still runs.
    EXPECT_TRUE(writeReportPdf(spec, page, file, &error)) << error.toStdString();
    // The temporary folder is deleted together with the fixture. Setting this variable, even to an
    // empty value, copies the PDF to the system's temp folder so that it can be looked at
    // afterwards.
    if (qEnvironmentVariableIsSet("PRINT_TEST_KEEP")) QFile::copy(file, QDir::temp().filePath(QFileInfo(file).fileName()));
    if (path) *path = file;
    return pdfText(file);
  }
  QString serviceText(const ServiceReceiptPrint& data, const PrintSettings& settings, QString* path = nullptr) {
    const PhotoPaper paper;
    // Report and page are built from the same settings and the same paper, so the layout fits the
    // page it is written on.
    return pdfOf(serviceReceiptReport(data, settings, texts_, paper), serviceReceiptPage(settings, paper), path);
  }

  HeaderFooterTexts texts_{QStringLiteral("آتلیه نور\rخیابان ولیعصر، پلاک ۵\r"), QStringLiteral("با سپاس از شما\r")};
  QTemporaryDir dir_;
  int printed_ = 0;
};

TEST(ReceiptPrintedDate, DateTimeLosesItsSecondsAndBlanks) {
  struct Case {
    const char* given;
    const char* printed;
  };
  // The four shapes: a full time loses its seconds, a date without a time stays whole, an hour
  // padded with a blank loses the blank (" 9:05:07" gives "9:05"), and an empty text stays empty.
  const Case cases[] = {
      {"1403/05/12-10:20:30", "1403/05/12-10:20"},
      {"1403/05/12", "1403/05/12"},
      {"1403/05/12- 9:05:07", "1403/05/12-9:05"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printedReceiptDate(QString::fromUtf8(c.given)), QString::fromUtf8(c.printed)) << c.given;
}

TEST_F(ReceiptPrintTest, ServiceReceiptPrintsHeaderLinesGiftsDatesAndRemainder) {
  // The time joins the header's date, which is why 1403/05/12-10:20 is expected below. The balance
  // sentence is passed in ready-made, and its 75,000 is looked for as printed text.
  ServiceReceiptPrint data = serviceReceiptPrint(sampleServiceReceipt(), QStringLiteral("10:20:30"),
                                                 QStringLiteral("مانده حساب شما از قبل 75,000 ریال"));
  // Cash 60,000 plus cheque 40,000.
  EXPECT_EQ(data.paid, 100000);
  PrintSettings settings;
  const QString text = serviceText(data, settings);
  ASSERT_FALSE(text.isEmpty());
  // The derived amounts are 150,000 = 10 x 15,000 for the first line, 240,000 = 250,000 - 10,000
  // payable, and 140,000 = 240,000 - 100,000 remaining.
  for (const QString& part :
       {QStringLiteral("آتلیه نور"), QStringLiteral("خیابان ولیعصر"), QStringLiteral("فروش"), QStringLiteral("A517"),
        QStringLiteral("1403/05/12-10:20"), QStringLiteral("مریم احمدی"), QStringLiteral("09121234567"),
        QStringLiteral("آلبوم عروسی"), QStringLiteral("چاپ عکس"), QStringLiteral("قاب چوبی"), QStringLiteral("13*18"),
        QStringLiteral("150,000"), QStringLiteral("جاکلیدی"), QStringLiteral("زمان انجام"), QStringLiteral("1403/05/14"),
        QStringLiteral("16:45"), QStringLiteral("زمان تحویل"), QStringLiteral("1403/05/20"), QStringLiteral("250,000"),
        QStringLiteral("تخفیف"), QStringLiteral("10,000"), QStringLiteral("مبلغ قابل پرداخت"), QStringLiteral("240,000"),
        QStringLiteral("مجموع دریافتی"), QStringLiteral("100,000"), QStringLiteral("مانده قبض"),
        QStringLiteral("140,000"), QStringLiteral("75,000"), sessiontext::programCaption(),
        QStringLiteral("با سپاس از شما")})
    EXPECT_TRUE(text.contains(foldedPrint(part))) << part.toStdString() << "\n" << text.toStdString();
  // The sample's other times are 16:45 and 18:00, so ":30" could only come from the seconds of
  // 10:20:30.
  EXPECT_FALSE(text.contains(QStringLiteral(":30"))) << "the seconds never print\n" << text.toStdString();
  // The hidden columns (VAT percent, group) do not print.
  EXPECT_FALSE(text.contains(foldedPrint(QStringLiteral("درصد ارزش افزوده"))));
  EXPECT_FALSE(text.contains(QStringLiteral("GroupZ")));
}

// What prints by the amounts and settings: the discount lines only with a
// discount, the amount in words only with chkPrintInAlpha, the work date only
// when set, and the remainder always total - discount - paid.
TEST_F(ReceiptPrintTest, DiscountWordsAndDatesPrintOnlyWhenSet) {
  struct Case {
    const char* name;
    double discount;
    bool inWords;
    bool workDate;
    const char* remain;
  };
  // With 100,000 paid, the remainder is 250,000 - 10,000 - 100,000 = 140,000 with the discount and
  // 150,000 without it.
  const Case cases[] = {
      {"discount, words", 10000, true, true, "140,000"},
      {"no discount", 0, false, true, "150,000"},
      {"no discount, words, no work date", 0, true, false, "150,000"},
  };
  const QString discountLead = printedLead(phototext::printInvoiceDiscountLead());
  const QString payableLead = printedLead(phototext::printPayableLead());
  // The words spell the receipt's total of 250,000, neither the payable amount nor the remainder,
  // so one text serves the three cases.
  const QString words = foldedPrint(amountInWords(QStringLiteral("250000")).trimmed());
  // An empty string is contained in any text, so without this stop the check for the words would
  // prove nothing.
  ASSERT_FALSE(words.isEmpty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhotoReceipt receipt = sampleServiceReceipt();
    receipt.header.takhfif = c.discount;
    // A date that was not filled in is held as the empty mask, not as an empty string; the print
    // must treat that mask as no date.
    if (!c.workDate) receipt.header.tanjam = phototext::emptyDateMask();
    PrintSettings settings;
    settings.printAmountInWords = c.inWords;
    const QString text = serviceText(serviceReceiptPrint(receipt), settings);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(text.contains(discountLead), c.discount != 0) << text.toStdString();
    EXPECT_EQ(text.contains(payableLead), c.discount != 0) << text.toStdString();
    EXPECT_EQ(text.contains(words), c.inWords) << text.toStdString();
    EXPECT_EQ(text.contains(foldedPrint(QStringLiteral("زمان انجام"))), c.workDate) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.remain))) << text.toStdString();
    EXPECT_TRUE(text.contains(printedLead(phototext::printReceiptRemainLead())));
  }
}

// A receipt of many lines goes over several pages: the column captions and
// the logo stand on the first page only, every line prints once.
TEST_F(ReceiptPrintTest, ColumnHeaderAndLogoOnTheFirstPageOnly) {
  PhotoReceipt receipt = sampleServiceReceipt();
  receipt.lines.clear();
  // The names run from L001X to L060X. The fixed width and the closing X keep one name from being
  // part of another, which the exact counts below rely on.
  for (int i = 1; i <= 60; ++i)
    receipt.lines << sampleServiceLine(QStringLiteral("L%1X").arg(i, 3, 10, QLatin1Char('0')), 1, 1000);
  PrintSettings settings;
  QImage logo(240, 80, QImage::Format_RGB32);
  logo.fill(QColor(0x20, 0x60, 0x90));
  settings.printLogo = true;
  settings.logo = logo;
  QString path;
  const QString text = serviceText(serviceReceiptPrint(receipt), settings, &path);
  // pdftotext puts a form feed after each page, so the empty part behind the last one has to be
  // skipped.
  const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  // With a single page the loop over the later pages would have nothing to check.
  ASSERT_GE(pages.size(), 2) << text.toStdString();
  const QString caption = foldedPrint(phototext::columnUnit());
  EXPECT_EQ(occurrences(pages.value(0), caption), 1);
  for (int p = 1; p < pages.size(); ++p) EXPECT_EQ(occurrences(pages[p], caption), 0) << "page " << p + 1;
  // A count of exactly one catches both a line lost at a page break and a line repeated on the
  // next page.
  for (int i = 1; i <= 60; ++i)
    EXPECT_EQ(occurrences(text, QStringLiteral("L%1X").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
  EXPECT_EQ(pdfImagePages(path), QList<int>{1});
  // The photo paper, 210 by 150 millimetres.
  const QSizeF size = pdfPageSizeMm(path);
  // One millimetre of tolerance leaves room for the conversion between PDF points and millimetres.
  EXPECT_NEAR(size.width(), 210, 1);
  EXPECT_NEAR(size.height(), 150, 1);
}

TEST_F(ReceiptPrintTest, PersonnelReceiptPrintsItsOneItem) {
  PhotoReceipt receipt = sampleServiceReceipt();
  receipt.header.pish = 50000;
  // The item comes to 6 x 5,000 = 30,000, but the header keeps its total of 250,000. The print
  // takes its amounts from the header: 250,000 - 10,000 - 100,000 = 140,000, with the 50,000 of
  // pish printed but not subtracted.
  receipt.lines = {sampleServiceLine(QStringLiteral("خدمات پرسنلی"), 6, 5000)};
  receipt.lines[0].bw = QStringLiteral("زمینه سفید");
  receipt.lines[0].andazeh = QStringLiteral("3*4");
  PersonnelReceiptPrint data = personnelReceiptPrint(receipt);
  PrintSettings settings;
  // This receipt goes on the page of the print settings, unlike the service receipt with its photo
  // paper.
  const QString text = pdfOf(personnelReceiptReport(data, settings, texts_), settings.pageSetup());
  for (const QString& part :
       {QStringLiteral("آتلیه نور"), QStringLiteral("شماره"), QStringLiteral("A517"), QStringLiteral("تاریخ سفارش"),
        QStringLiteral("1403/05/12"), QStringLiteral("آقای/شرکت"), QStringLiteral("مریم احمدی"),
        QStringLiteral("09121234567"), QStringLiteral("زمینه سفید"), QStringLiteral("عدد"),
        QStringLiteral("1403/05/20"), QStringLiteral("18:00"), QStringLiteral("250,000"), QStringLiteral("10,000"),
        QStringLiteral("50,000"), QStringLiteral("140,000"), QStringLiteral("آلبوم عروسی"),
        QStringLiteral("با سپاس از شما")})
    EXPECT_TRUE(text.contains(foldedPrint(part))) << part.toStdString() << "\n" << text.toStdString();

  // Without a description, and with no header file.
  data.description.clear();
  // An empty description prints as a dash behind its caption. The caption is compared without its
  // colon, as that may have moved.
  const QString bare = pdfOf(personnelReceiptReport(data, settings, HeaderFooterTexts{}), settings.pageSetup());
  EXPECT_TRUE(bare.contains(printedLead(phototext::printDescriptionLead()) + QLatin1Char('-'))) << bare.toStdString();
  EXPECT_FALSE(bare.contains(foldedPrint(QStringLiteral("آتلیه نور"))));
  // The blank header line and its font size leave no trace in the PDF's text, so they are checked
  // on the report spec.
  const ReportSpec spec = personnelReceiptReport(data, settings, HeaderFooterTexts{});
  ASSERT_FALSE(spec.header.isEmpty());
  EXPECT_EQ(spec.header.first().text.trimmed(), QString());
  // The size of a text is the report's base font plus its own delta; the blank line that replaces
  // the missing header must come to 5 points.
  EXPECT_DOUBLE_EQ(spec.font.pointSizeF() + spec.header.first().sizeDelta, 5);
  bool dash = false;
  for (const ReportText& t : spec.footer) dash = dash || t.text == phototext::printNoDescription();
  EXPECT_TRUE(dash);
}

}  // namespace
