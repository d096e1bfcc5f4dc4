// The invoice's tax box as the print preview shows it, in both layouts: its
// bracketed count of items and amount in words read back from a PDF drawn as
// the preview draws its pages, beside the same page drawn straight.

#include <gtest/gtest.h>

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>

#include "invoicing/invoice_print.h"
#include "printing/pdf_text.h"
#include "printing/report_render.h"
#include "printing/ui/preview_document.h"
#include "support/printing_helper.h"
#include "support/ui/preview_record.h"

namespace {

// A sale of 13 screws at 100: 1,300 rials.
InvoicePrintData screwSale() {
  InvoicePrintData data;
  data.kindWord = QStringLiteral("فروش");
  data.number = QStringLiteral("12");
  data.personName = QStringLiteral("علی رضایی");
  data.total = QStringLiteral("1,300");
  QStringList sub(18);
  sub[0] = QStringLiteral("1,300");
  sub[1] = QStringLiteral("100");
  sub[2] = QStringLiteral("13");
  sub[4] = QStringLiteral("عدد");
  sub[6] = QStringLiteral("پیچ");
  sub[7] = QStringLiteral("1");
  sub[8] = QStringLiteral("1");
  sub[10] = QStringLiteral("ابزار");
  fillInvoiceRows(data, {sub});
  return data;
}

// Each line of the PDF's first page that holds a bracket, top to bottom: its
// brackets and numbers as the eye meets them from the left edge of the paper
// to the right.
QStringList bracketLines(const QString& pdfPath) {
  QList<PdfWord> words = pdfWords(pdfPath);
  std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
  QList<std::pair<double, QString>> lines;  // middle height, text
  static const QRegularExpression kept(QStringLiteral("[()0-9,]"));
  for (const PdfWord& w : words) {
    if (!w.text.contains(kept)) continue;
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
      return std::abs(l.first - w.box.center().y()) < w.box.height() / 2;
    });
    if (line == lines.end()) lines.append({w.box.center().y(), w.text});
    else line->second += w.text;
  }
  std::sort(lines.begin(), lines.end());
  QStringList withBrackets;
  for (const auto& [y, text] : lines)
    if (text.contains(QLatin1Char('(')) || text.contains(QLatin1Char(')'))) withBrackets << text;
  return withBrackets;
}

TEST(InvoiceTaxBoxPreview, TheBracketsStandWhereAPersianReaderPutsThem) {
  PrintSettings settings;
  settings.printTaxSeparately = true;
  settings.printTotalQuantity = true;
  settings.printAmountInWords = true;
  QTemporaryDir dir;
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "second layout" : "standard layout");
    settings.invoiceSecondLayout = second;
    const std::unique_ptr<QTextDocument> doc =
        previewDocument(invoiceReport(screwSale(), settings, HeaderFooterTexts{}, QString()), printer);
    ASSERT_TRUE(doc);
    const QString page = dir.filePath(QStringLiteral("page%1.pdf").arg(second));
    const QString shown = dir.filePath(QStringLiteral("shown%1.pdf").arg(second));
    ASSERT_TRUE(drawDocumentPdf(*doc, page, false));
    ASSERT_TRUE(drawDocumentPdf(*doc, shown, true));
    // Their text made to extract as typed, as every PDF the program saves.
    ASSERT_TRUE(makePdfTextSearchable(page));
    ASSERT_TRUE(makePdfTextSearchable(shown));
    // Read from the right, as a Persian reader does: the amount, the bracket
    // that opens (drawn bulging right), the count or the words, and the
    // bracket that closes at the left.
    for (const QString& pdf : {page, shown}) {
      SCOPED_TRACE(pdf == page ? "the page" : "the preview");
      EXPECT_EQ(bracketLines(pdf), (QStringList{QStringLiteral("(13)1,300"), QStringLiteral("()1,300")}));
    }
    // The preview shows every character the page holds, in the same order
    // (the blanks pdftotext puts between runs drawn apart aside).
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    EXPECT_EQ(pdfTypedText(shown).remove(blanks), pdfTypedText(page).remove(blanks));
  }
}

}  // namespace
