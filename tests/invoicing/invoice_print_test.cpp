// Invoices of every kind printed from the database to PDF and read back.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "books/invoice_writers.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/text/amount_words.h"
#include "invoicing/invoice_print.h"
#include "printing/print_texts.h"
#include "printing/report_render.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Checks the printed invoice from end to end: the tests store a person, an earlier balance and an
// invoice, load the print data from the database, turn it into a report and search the text of the
// resulting PDF. saveInvoice must run before loadInvoicePrint, which finds the invoice by the key
// saveInvoice returns. The fixture's temporary directory holds the PDFs and the header and footer
// texts, and its counter keeps the PDF names apart.
void writeUtf8(const QString& path, const QString& text) {
  QFile f(path);
  // ASSERT_TRUE leaves only this helper, so the calling test goes on after a failed open.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.toUtf8());
}

// One invoice kind with its input and expected print. `word` is what the header row stores; `kind`
// is the number the loader must derive from it, and it also picks the sign of the ledger amount in
// saveInvoice.
struct KindCase {
  const char* name;
  QString person;
  qint64 fakcode;
  int kind;
  QString word;
  double previous;  // the person's balance before the invoice
  double onAccount;  // what the invoice leaves on the person's account
  // Balances print without a minus sign, so -1,234,000 is expected as "1,234,000"; the side of the
  // closing balance is checked through `afterSide`.
  QString before;  // printed balance lines
  QString after;
  QString afterSide;
};

class InvoicePrint : public EngineTest {
 protected:
  // An earlier document gives the person `previous`; then the invoice of
  // `kind` with two rows, paid partly in cash, the rest left on account.
  qint64 saveInvoice(const KindCase& c, double secondRowVat = 0) {
    const QString& kPerson = c.person;
    TestTransaction tx(db());
    PersonRow p;
    p.esm = kPerson;
    p.address = QStringLiteral("تهران، خیابان آزادی");
    insertPerson(db(), QStringLiteral("mashkhas"), p);
    LedgerRow earlier;
    earlier.fchcode = 900;
    earlier.kind = words::entryInvoice();
    earlier.esmcode = kPerson;
    earlier.amount = c.previous;
    // Dated before the invoice, so this amount belongs to the balance the person had without it.
    const PostingMoment earlierAt = testMoment(QStringLiteral("1403/01/05-09:00:00"));
    insertLedgerRow(db(), QStringLiteral("ashkhas"), earlierAt, earlier);
    updateBalance(db(), QStringLiteral("mashkhas"), kPerson, c.previous, earlierAt);

    const qint64 fakcode = c.fakcode;
    const double total = 20000 + 36000;
    InvoiceHeader h;
    h.fakcode = fakcode;
    h.kind = c.word;
    h.faknum = 4321;
    h.esmcode = kPerson;
    h.total = total;
    // Cash and the amount on account must add up to the total: for the sale 56,000 - 50,000 leaves
    // 6,000 in cash.
    h.naghd = total - c.onAccount;
    h.mondeh = c.onAccount;
    h.tozihat = QStringLiteral("تحویل در محل");
    const PostingMoment at = testMoment(QStringLiteral("1403/02/11-10:20:30"));
    insertInvoiceHeader(db(), QStringLiteral("faktor01"), at, h);
    insertSampleRows(db(), h, at, kPerson, secondRowVat);
    // Kinds 1 and 3 raise the person's balance, the others lower it. The purchase takes 30,000 to
    // -20,000, printed as "20,000" on the creditor side; the purchase return takes -1,234,000 to
    // -1,184,000.
    const double signedAmount = (c.kind == 1 || c.kind == 3) ? c.onAccount : -c.onAccount;
    LedgerRow own;
    own.fchcode = fakcode;
    own.kind = words::entryInvoice();
    own.esmcode = kPerson;
    own.amount = signedAmount;
    insertLedgerRow(db(), QStringLiteral("ashkhas"), at, own);
    updateBalance(db(), QStringLiteral("mashkhas"), kPerson, signedAmount, at);
    tx.commit();
    return fakcode;
  }

  QString printToText(const ReportSpec& spec) {
    const QString path = dir_.filePath(QStringLiteral("invoice%1.pdf").arg(++n_));
    QString error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value. Callers check for empty text themselves.
    EXPECT_TRUE(writeReportPdf(spec, PageSetup{}, path, &error)) << error.toStdString();
    // The temporary directory goes with the fixture, so setting this variable keeps a copy in the
    // system's temp folder. QFile::copy does not overwrite: remove older copies first.
    if (qEnvironmentVariableIsSet("PRINT_TEST_KEEP")) QFile::copy(path, QDir::temp().filePath(QFileInfo(path).fileName()));
    // As a user searching the saved file meets it: nothing folded.
    return pdfTypedText(path);
  }

  QTemporaryDir dir_;
  int n_ = 0;
};

// All four cases are saved into the same database by one test, so each needs its own person and
// fakcode; a shared person would carry the balance of one case into the next.
const KindCase kKinds[] = {
    {"Sale", QStringLiteral("علی رضایی"), 77, 1, words::invoiceSale(), 1234000, 50000, QStringLiteral("1,234,000"),
     QStringLiteral("1,284,000"), ptext::kDebtor()},
    {"Purchase", QStringLiteral("حسن کریمی"), 78, 0, words::invoicePurchase(), 30000, 50000, QStringLiteral("30,000"),
     QStringLiteral("20,000"), ptext::kCreditor()},
    {"SalesReturn", QStringLiteral("مریم احمدی"), 79, 2, words::invoiceSalesReturn(), 1234000, 46000,
     QStringLiteral("1,234,000"), QStringLiteral("1,188,000"), ptext::kDebtor()},
    {"PurchaseReturn", QStringLiteral("شرکت پارس"), 80, 3, words::invoicePurchaseReturn(), -1234000, 50000,
     QStringLiteral("1,234,000"), QStringLiteral("1,184,000"), ptext::kCreditor()},
};

TEST_P(InvoicePrint, EveryKindPrintsHeaderRowsSettlementBalanceAndFooter) {
  writeUtf8(dir_.filePath(QStringLiteral("FHEADER_U.SAD")),
            QStringLiteral("فروشگاه ابزار نمونه\nنشانی: بازار بزرگ، پلاک ۱۲\n"));
  writeUtf8(dir_.filePath(QStringLiteral("ffooter_u.sad")), QStringLiteral("با سپاس از خرید شما\n"));
  const HeaderFooterTexts texts = loadHeaderFooterTexts(dir_.path());
  // Line ends come back as "\r" where the file has "\n", the last one included.
  EXPECT_EQ(texts.header, QStringLiteral("فروشگاه ابزار نمونه\rنشانی: بازار بزرگ، پلاک ۱۲\r"));
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    const qint64 fakcode = saveInvoice(c);
    InvoicePrintData data = loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList);
    EXPECT_EQ(data.kind, c.kind);
    PrintSettings settings;
    settings.printAmountInWords = true;
    ReportSpec spec;
    ScriptedMessages messages;
    ASSERT_TRUE(prepareInvoicePrint(db(), data, settings, texts, &spec));
    // A failure here ends the whole test, so the kinds after it are not tried.
    const QString text = printToText(spec);
    ASSERT_FALSE(text.isEmpty());

    // 36,000 is the second row's total and 56,000 the invoice's, 20,000 + 36,000. The words are
    // built from the plain digits of that same total.
    for (const QString& part :
         {QStringLiteral("فروشگاه ابزار نمونه"), QStringLiteral("بازار بزرگ"), QStringLiteral("با سپاس از خرید شما"),
          c.word, QStringLiteral("4321"), QStringLiteral("1403/02/11"), QStringLiteral("آچار"),
          QStringLiteral("چکش"), QStringLiteral("36,000"), QStringLiteral("56,000"), c.person,
          QStringLiteral("تحویل در محل"), ptext::kCash(), amountInWords(QStringLiteral("56000")).trimmed()})
      EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("10:20"))) << "the time prints only with printTime";
    // The balance lines, with the balance before the invoice read from the database.
    for (const QString& part : {ptext::kBalanceWithout().trimmed(), c.before, ptext::kBalanceWith().trimmed(), c.after,
                                c.afterSide})
      EXPECT_TRUE(text.contains(part))
          << part.toStdString() << "\n" << text.toStdString();
  }
}

// Every amount of the rows prints as the total beside it does, with ","
// every three digits: the tax too.
TEST_P(InvoicePrint, TheRowsTaxPrintsWithThousandsSeparators) {
  // The tax goes to the second row only; the header's total stays 56,000.
  const qint64 fakcode = saveInvoice(kKinds[0], 60000);
  InvoicePrintData data = loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList);
  ReportSpec spec;
  ScriptedMessages messages;
  ASSERT_TRUE(prepareInvoicePrint(db(), data, PrintSettings{}, HeaderFooterTexts{}, &spec));
  const QString text = printToText(spec);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(text.contains(QStringLiteral("60,000"))) << text.toStdString();
  // Catches the tax printed a second time without its separator, which the check above would miss.
  EXPECT_FALSE(text.contains(QStringLiteral("60000"))) << text.toStdString();
  // The taxed row's total: 36,000 and its tax.
  EXPECT_TRUE(text.contains(QStringLiteral("96,000"))) << text.toStdString();
}

// A sale printed with the buyer's address shows the person's address and
// phone under the name; no defined person has none.
TEST_P(InvoicePrint, BuyerAddressAndPhonePrintUnderTheName) {
  const KindCase& sale = kKinds[0];
  const qint64 fakcode = saveInvoice(sale);
  // saveInvoice gives the person an address but no phone, so it is added here.
  db().exec(planted, "UPDATE mashkhas SET phone = '021-5551234' WHERE esm = ?", {sale.person});
  // The code is read back because saveInvoice does not choose it.
  const QString code = db().scalar("SELECT code FROM mashkhas WHERE esm = ?", {sale.person}).toString();
  const QString line = buyerAddressLine(db(), code);
  // Address and phone are joined by one space.
  EXPECT_EQ(line, QStringLiteral("تهران، خیابان آزادی 021-5551234"));
  EXPECT_EQ(buyerAddressLine(db(), QStringLiteral("-1")), QString());
  EXPECT_EQ(buyerAddressLine(db(), QStringLiteral("987654")), QString());

  InvoicePrintData data = loadInvoicePrint(db(), fakcode, InvoicePrintOrigin::InvoiceList);
  // The address line is set by hand between loading and preparing; the report takes it from the
  // print data.
  data.address = line;
  ReportSpec spec;
  ScriptedMessages messages;
  ASSERT_TRUE(prepareInvoicePrint(db(), data, PrintSettings{}, HeaderFooterTexts{}, &spec));
  const QString text = printToText(spec);
  // Address and phone are sought separately, so the check does not depend on how the line is laid
  // out.
  for (const QString& part : {QStringLiteral("خیابان آزادی"), QStringLiteral("5551234")})
    EXPECT_TRUE(text.contains(part.normalized(QString::NormalizationForm_KC))) << part.toStdString() << "\n" << text.toStdString();
}

// TEST_P only defines the tests; without an instantiation none of them would run.
INSTANTIATE_ENGINES(InvoicePrint);

}  // namespace
