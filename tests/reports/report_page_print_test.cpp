#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "printing/report_render.h"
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
  p.waitForFinished(-1);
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
  double width = 0;
  const QList<PdfWord> words = pdfWords(pdf, &width);
  ASSERT_GT(width, 0);
  // The box of a text: a run of words that reads it, in either order (the
  // reader gives the letters of a Persian word one by one, last first).
  auto box = [&](const QString& text) {
    for (qsizetype i = 0; i < words.size(); ++i) {
      QString run;
      QRectF r;
      for (qsizetype j = i; j < words.size() && run.size() < text.size(); ++j) {
        run += words[j].text;
        r = r.united(words[j].box);
      }
      QString reversed = run;
      std::reverse(reversed.begin(), reversed.end());
      if (run == text || reversed == text) return r;
    }
    return QRectF();
  };
  const QRectF date = box(QStringLiteral("1403/05/06"));
  const QRectF balance = box(reptext::balanceSheet());
  QStringList read;
  for (const PdfWord& w : words) read << w.text;
  ASSERT_FALSE(date.isEmpty()) << read.join(QLatin1Char(' ')).toStdString();
  ASSERT_FALSE(balance.isEmpty()) << read.join(QLatin1Char(' ')).toStdString();
  // One line: the date at the left, the word at the right.
  EXPECT_NEAR(date.center().y(), balance.center().y(), 3);
  EXPECT_LT(date.right(), width / 3);
  EXPECT_GT(balance.left(), width * 2 / 3);
  // The title under them, centred.
  const QRectF title = box(QStringLiteral("گزارش")).united(box(QStringLiteral("اشخاص")));
  ASSERT_FALSE(title.isEmpty()) << read.join(QLatin1Char(' ')).toStdString();
  EXPECT_GT(title.top(), balance.bottom());
  EXPECT_NEAR(title.center().x(), width / 2, 3);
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
