// The seller block, the buyer's tax identity, the tax box and the spent
// cheques and vouchers of a stored invoice, printed to PDF and read back.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "banking/cheque_writers.h"
#include "books/invoice_writers.h"
#include "books/postings.h"
#include "books/rights.h"
#include "books/schema/default_rows.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "invoicing/invoice_print.h"
#include "persons/owner_info_save.h"
#include "persons/owner_info_texts.h"
#include "printing/print_texts.h"
#include "printing/report_render.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// NFKC turns compatibility characters, such as Arabic presentation forms, into the plain letters,
// so expected words and text read from a PDF can be compared. ASCII digits are unchanged by it,
// which is why some number checks go without.
QString folded(const QString& s) { return s.normalized(QString::NormalizationForm_KC); }

// The tests store an invoice with saveSale, load it with loadInvoicePrint and pass it to
// printToText, so they judge what ends up on paper and not the intermediate data.
class InvoiceParts : public EngineTest {
 protected:
  // A sale of two rows to a new person, the second row carrying 3,240 of tax;
  // the total 59,240 is left on the person's account.
  qint64 saveSale(qint64 fakcode, const QString& person, QString* personCode = nullptr) {
    // Person, header and rows are written in one transaction and committed together before the key
    // is returned, so a caller can load the invoice at once.
    TestTransaction tx(db());
    PersonRow p;
    p.esm = person;
    p.address = QStringLiteral("تهران، خیابان آزادی\r\n");
    // Two phones in one field, separated by a comma; the buyer block test expects the first and
    // refuses the second.
    p.phone = QStringLiteral("09121112233, 02144556677");
    const QString code = insertPerson(db(), QStringLiteral("mashkhas"), p);
    // The code is made by insertPerson, so a test that attaches more data to this person can learn
    // it only through this pointer.
    if (personCode) *personCode = code;
    InvoiceHeader h;
    h.fakcode = fakcode;
    h.kind = words::invoiceSale();
    h.faknum = 4321;
    h.esmcode = person;
    // 56,000 for the goods and 3,240 of tax. The remainder equals the total, so nothing counts as
    // paid.
    h.total = 59240;
    h.mondeh = 59240;
    const PostingMoment at = testMoment(QStringLiteral("1403/02/11-10:20:30"));
    insertInvoiceHeader(db(), QStringLiteral("faktor01"), at, h);
    insertSampleRows(db(), h, at, person, 3240);
    tx.commit();
    return fakcode;
  }

  // Takes the invoice data by value because it is moved into the preparation; callers that pass a
  // named object keep their own copy.
  QString printToText(InvoicePrintData data, const PrintSettings& settings) {
    ReportSpec spec;
    ScriptedMessages messages;
    // EXPECT and not ASSERT, since an ASSERT can only leave a function that returns void. On
    // failure the function goes on, so callers check the text for being empty.
    EXPECT_TRUE(prepareInvoicePrint(db(), std::move(data), settings, HeaderFooterTexts{}, &spec));
    // The counter gives each print of a test its own file, parts1.pdf, parts2.pdf and so on, so a
    // second print never writes over the first.
    const QString path = dir_.filePath(QStringLiteral("parts%1.pdf").arg(++n_));
    QString error;
    EXPECT_TRUE(writeReportPdf(spec, PageSetup{}, path, &error)) << error.toStdString();
    // dir_ and its files vanish with the test. Setting this variable copies the PDF to the
    // system's temporary directory, where it can be looked at afterwards.
    if (qEnvironmentVariableIsSet("PRINT_TEST_KEEP")) QFile::copy(path, QDir::temp().filePath(QFileInfo(path).fileName()));
    return pdfText(path);
  }

  // GoogleTest builds a new fixture object for each test, so the directory and the counter start
  // afresh every time.
  QTemporaryDir dir_;
  int n_ = 0;
};

TEST_P(InvoiceParts, BuyerTaxBlockShowsThePersonsIdentityFromTheDatabase) {
  QString code;
  const qint64 fakcode = saveSale(31, QStringLiteral("علی رضایی"), &code);
  // The province and city are planted here with names used nowhere else in the test, so finding
  // them in the print proves the lookup from cityId 9801 through province 98.
  db().exec(planted, QStringLiteral("INSERT INTO Province (provinceId, proviceName) VALUES (?, ?)"),
            {98, QStringLiteral("استان آزمایشی")});
  db().exec(planted, QStringLiteral("INSERT INTO City (CityId, provinceId, CityName) VALUES (?, ?, ?)"),
            {9801, 98, QStringLiteral("شهرآزمون")});
  // The phone, its city code and the address are deliberately left empty: they make the print fall
  // back to the person's own row. The person code comes back as text and is bound as a number.
  db().exec(planted, QStringLiteral("INSERT INTO PersonExtraInfo (personId, cityId, personKind, buyerKind, economicCode, "
                           "nationalCode, phoneCityCode, phoneNO, personAddress, postalCode, nationalCodeInDate, "
                           "initialName, lastName, branchCode) VALUES (?, ?, 0, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code.toLongLong(), 9801, QStringLiteral("411145678901"), QStringLiteral("0012345679"), QString(),
             QString(), QString(), QStringLiteral("1234567890"), QString(), QStringLiteral("علی"),
             QStringLiteral("رضایی"), QString()});

  PrintSettings settings;
  settings.printBuyerTaxInfo = true;
  const QString text =
      printToText(loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList), settings);
  // Stops on an empty text, which would otherwise let the check for the absent phone pass for the
  // wrong reason.
  ASSERT_FALSE(text.isEmpty());
  // The identity's own texts; the place because the identity has a last name;
  // the person's address and first phone because the identity has none.
  for (const QString& part : {QStringLiteral("411145678901"), QStringLiteral("0012345679"),
                              QStringLiteral("1234567890"), QStringLiteral("استان آزمایشی"),
                              QStringLiteral("شهرآزمون"), QStringLiteral("خیابان آزادی"),
                              QStringLiteral("09121112233")})
    EXPECT_TRUE(text.contains(folded(part))) << part.toStdString() << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("02144556677")));

  // Switched off, none of it prints.
  settings.printBuyerTaxInfo = false;
  // The invoice is loaded again for this print, so the setting is the only difference from the
  // print above.
  EXPECT_FALSE(printToText(loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList), settings)
                   .contains(QStringLiteral("411145678901")));
}

TEST_P(InvoiceParts, SpentChequesAndVouchersAreSettlementLines) {
  const qint64 fakcode = saveSale(32, QStringLiteral("حسن کریمی"));
  // A cheque received on an earlier document and spent on this invoice, and
  // one spent on another invoice.
  TestTransaction tx(db());
  // The two cheques differ only in the invoice they were spent on, their number and their amount.
  // The second one shows that the status "spent" alone does not bring a cheque onto this invoice.
  for (qint64 spentOn : {fakcode, fakcode + 100}) {
    ChequeRow c;
    // fakcode is the document the cheque came in on; the invoice it was spent on goes into faknum.
    // The print has to match the latter.
    c.fakcode = 900;
    c.faknum = spentOn;
    c.esmcode = QStringLiteral("مریم احمدی");
    c.kind = QStringLiteral("دریافتی");
    c.shoomarehch = spentOn == fakcode ? QStringLiteral("778899") : QStringLiteral("665544");
    c.bank = QStringLiteral("ملت");
    c.tarikh = QStringLiteral("1403/03/01");
    c.mablaghch = spentOn == fakcode ? 12345 : 54321;
    c.status = words::chequeSpent();
    c.ashkhasTable = QStringLiteral("ashkhas");
    insertChequeRecord(db(), testMoment(QStringLiteral("1403/01/20-09:00:00")), c);
  }
  VoucherRow v;
  v.fakcode = fakcode;
  v.person = QStringLiteral("حسن کریمی");
  v.direction = QStringLiteral("دریافتی");
  v.amount = 10000;
  // A percent of -10 takes 1,000 off 10,000 and leaves 9,000. The print is expected to show both
  // amounts and the wording for a reduction.
  v.percent = -10;
  v.finalAmount = 9000;
  insertVoucher(db(), QStringLiteral("bon"), testMoment(QStringLiteral("1403/02/11-10:20:30")), v);
  // One commit covers both cheques and the voucher, and it has to precede the load below.
  tx.commit();

  const InvoicePrintData data = loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList);
  // Default settings are enough: the settlement lines depend on no option being switched on.
  const QString text = printToText(data, PrintSettings{});
  for (const QString& part : {ptext::kSpentChequeLead().trimmed(), QStringLiteral("778899"),
                              QStringLiteral("12,345"), QStringLiteral("9,000"), QStringLiteral("10,000"),
                              ptext::kVoucherMinus().trimmed()})
    EXPECT_TRUE(text.contains(folded(part))) << part.toStdString() << "\n" << text.toStdString();
  // Number and amount of the other cheque are both checked, so a partly printed line would be
  // noticed too.
  EXPECT_FALSE(text.contains(QStringLiteral("665544")));
  EXPECT_FALSE(text.contains(QStringLiteral("54,321")));
}

TEST_P(InvoiceParts, SellerBlockAndTaxBoxInBothLayouts) {
  const qint64 fakcode = saveSale(33, QStringLiteral("شرکت پارس"));
  // A legal taxpayer prints under the company's name, not the taxpayer's own.
  db().exec(planted, QStringLiteral("INSERT INTO yourInfo (companyName, moadyName, taxPayerType, nationalCode, newEconomicNo, "
                           "postalCode, address, telCode, telNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("بازرگانی نمونه"), QStringLiteral("حسین کاظمی"), QStringLiteral("1"),
             QStringLiteral("10101234567"), QStringLiteral("411122223333"), QStringLiteral("7134567890"),
             QStringLiteral("شیراز، خیابان زند"), QStringLiteral("071"), QStringLiteral("32223344")});

  // One settings object serves both passes of the loop; only the layout flag changes between them,
  // so any difference in the text comes from the layout.
  PrintSettings settings;
  settings.printOwnerInfo = true;
  settings.printTaxSeparately = true;
  // A plain coloured picture is enough here, because this test reads only text. The logo is
  // switched on to have it laid out together with the seller block.
  QImage logo(300, 90, QImage::Format_RGB32);
  logo.fill(QColor(0x33, 0x66, 0x99));
  settings.printLogo = true;
  settings.logo = logo;
  settings.logoLeft = 1800;
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "second layout" : "standard layout");
    settings.invoiceSecondLayout = second;
    const QString text =
        printToText(loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList), settings);
    ASSERT_FALSE(text.isEmpty());
    // The phone is expected as one number, 071 followed by 32223344, although the two parts are
    // stored in separate columns.
    for (const QString& part : {QStringLiteral("بازرگانی نمونه"), QStringLiteral("411122223333"),
                                QStringLiteral("7134567890"), QStringLiteral("07132223344"),
                                QStringLiteral("خیابان زند")})
      EXPECT_TRUE(text.contains(folded(part))) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(folded(QStringLiteral("حسین کاظمی"))));
    // Comparing with the loop variable checks both directions: the code must be there in the
    // second layout and must be missing in the standard one.
    EXPECT_EQ(text.contains(QStringLiteral("10101234567")), second) << "the national code only in the second layout";
    EXPECT_EQ(text.contains(folded(ptext::kBillLead().trimmed())), second);
    // The tax box: the total before tax, the tax of the tax column, the
    // amount payable; no sum line.
    for (const QString& part : {ptext::kTaxBoxTax(), QStringLiteral("3,240"), QStringLiteral("56,000"),
                                ptext::kTaxBoxPayable(), QStringLiteral("59,240")})
      EXPECT_TRUE(text.contains(folded(part))) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(folded(ptext::kSumLead().trimmed())));
  }
}

TEST_P(InvoiceParts, TheOwnerSavedInItsWindowPrintsInTheSellerBlock) {
  const qint64 fakcode = saveSale(35, QStringLiteral("شرکت پارس"));
  // The owner is saved under a logged-in administrator with full rights. The session is a single
  // shared object, so it is reset at the end to keep this login from reaching other tests.
  Session::instance().logIn(sessiontext::administrator(), fullRights());
  OwnerInfoRecord owner;
  // This value decides which name prints: with "1" it is companyName, and with "2", set further
  // down, it is moadyName.
  owner.taxPayerType = QStringLiteral("1");
  owner.tabeiat = 0;
  owner.companyName = QStringLiteral("فروشگاه مینا");
  owner.moadyName = QStringLiteral("مینا کریمی");
  owner.nationalCode = QStringLiteral("0012345679");
  owner.newEconomicNo = QStringLiteral("411122223333");
  owner.band = 1;
  owner.officeCode = kDefaultOfficeCode;
  owner.cityCode = kDefaultCityId;
  owner.address = QStringLiteral("شیراز، خیابان زند، کوچه پنجم");
  owner.postalCode = QStringLiteral("7134567890");
  owner.telNo = QStringLiteral("32223344");
  owner.mobileNo = QStringLiteral("9121234567");
  owner.sabteNam = 2;
  // The owner is captured by reference, so the second call saves the changes made in between. The
  // confirmation question is expected and answered with yes on each call. A failed ASSERT in here
  // leaves only the lambda, not the test.
  auto save = [&] {
    ScriptedMessages messages;
    messages.expect(ownertext::confirmQuestion(), MR_YES);
    ASSERT_EQ(saveOwnerInfo(db(), owner), OwnerInfoSave::Saved);
  };
  save();

  PrintSettings settings;
  settings.printOwnerInfo = true;
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "second layout" : "standard layout");
    settings.invoiceSecondLayout = second;
    const QString text = printToText(loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList), settings);
    // A natural person ("1") prints under the company's name.
    EXPECT_TRUE(text.contains(folded(owner.companyName))) << text.toStdString();
    // Both names are stored, so the absence of the second one shows that a choice was made and not
    // that a field was empty.
    EXPECT_FALSE(text.contains(folded(owner.moadyName)));
    EXPECT_TRUE(text.contains(owner.newEconomicNo));
    EXPECT_TRUE(text.contains(owner.postalCode));
    EXPECT_EQ(text.contains(owner.nationalCode), second) << "the national code only in the second layout";
  }

  // Saved again as a legal person: the principal's name prints.
  owner.taxPayerType = QStringLiteral("2");
  owner.nationalCode = QStringLiteral("10101234565");
  owner.band = 0;
  // A number different from the first save, so finding it proves that the print reads the newly
  // saved owner.
  owner.newEconomicNo = QStringLiteral("411199998888");
  save();
  // The second layout is needed here because the national code is checked below and the standard
  // layout does not print it.
  settings.invoiceSecondLayout = true;
  const QString text = printToText(loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList), settings);
  EXPECT_TRUE(text.contains(folded(owner.moadyName))) << text.toStdString();
  EXPECT_FALSE(text.contains(folded(owner.companyName)));
  EXPECT_TRUE(text.contains(QStringLiteral("411199998888")));
  EXPECT_TRUE(text.contains(QStringLiteral("10101234565")));
  // Without the setting, no seller block.
  settings.printOwnerInfo = false;
  // The name looked for is the one that was printed a moment ago with the same stored owner, so
  // only the setting can have removed it.
  EXPECT_FALSE(printToText(loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList), settings)
                   .contains(folded(owner.moadyName)));
  Session::instance().reset();
}

TEST_P(InvoiceParts, CodeColumnPrintsTheCodeTheBarcodeOrTheUserCode) {
  // Article 10 has both a barcode and a user code, each unlike its plain code, so the printed text
  // shows which one was taken.
  db().exec(planted, QStringLiteral("INSERT INTO anbar (cod, kala, anbarnum, barcode, userCode) VALUES (?, ?, ?, ?, ?)"),
            {10, QStringLiteral("آچار"), QStringLiteral("1"), QStringLiteral("6260000000017"), QStringLiteral("UC710")});
  // Article 11 exists but has neither of the two, which separates "no such code" from "no such
  // article", tested with 99.
  db().exec(planted, QStringLiteral("INSERT INTO anbar (cod, kala, anbarnum, barcode, userCode) VALUES (?, ?, ?, ?, ?)"),
            {11, QStringLiteral("چکش"), QStringLiteral("1"), QVariant(), QString()});
  // The code is text because it comes from a cell of the invoice. Choice 0 prints that cell as it
  // stands, even for the missing article 99; the other choices look the article up and print "0"
  // when nothing is found.
  struct Case {
    QString code;
    int ix;
    QString printed;
  };
  const QList<Case> cases = {
      {"10", 0, "10"},
      {"10", 1, "6260000000017"},
      {"10", 2, "UC710"},
      {"10", 7, "UC710"},  // any other value: the user code
      {"11", 1, "0"},  // no barcode
      {"11", 2, "0"},  // an empty user code
      {"99", 0, "99"},
      {"99", 1, "0"},  // the article is gone
      {"99", 2, "0"},
      {"10 OR 1=1", 1, "0"},  // a cell that is no code reaches no query
  };
  for (const Case& c : cases)
    EXPECT_EQ(printedArticleCode(db(), c.code, c.ix), c.printed) << c.code.toStdString() << " / " << c.ix;

  // Through the print's preparation: the code column of the laid-out rows.
  const qint64 fakcode = saveSale(34, QStringLiteral("علی رضایی"));
  // Naming std::tuple in the first element lets the type of the whole list be deduced; the other
  // two elements are plain braces converted to it. The sample rows of the sale hold articles 10
  // and 11, in that order.
  for (const auto& [ix, first, second] : {std::tuple{0, QStringLiteral("10"), QStringLiteral("11")},
                                          {1, QStringLiteral("6260000000017"), QStringLiteral("0")},
                                          {2, QStringLiteral("UC710"), QStringLiteral("0")}}) {
    PrintSettings settings;
    settings.articleCodeIx = ix;
    ReportSpec spec;
    ScriptedMessages messages;
    ASSERT_TRUE(prepareInvoicePrint(db(), loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList), settings,
                                    HeaderFooterTexts{}, &spec));
    // The column is found by its caption, so the check does not depend on which columns the layout
    // puts before it. -1 means not found, and the ASSERT below stops before it is used as an
    // index.
    int code = -1;
    for (int c = 0; c < spec.columns.size(); ++c)
      if (spec.columns[c].caption == ptext::kInvoiceColumnCaptions().at(13)) code = c;
    ASSERT_GE(code, 0);
    // Guards the two index accesses that follow; a shorter list would otherwise be read past its
    // end.
    ASSERT_EQ(spec.rows.size(), 2);
    EXPECT_EQ(spec.rows[0].value(code), first) << ix;
    EXPECT_EQ(spec.rows[1].value(code), second) << ix;
  }
}

// Runs the tests of this fixture on the engines; the page test below is a plain TEST, as it builds
// its data by hand and needs no database.
INSTANTIATE_ENGINES(InvoiceParts);

// An invoice longer than a page: the column captions head page 1 only, the
// logo prints on page 1 only, and every row prints once.
TEST(InvoicePages, CaptionsAndLogoOnTheFirstPageOnly) {
  InvoicePrintData data;
  data.kindWord = QStringLiteral("فروش");
  data.number = QStringLiteral("12");
  data.personName = QStringLiteral("علی رضایی");
  data.total = QStringLiteral("1,000");
  QList<QStringList> records;
  // 120 rows are meant to overflow one page; the page count is checked after printing, so a layout
  // that fits them all on one page fails there.
  for (int i = 1; i <= 120; ++i) {
    QStringList sub(18);
    sub[0] = QStringLiteral("1,000");
    sub[1] = QStringLiteral("1,000");
    sub[2] = QStringLiteral("1");
    sub[4] = QStringLiteral("عدد");
    // Row 7 becomes "R007Q". The fixed width and the closing letter keep one tag from being part
    // of another, so counting occurrences is exact.
    sub[6] = QStringLiteral("R%1Q").arg(i, 3, 10, QLatin1Char('0'));
    sub[7] = QString::number(i);
    sub[8] = QString::number(i);
    records << sub;
  }
  fillInvoiceRows(data, records);
  PrintSettings settings;
  QImage logo(300, 90, QImage::Format_RGB32);
  logo.fill(QColor(0x33, 0x66, 0x99));
  settings.printLogo = true;
  settings.logo = logo;
  // The spec is built while roll paper is still on, and this same spec is printed below. Switching
  // the setting off afterwards affects only the second report, made for the paper bin check.
  const ReportSpec spec = invoiceReport(data, settings, HeaderFooterTexts{}, QString());
  EXPECT_FALSE(spec.repeatColumnCaptions);
  EXPECT_EQ(spec.paperBin, ReportSpec::PaperBin::Tractor);  // roll paper by default
  settings.rollPaper = false;
  EXPECT_EQ(invoiceReport(data, settings, HeaderFooterTexts{}, QString()).paperBin,
            ReportSpec::PaperBin::Automatic);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.pdf"));
  QString error;
  ReportPaintResult r;
  ASSERT_TRUE(writeReportPdf(spec, PageSetup{}, path, &error, &r)) << error.toStdString();
  // With a single page, the loop over the later pages would have nothing to check and would pass.
  ASSERT_GE(r.pages, 2);
  // The form feed separates the pages in the extracted text, so index 0 is page 1.
  const QStringList pages = pdfText(path).split(QLatin1Char('\f'));
  const QString caption = folded(ptext::kInvoiceColumnCaptions().at(8));  // "تعداد"
  EXPECT_EQ(occurrences(pages.value(0), caption), 1);
  for (int p = 1; p < pages.size(); ++p) EXPECT_EQ(occurrences(pages[p], caption), 0) << "page " << p + 1;
  const QString all = pages.join(QString());
  // The pages are joined first, so a row may stand on any page. A row dropped at a page break
  // counts 0 and one printed on both sides of it counts 2.
  for (int i = 1; i <= 120; ++i) EXPECT_EQ(occurrences(all, QStringLiteral("R%1Q").arg(i, 3, 10, QLatin1Char('0'))), 1);
  // The list holds the numbers of the pages with an image, counted from 1, so a logo repeated on
  // page 2 would add an entry.
  EXPECT_EQ(pdfImagePages(path), QList<int>{1});
}

}  // namespace
