#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "printing/ui/report_print.h"
#include "reports/report_page_print.h"
#include "reports/reports_texts.h"
#include "support/printing_helper.h"

namespace {

ReportPageContent longReport(int rows) {
  ReportPageContent c;
  c.title = QStringLiteral("گزارش اشخاص");
  for (int i = 0; i < rows; ++i) c.labels << QStringLiteral("ردیف%1").arg(i + 1);
  // The amounts' list is shorter: the labels still print whole.
  c.amounts << QStringLiteral("1,500") << QStringLiteral("2,700") << QStringLiteral("-300");
  c.totalCaption = QStringLiteral("\rمجموع");
  c.totalText = QStringLiteral("\r3,900");
  return c;
}

ReportPageLook plainLook() {
  ReportPageLook look;
  look.printedAt = QStringLiteral("1403/05/06 - 10:20:30");
  return look;
}

// The images a PDF holds (pdfimages -list), without its two header lines.
QStringList pdfImages(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
  p.waitForFinished();
  QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lines.mid(2);
}

}  // namespace

TEST(ReportPagePrint, EveryRowOfTheLongerListOverSeveralPages) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
  const ReportPageContent content = longReport(90);
  int pages = 0;
  QString error;
  ASSERT_TRUE(writePaintedPdf([&](QPagedPaintDevice* d) { pages = paintReportPage(content, plainLook(), d); }, pdf,
                              &error))
      << error.toStdString();
  EXPECT_GT(pages, 1);
  EXPECT_EQ(pdfPages(pdf), pages);
  const QString text = pdfText(pdf);
  // The balance sheet's word and the date once, the title on every page.
  EXPECT_EQ(occurrences(text, reptext::balanceSheet()), 1) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("1403/05/06")));
  EXPECT_EQ(occurrences(text, content.title), pages);
  for (int i = 1; i <= 90; ++i) EXPECT_TRUE(text.contains(QStringLiteral("ردیف%1").arg(i))) << i;
  EXPECT_TRUE(text.contains(QStringLiteral("2,700")));
  EXPECT_TRUE(text.contains(QStringLiteral("مجموع")));
  EXPECT_TRUE(text.contains(QStringLiteral("3,900")));
}

TEST(ReportPagePrint, TitleAndDatePlaces) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("short.pdf"));
  ReportPageContent content = longReport(2);
  ASSERT_TRUE(writePaintedPdf([&](QPagedPaintDevice* d) { paintReportPage(content, plainLook(), d); }, pdf));
  EXPECT_EQ(pdfPages(pdf), 1);
  const QString text = pdfText(pdf);
  // The first line read holds the date at the left and the word at the right.
  const QString firstLine = text.trimmed().section(QLatin1Char('\n'), 0, 0);
  EXPECT_TRUE(firstLine.contains(reptext::balanceSheet())) << firstLine.toStdString();
  EXPECT_TRUE(firstLine.contains(QStringLiteral("1403/05/06"))) << firstLine.toStdString();
  EXPECT_LT(firstLine.indexOf(QStringLiteral("1403/05/06")), firstLine.indexOf(reptext::balanceSheet()));
}

TEST(ReportPagePrint, LogoPrintsAtAnyResolution) {
  // A printer of 203 dots per inch: a whole-number scale (203 / 300 = 0) would
  // draw the logo with no size at all.
  EXPECT_NEAR(printerScale(203), 0.6767, 1e-4);
  QImage logo(300, 120, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  ReportPageLook look = plainLook();
  look.logo = logo;
  for (int dpi : {203, 300}) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("logo.pdf"));
    {
      QPdfWriter writer(pdf);
      writer.setResolution(dpi);
      paintReportPage(longReport(3), look, &writer);
    }
    EXPECT_EQ(pdfImages(pdf).size(), 1) << dpi;
  }
}
