// The print preview records the pages and draws their text again run by run,
// left to right. Text drawn again from the preview's record reads as the same
// page drawn straight into a PDF: punctuation at the edge of Persian words
// stays where the page had it.

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include "foundation/text/bidi_text.h"
#include "printing/report_render.h"
#include "support/printing_helper.h"

namespace {

struct PinCase {
  const char* text;
  const char* pinned;
};

class PinRtlNeutrals : public ::testing::TestWithParam<PinCase> {};

TEST_P(PinRtlNeutrals, MarksOnlyTheOpenSideOfNeutralsBesidePersianLetters) {
  EXPECT_EQ(pinRtlNeutrals(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().pinned));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PinRtlNeutrals,
    ::testing::Values(PinCase{"شماره: 1024", "شماره: \u200F1024"},  // before a number
                      PinCase{"مانده:", "مانده:\u200F"},                // at the end
                      PinCase{"(نقد)", "\u200F(نقد)\u200F"},            // on both sides
                      PinCase{"نام و نام خانوادگی", "نام و نام خانوادگی"},  // between letters
                      PinCase{"1,250,000", "1,250,000"},                // a number alone
                      PinCase{"-1", "-1"}, PinCase{"", ""},
                      PinCase{"Enter براي", "Enter\u200F براي"}));

// The text of a document drawn straight into a PDF, or recorded as the
// preview records it and drawn again from the record.
// The record and both PDFs are at the record's resolution, which is the
// printer's the document is laid out for.
QString drawnText(QTextDocument& doc, const QString& path, bool throughRecord) {
  QPicture record;
  QPdfWriter writer(path);
  writer.setResolution(record.logicalDpiX());
  QPainter painter(&writer);
  if (throughRecord) {
    QPainter recorder(&record);
    doc.documentLayout()->draw(&recorder, {});
    recorder.end();
    record.play(&painter);
  } else {
    doc.documentLayout()->draw(&painter, {});
  }
  painter.end();
  return pdfText(path);
}

TEST(PreviewText, PunctuationKeepsItsPlaceWhenThePreviewDrawsItAgain) {
  ReportSpec spec;
  spec.header = {ReportText::leading(QStringLiteral("شماره: 1024")), ReportText::leading(QStringLiteral("(نقد) مانده:"))};
  spec.columns = {ReportColumn{}, ReportColumn{}};
  spec.columns[0].caption = QStringLiteral("شرح:");
  spec.columns[1].caption = QStringLiteral("مبلغ");
  spec.rows = {{QStringLiteral("فروش: نقد"), QStringLiteral("1,250,000")}};
  QTemporaryDir dir;

  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QPrintPreviewWidget preview(&printer);
  std::unique_ptr<QTextDocument> forPreview;
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) {
    EXPECT_TRUE(recordsForPreview(p));
    forPreview = buildReportDocument(spec, p, p->pageLayout().paintRectPixels(p->resolution()).size());
    QPainter painter(p);  // the preview wants a page
  });
  preview.updatePreview();
  ASSERT_TRUE(forPreview);
  const QString direct = drawnText(*forPreview, dir.filePath(QStringLiteral("direct.pdf")), false);
  ASSERT_FALSE(direct.isEmpty());
  EXPECT_EQ(drawnText(*forPreview, dir.filePath(QStringLiteral("replayed.pdf")), true), direct);

  // The same document made for a PDF keeps no marks, and its record drawn
  // again moves the colons: what the preview would show without them.
  QPdfWriter pdf(dir.filePath(QStringLiteral("plain.pdf")));
  EXPECT_FALSE(recordsForPreview(&pdf));
  std::unique_ptr<QTextDocument> plain =
      buildReportDocument(spec, &printer, printer.pageLayout().paintRectPixels(printer.resolution()).size());
  EXPECT_NE(drawnText(*plain, dir.filePath(QStringLiteral("moved.pdf")), true), direct);
}

}  // namespace
