// The print preview records the pages and draws their text again run by run,
// left to right. Text drawn again from the preview's record reads as the same
// page drawn straight into a PDF: punctuation at the edge of Persian words
// stays where the page had it.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include "foundation/text/bidi_text.h"
#include "foundation/text/persian_font.h"
#include "printing/report_render.h"
#include "printing/ui/preview_document.h"
#include "support/printing_helper.h"
#include "support/ui/preview_record.h"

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

struct MirrorCase {
  const char* name;
  const char* family;  // empty: the program's Persian font, which has no brackets
  const char* text;
  const char* pinned;
};

class PinRtlMirrors : public ::testing::TestWithParam<MirrorCase> {};

// A bracket a right-to-left paragraph mirrors, that the preview would draw in
// a run of its own, becomes its mirror image held left to right by marks:
// one the Persian font lacks, or one with no Persian letter beside it. A
// bracket the paragraph lays out left to right stays as it is.
TEST_P(PinRtlMirrors, TurnsTheBracketsThePreviewWouldDrawTheWrongWay) {
  const MirrorCase& c = GetParam();
  const QString family = *c.family ? QString::fromUtf8(c.family) : persianFontFamily();
  ASSERT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
  EXPECT_EQ(pinRtlMirrors(QString::fromUtf8(c.text), QFont(family, 10)), QString::fromUtf8(c.pinned));
}

// A bracket turned: its mirror between a left-to-right mark on each side and
// a right-to-left mark outside them.
#define TURNED_OPEN "\u200F\u200E)\u200E\u200F"
#define TURNED_CLOSE "\u200F\u200E(\u200E\u200F"

INSTANTIATE_TEST_SUITE_P(
    Cases, PinRtlMirrors,
    ::testing::Values(
        MirrorCase{"PersianFontAroundPersian", "", "(نقد)", TURNED_OPEN "نقد" TURNED_CLOSE},
        MirrorCase{"PersianFontAfterANumber", "", "ریال (جمع: 13)", "ریال " TURNED_OPEN "جمع: 13" TURNED_CLOSE},
        // Nazli has brackets: beside a Persian letter one is drawn with it.
        MirrorCase{"FontWithBracketsAroundPersian", "Nazli", "(نقد)", "(نقد)"},
        MirrorCase{"FontWithBracketsAfterANumber", "Nazli", "ریال (جمع: 13)", "ریال (جمع: 13" TURNED_CLOSE},
        MirrorCase{"FontWithBracketsAroundANumber", "Nazli", "(13)", TURNED_OPEN "13" TURNED_CLOSE},
        MirrorCase{"AroundLatin", "", "Cable (USB)", "Cable (USB)"},
        // Paired with the Latin before it, the closing bracket stays left to right.
        MirrorCase{"LatinBeforePersian", "", "Cable (USB) نو", "Cable (USB) نو"},
        MirrorCase{"NoBracket", "", "شماره: 1,250,000", "شماره: 1,250,000"}, MirrorCase{"Empty", "", "", ""}),
    [](const ::testing::TestParamInfo<MirrorCase>& info) { return std::string(info.param.name); });

#undef TURNED_OPEN
#undef TURNED_CLOSE

// The text of a document drawn straight into a PDF, or recorded as the
// preview records it and drawn again from the record.
// The record and both PDFs are at the record's resolution, which is the
// printer's the document is laid out for.
QString drawnText(QTextDocument& doc, const QString& path, bool throughRecord) {
  EXPECT_TRUE(drawDocumentPdf(doc, path, throughRecord)) << path.toStdString();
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
  const std::unique_ptr<QTextDocument> forPreview = previewDocument(spec, printer);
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
