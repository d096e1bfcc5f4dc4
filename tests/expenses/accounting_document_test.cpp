// The printed accounting document: the rows it takes, its number, its total
// line, its settings and their commands.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "day_book_fixture.h"
#include "expenses/accounting_document.h"
#include "expenses/day_book_texts.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_pref_mng.h"
#include "printing/report_render.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"

namespace {

using daybook::DayBookTest;

// Checks the accounting document from the choice of journal rows to the text of the printed PDF. A
// model of ten known rows is filled, chosen positions become rows of text, and the sum line and
// report are built from those. The header and footer texts are kept through the database, while
// the next number and the paper length sit in an ini file, so tests that need the file take a
// fresh temporary directory. Preparing a document uses up its number, which makes the order of
// calls within a test matter.
QString currency() { return QStringLiteral("ریال"); }

// Appends to the caller's model and hands the same pointer back. Row i has key 100 + i and falls
// on day i + 1, so row 3 is code 103 of 1403/01/04, a bank row of -400. The tests below count on
// these numbers.
DayBookModel* sampleList(DayBookModel* m) {
  // Rows 0..9: debits of 100 x (i + 1) on the even rows, credits on the odd ones.
  QList<JournalRow> rows;
  // The sign of the amount carries the side, so -400 prints as credit 400 with a 0 under debit.
  // The day is padded to two digits, 1 becoming 01.
  for (int i = 0; i < 10; ++i)
    rows << JournalRow{100 + i, 0, QStringLiteral("1403/01/%1-10:20:30").arg(i + 1, 2, 10, QLatin1Char('0')),
                       words::opAdd(), QStringLiteral("شرح %1").arg(i), (i % 2 ? -1.0 : 1.0) * 100 * (i + 1),
                       i % 2 ? words::bookBank() : words::bookCash(), words::noDirection(), daybook::user1(),
                       QString()};
  m->appendRows(rows);
  return m;
}

TEST(AccountingDocument, SelectedRowsPrintOnceInListOrder) {
  DayBookModel m;
  sampleList(&m);
  // The positions are out of order and name row 7 twice. If the repeat were kept, the credit below
  // would be 400 + 800 + 800 = 2,000 and not 1,200.
  const QList<AccountingDocumentRow> rows = accountingDocumentRows(m, {7, 3, 7});
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].code, QStringLiteral("103"));
  EXPECT_EQ(rows[0].date, QStringLiteral("1403/01/04"));
  EXPECT_EQ(rows[0].sharh, words::bookBank() + QStringLiteral("-شرح 3"));
  EXPECT_EQ(rows[0].debit, QStringLiteral("0"));
  EXPECT_EQ(rows[0].credit, QStringLiteral("400"));
  EXPECT_EQ(rows[1].code, QStringLiteral("107"));
  EXPECT_EQ(rows[1].credit, QStringLiteral("800"));

  // Credit 1,200 over the two.
  EXPECT_EQ(accountingDocumentSumLine(rows, currency()),
            QStringLiteral("مجموع : 1,200 ریال ") + daybooktext::docCreditWord());
  // Rows 0 and 1: debit 100, credit 200; rows 1 and 2: debit 300, credit 200.
  EXPECT_EQ(accountingDocumentSumLine(accountingDocumentRows(m, {1, 2}), currency()),
            QStringLiteral("مجموع : 100 ریال ") + daybooktext::docDebitWord());
  // Equal sums: 0, the money word, a blank and no side word.
  QList<AccountingDocumentRow> equal = accountingDocumentRows(m, {0, 1});
  // The sum line is given the rows and the currency, not the model, so it adds up the rows' text.
  // Changing 100 to 200 here is enough to bring the total to 0.
  equal[0].debit = QStringLiteral("200");
  EXPECT_EQ(accountingDocumentSumLine(equal, currency()), QStringLiteral("مجموع : 0 ریال "));
}

TEST(AccountingDocument, NumberMovesOnAtEveryPreview) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("daftar.ini"));
  // With no ini file yet the number is 1, and 2 is written back at once: the file holds the number
  // of the next document, not of the last one.
  EXPECT_EQ(takeAccountingDocumentNumber(ini), 1);
  EXPECT_EQ(IniFile::read(ini, QStringLiteral("sanad"), QStringLiteral("snum")), QStringLiteral("2"));
  // Section and key are in capitals here, yet the next call takes the 41. Names in the ini file
  // match whatever their case; otherwise the call would find the 2 stored above.
  IniFile::write(ini, QStringLiteral("SANAD"), QStringLiteral("SNUM"), QStringLiteral("41"));
  EXPECT_EQ(takeAccountingDocumentNumber(ini), 41);
  EXPECT_EQ(takeAccountingDocumentNumber(ini), 42);
  // Text that is not a number counts as no number, so the numbering starts at 1 again instead of
  // failing.
  IniFile::write(ini, QStringLiteral("sanad"), QStringLiteral("snum"), QStringLiteral("x"));
  EXPECT_EQ(takeAccountingDocumentNumber(ini), 1);
}

TEST(AccountingDocument, ReportHoldsHeaderRowsTotalAndSignature) {
  DayBookModel m;
  sampleList(&m);
  AccountingDocumentSettings s;
  s.headerLine1 = QStringLiteral("فروشگاه نمونه");
  s.footerLine2 = defaultSignatureLine();
  const ReportSpec spec = accountingDocumentReport(accountingDocumentRows(m, {3, 7}), s, 12,
                                                   QStringLiteral("1403/01/05"), currency(), QFont());
  ASSERT_EQ(spec.header.size(), 2);
  // The two header lines are joined by a line break even when the second is empty. The footer does
  // the same with an empty first line, which keeps the signatures on its second line.
  EXPECT_EQ(spec.header[0].text, QStringLiteral("فروشگاه نمونه\n"));
  EXPECT_EQ(spec.header[1].text, QStringLiteral("شماره:12"));
  EXPECT_EQ(spec.header[1].endText, QStringLiteral("تاريخ چاپ : 1403/01/05"));
  ASSERT_EQ(spec.columns.size(), 5);
  EXPECT_EQ(spec.columns[0].caption, daybooktext::docColCode());
  EXPECT_EQ(spec.columns[4].caption, daybooktext::docColCredit());
  EXPECT_EQ(spec.rows.size(), 2);
  ASSERT_EQ(spec.footer.size(), 2);
  EXPECT_EQ(spec.footer[0].text, QStringLiteral("مجموع : 1,200 ریال ") + daybooktext::docCreditWord());
  EXPECT_EQ(spec.footer[1].text, QStringLiteral("\n") + defaultSignatureLine());
  EXPECT_FALSE(spec.pageNumbers);

  PrintSettings base;
  // Custom paper sizes are in tenths of a millimetre, so 800 gives a page 80 mm wide. Upright, the
  // length of 2970 plays no part: the height is the 120 passed in, already in millimetres.
  base.customPaperWidth = 800;
  base.customPaperLength = 2970;
  const PageSetup page = accountingDocumentPrintSettings(base, 120).pageSetup();
  EXPECT_EQ(page.widthMm, 80);
  EXPECT_EQ(page.heightMm, 120);
  EXPECT_EQ(page.orientation, QPageLayout::Portrait);
  EXPECT_TRUE(accountingDocumentPrintSettings(base, 120).printPreview);
  // Paper turned on its side: the document runs across its length.
  base.customPaperOrientation = QPageLayout::Landscape;
  EXPECT_EQ(accountingDocumentPrintSettings(base, 120).pageSetup().widthMm, 297);
}

class AccountingDocumentSettingsTest : public DayBookTest {};

TEST_P(AccountingDocumentSettingsTest, DefaultsAndTheSettingsCommands) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("daftar.ini"));
  AccountingDocumentSettings s = readAccountingDocumentSettings(db(), ini);
  EXPECT_TRUE(s.headerLine1.isEmpty());
  EXPECT_TRUE(s.headerLine2.isEmpty());
  EXPECT_TRUE(s.footerLine1.isEmpty());
  const QString sign = daybooktext::docSignature();
  // Blanks alone place the four signatures across the line, so changing one count moves the
  // signatures after it.
  EXPECT_EQ(s.footerLine2, QStringLiteral(".") + QString(7, QLatin1Char(' ')) + sign + QString(43, QLatin1Char(' ')) +
                               sign + QString(40, QLatin1Char(' ')) + sign + QString(39, QLatin1Char(' ')) + sign);
  EXPECT_EQ(s.nextNumber, 1);
  EXPECT_EQ(s.paperLengthMm, 100);

  ScriptedMessages messages;
  // The answers have to be queued before the command runs: two lines of text, then the
  // confirmation.
  messages.expectInput(daybooktext::docHeaderLine1(), QStringLiteral("شرکت نمونه"));
  messages.expectInput(daybooktext::docHeaderLine2(), QStringLiteral("دفتر مرکزی"));
  messages.expect(daybooktext::docHeaderConfirm(), MR_YES);
  EXPECT_TRUE(editAccountingDocumentHeader(db()));
  EXPECT_TRUE(messages.last().endsWith(QStringLiteral("\r\nشرکت نمونه\r\nدفتر مرکزی")));
  messages.expectInput(daybooktext::docFooterLine1(), QStringLiteral("حسابدار"));
  messages.expectInput(daybooktext::docFooterLine2(), QStringLiteral("مدیر"));
  // Answering no makes the command return false and store neither line, so the next read still
  // finds an empty first line and the default signatures.
  messages.expect(daybooktext::docFooterConfirm(), MR_NO);
  EXPECT_FALSE(editAccountingDocumentFooter(db()));
  s = readAccountingDocumentSettings(db(), ini);
  EXPECT_EQ(s.headerLine1, QStringLiteral("شرکت نمونه"));
  EXPECT_EQ(s.headerLine2, QStringLiteral("دفتر مرکزی"));
  EXPECT_TRUE(s.footerLine1.isEmpty());
  EXPECT_EQ(s.footerLine2, defaultSignatureLine());

  // Persian digits are accepted, so ۲۵ is stored as 25. The cancelled box after it leaves that 25
  // in place, as the last read shows.
  messages.expectInput(daybooktext::docNewNumber(), QStringLiteral("۲۵"));
  EXPECT_TRUE(editAccountingDocumentNumber(ini));
  messages.expectInput(daybooktext::docNewNumber(), QString());  // cancelled
  EXPECT_FALSE(editAccountingDocumentNumber(ini));
  messages.expectInput(daybooktext::docPaperLength(), QStringLiteral("150"));
  EXPECT_TRUE(editAccountingDocumentPaperLength(ini));
  s = readAccountingDocumentSettings(db(), ini);
  EXPECT_EQ(s.nextNumber, 25);
  EXPECT_EQ(s.paperLengthMm, 150);
}

TEST_P(AccountingDocumentSettingsTest, PrintedDocumentReadsBackFromThePdf) {
  QTemporaryDir dir;
  // PRINT_TEST_KEEP=1 keeps the PDF to be looked at.
  dir.setAutoRemove(!qEnvironmentVariableIsSet("PRINT_TEST_KEEP"));
  if (!dir.autoRemove()) std::printf("PDF kept in %s\n", qPrintable(dir.path()));
  const QString ini = dir.filePath(QStringLiteral("daftar.ini"));
  IniFile::write(ini, QStringLiteral("sanad"), QStringLiteral("snum"), QStringLiteral("12"));
  IniFile::write(ini, QStringLiteral("sanad"), QStringLiteral("sheight"), QStringLiteral("120"));
  PrefMngStore(db()).writeString(QStringLiteral("fl"), QStringLiteral("فروشگاه نمونه"));
  DayBookModel m;
  sampleList(&m);

  // Nothing selected: no document and the number stays.
  EXPECT_TRUE(prepareAccountingDocument(db(), ini, m, {}, daybook::today(), currency(), QFont()).rows.isEmpty());
  const AccountingDocument d =
      prepareAccountingDocument(db(), ini, m, {3, 7}, daybook::today(), currency(), QFont());
  // This would be 13 if the empty selection above had used up a number.
  EXPECT_EQ(d.number, 12);
  EXPECT_EQ(IniFile::read(ini, QStringLiteral("sanad"), QStringLiteral("snum")), QStringLiteral("13"));
  EXPECT_EQ(d.paperLengthMm, 120);

  PrintSettings base;
  base.customPaperWidth = 1480;
  const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
  QString error;
  ASSERT_TRUE(writeReportPdf(d.spec, accountingDocumentPrintSettings(base, d.paperLengthMm).pageSetup(), pdf, &error))
      << error.toStdString();
  // Reading the finished file checks what was printed, not what the spec holds. The date
  // 1403/01/05 can come only from the print date, since the two rows fall on the 4th and the 8th.
  const QString text = pdfText(pdf);
  for (const QString& part : {QStringLiteral("فروشگاه نمونه"), QStringLiteral("12"), QStringLiteral("1403/01/05"),
                              QStringLiteral("103"), QStringLiteral("107"), QStringLiteral("1403/01/04"),
                              QStringLiteral("شرح 3"), QStringLiteral("شرح 7"), QStringLiteral("1,200"),
                              daybooktext::docCreditWord(), currency()})
    EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
  // Only the two selected rows print.
  for (const QString& other : {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("104"), QStringLiteral("شرح 5")})
    EXPECT_FALSE(text.contains(other)) << other.toStdString();
  EXPECT_EQ(occurrences(text, daybooktext::docSignature()), 4);
  EXPECT_EQ(pdfPages(pdf), 1);
}

// GoogleTest runs a TEST_P suite only when it is instantiated, so without this line the two
// settings tests would not run.
INSTANTIATE_ENGINES(AccountingDocumentSettingsTest);

}  // namespace
