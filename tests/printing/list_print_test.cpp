// Lists, grids and texts printed to PDF and read back as text.

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

#include "printing/list_print.h"
#include "printing/report_render.h"
#include "support/printing_helper.h"

namespace {

int rowsToPrint() { return qEnvironmentVariableIntValue("ROWS") ? qEnvironmentVariableIntValue("ROWS") : 300; }
QString key(int i) { return QStringLiteral("K%1X").arg(i, 4, 10, QLatin1Char('0')); }

ListPrintSource goodsList(int rows) {
  ListPrintSource s;
  s.captions = {QStringLiteral("کد"), QStringLiteral("نام کالا"), QStringLiteral("تاریخ"), QStringLiteral("مبلغ")};
  s.widths = {60, 200, 90, 100};
  for (int i = 1; i <= rows; ++i)
    s.rows << QStringList{key(i), QStringLiteral("کالای شماره %1").arg(i), QStringLiteral("1403/02/11-10:20:30"),
                          QStringLiteral("1,000")};
  return s;
}

class ListPrint : public ::testing::Test {
 protected:
  // PRINT_TEST_KEEP=1 keeps the PDFs to be looked at.
  void SetUp() override { dir_.setAutoRemove(!qEnvironmentVariableIsSet("PRINT_TEST_KEEP")); }
  void TearDown() override {
    if (!dir_.autoRemove()) std::printf("PDFs kept in %s\n", qPrintable(dir_.path()));
  }
  QString pdf(const ReportSpec& spec, ReportPaintResult* result = nullptr) {
    const QString path = dir_.filePath(QStringLiteral("out%1.pdf").arg(++n_));
    QString error;
    EXPECT_TRUE(writeReportPdf(spec, PageSetup{}, path, &error, result)) << error.toStdString();
    return path;
  }
  QTemporaryDir dir_;
  int n_ = 0;
};

TEST_F(ListPrint, LongListKeepsEveryRowOnceWithCaptionsOnEveryPageAndTheSum) {
  ListPrintOptions o;
  o.title = QStringLiteral("فهرست کالاها");
  o.reportTitle = QStringLiteral("فروشگاه نمونه");
  o.printedAt = QStringLiteral("1403/02/11-10:20:30");
  o.dateColumn = 2;
  o.numericColumns = {3};
  o.sumColumn = 3;
  o.sumCaption = QStringLiteral("جمع مبلغ: ");
  o.footer = QStringLiteral("پایان فهرست");
  const ReportSpec spec = listReport(goodsList(rowsToPrint()), o);
  ReportPaintResult r;
  const QString text = pdfText(pdf(spec, &r));
  ASSERT_FALSE(text.isEmpty());
  ASSERT_GT(r.pages, 3);
  for (int i = 1; i <= 300; ++i) EXPECT_EQ(occurrences(text, key(i)), 1) << key(i).toStdString();
  // The caption row repeats on every page that carries rows (pages end in a form feed).
  int pagesWithRows = 0;
  for (const QString& page : text.split(QLatin1Char('\f'))) {
    if (!page.contains(QStringLiteral("X\n")) && !page.contains(QLatin1String("X "))) continue;
    ++pagesWithRows;
    EXPECT_EQ(occurrences(page, QStringLiteral("نام کالا")), 1);
  }
  EXPECT_GE(pagesWithRows, r.pages - 1);
  EXPECT_TRUE(text.contains(QStringLiteral("300,000")));
  EXPECT_TRUE(text.contains(QStringLiteral("جمع مبلغ")));
  EXPECT_TRUE(text.contains(QStringLiteral("پایان فهرست")));
  EXPECT_TRUE(text.contains(QStringLiteral("فروشگاه نمونه")));
  // The date column prints the date without its time.
  EXPECT_FALSE(text.contains(QStringLiteral("10:20:30")) && occurrences(text, QStringLiteral("10:20:30")) > 1);
  EXPECT_EQ(occurrences(text, QStringLiteral("1403/02/11")), 301);  // 300 rows and the print date
}

// The printed columns keep the list's order from its first printed column,
// which stands at the right as on the screen; columns before it, and columns
// of 10 pixels or less, never print.
TEST_F(ListPrint, ColumnsPrintInTheListsOrderFromTheFirstPrintedOneAtTheRight) {
  ListPrintSource s;
  s.captions = {QStringLiteral("AAA"), QStringLiteral("BBB"), QStringLiteral("CCC"), QStringLiteral("NNN"),
                QStringLiteral("DDD")};
  s.widths = {80, 80, 80, 10, 80};
  s.rows << QStringList{QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1"), QStringLiteral("n1"),
                        QStringLiteral("d1")};
  ListPrintOptions o;
  o.title = QStringLiteral("ستون ها");
  o.firstColumn = 1;
  const QString path = pdf(listReport(s, o));
  const QRectF b = pdfWordBox(path, QStringLiteral("BBB"));
  const QRectF c = pdfWordBox(path, QStringLiteral("CCC"));
  const QRectF d = pdfWordBox(path, QStringLiteral("DDD"));
  ASSERT_FALSE(b.isNull() || c.isNull() || d.isNull());
  EXPECT_GT(b.left(), c.right());
  EXPECT_GT(c.left(), d.right());
  EXPECT_GT(pdfWordBox(path, QStringLiteral("b1")).left(), pdfWordBox(path, QStringLiteral("d1")).right());
  EXPECT_TRUE(pdfWordBox(path, QStringLiteral("AAA")).isNull());
  EXPECT_TRUE(pdfWordBox(path, QStringLiteral("NNN")).isNull());
  EXPECT_TRUE(pdfWordBox(path, QStringLiteral("a1")).isNull());
}

// A statement as its window shows it: the list reads left to right, so its
// last column (the row number) stands at the right edge, and the print reads
// from there, as the window does. The debit amount keeps room from the
// description beside it, and the narrow date column never breaks its date.
TEST_F(ListPrint, AListReadingLeftToRightPrintsFromItsRightEdgeWithRoomBetweenColumns) {
  ListPrintSource s;
  s.captions = {QStringLiteral("مانده"), QStringLiteral("بستانكار"), QStringLiteral("بدهكار"), QStringLiteral("شرح"),
                QStringLiteral("تاريخ"), QStringLiteral("رديف")};
  s.widths = {80, 80, 80, 120, 40, 40};
  s.rows << QStringList{QStringLiteral("6,149,000"), QStringLiteral("0"), QStringLiteral("6,149,000"),
                        QStringLiteral("فاكتور فروش 5"), QStringLiteral("1405/09/24-10:00:00"), QStringLiteral("1")};
  // The window's columns from its right edge to its left.
  s.order = {5, 4, 3, 2, 1, 0};
  ListPrintOptions o;
  o.title = QStringLiteral("صورتحساب");
  o.dateColumn = 4;
  o.numericColumns = {0, 1, 2};
  const QString path = pdf(listReport(s, o));
  // pdftotext lays the page out as text, left to right as on the paper: the
  // captions' line reads the balance first and the row number last, at the right.
  const QString layout = pdfLayoutText(path);
  ASSERT_FALSE(layout.isEmpty());
  QString captions;
  for (const QString& line : layout.split(QLatin1Char('\n')))
    if (line.contains(QStringLiteral("رديف").normalized(QString::NormalizationForm_KC))) captions = line;
  ASSERT_FALSE(captions.isEmpty()) << layout.toStdString();
  qsizetype last = -1;
  for (int i = s.order.size() - 1; i >= 0; --i) {
    const qsizetype at = captions.indexOf(s.captions[s.order[i]].normalized(QString::NormalizationForm_KC));
    EXPECT_GT(at, last) << i << "\n" << layout.toStdString();
    last = at;
  }
  EXPECT_GT(last, captions.size() / 2);
  // The amounts and the date stand apart from the description beside them,
  // and the date reads whole on one line.
  static const QRegularExpression touching(
      QStringLiteral("[\\p{Arabic}](6,149,000|1405/09/24)|(6,149,000|1405/09/24)[\\p{Arabic}]"));
  EXPECT_FALSE(layout.contains(touching)) << layout.toStdString();
  EXPECT_TRUE(layout.contains(QStringLiteral("1405/09/24"))) << layout.toStdString();
}

// Columns with nothing in the printed rows leave the page to those that hold
// something (the persons' list's notes and guarantor columns): they keep the
// room of their caption only.
TEST_F(ListPrint, EmptyColumnsTakeOnlyTheRoomOfTheirCaption) {
  ListPrintSource s;
  s.captions = {QStringLiteral("اسم"), QStringLiteral("توضيحات"), QStringLiteral("اسم ضامن/معرف"),
                QStringLiteral("توضيحات ضامن/معرف")};
  s.widths = {135, 200, 200, 200};
  s.rows << QStringList{QStringLiteral("علی"), QString(), QStringLiteral(" "), QString()};
  // The columns' shares of the page in percent, in the list's order.
  auto shares = [&](const ListPrintSource& source) {
    QPdfWriter writer(dir_.filePath(QStringLiteral("shares.pdf")));
    writer.setResolution(300);
    auto doc = buildReportDocument(listReport(source, ListPrintOptions{}), &writer, QSizeF(300 * 7.0, 300 * 10.0));
    QList<double> out;
    for (QTextFrame* f : doc->rootFrame()->childFrames())
      if (auto* t = qobject_cast<QTextTable*>(f); t && t->columns() == 4)
        for (const QTextLength& l : t->format().columnWidthConstraints()) out.prepend(l.rawValue());  // right to left
    return out;
  };
  const QList<double> empty = shares(s);
  ASSERT_EQ(empty.size(), 4);
  const double proportional = 100.0 * 200 / 735;
  for (int c = 1; c < 4; ++c) EXPECT_LT(empty[c], proportional * 0.6) << c;
  EXPECT_GT(empty[0], 50);
  // A note in one row gives its column room again.
  s.rows << QStringList{QStringLiteral("رضا"), QStringLiteral("مشتری قدیمی از سال ها پیش"), QString(), QString()};
  const QList<double> filled = shares(s);
  ASSERT_EQ(filled.size(), 4);
  EXPECT_GT(filled[1], proportional);
  EXPECT_LT(filled[2], proportional * 0.6);
}

// With no footer the sum line is the footer's first line; with one, the line
// under it.
TEST_F(ListPrint, SumLineFollowsTheFooterOrStandsAlone) {
  ListPrintOptions o;
  o.title = QStringLiteral("فهرست");
  o.sumColumn = 3;
  o.sumCaption = QStringLiteral("جمع: ");
  const ReportSpec alone = listReport(goodsList(3), o);
  ASSERT_EQ(alone.footer.size(), 1);
  EXPECT_EQ(alone.footer[0].text, QStringLiteral("جمع: 3,000"));
  o.footer = QStringLiteral("پایان");
  const ReportSpec under = listReport(goodsList(3), o);
  ASSERT_EQ(under.footer.size(), 1);
  EXPECT_EQ(under.footer[0].text, QStringLiteral("پایان\nجمع: 3,000"));
  EXPECT_TRUE(pdfText(pdf(alone)).contains(QStringLiteral("3,000")));
}

// On narrow paper the print date beside the title stays on one line; the
// title stays in the middle of the page.
TEST_F(ListPrint, ThePrintDateStaysWholeOnNarrowPaper) {
  ListPrintOptions o;
  o.title = QStringLiteral("اشخاص");
  o.printedAt = QStringLiteral("1405/09/24-05:30:19");
  for (double width : {210.0, 148.0, 105.0}) {
    SCOPED_TRACE(width);
    PageSetup page;
    page.widthMm = width;
    page.heightMm = 210;
    page.leftMm = page.rightMm = 4.2;
    const QString path = dir_.filePath(QStringLiteral("narrow%1.pdf").arg(int(width)));
    QString error;
    ASSERT_TRUE(writeReportPdf(listReport(goodsList(2), o), page, path, &error)) << error.toStdString();
    EXPECT_TRUE(pdfText(path).contains(o.printedAt)) << pdfText(path).toStdString();
    const QRectF date = pdfWordBox(path, o.printedAt);
    ASSERT_FALSE(date.isNull());
    // Inside the page, at the left margin of a right-to-left page.
    EXPECT_GT(date.left(), 0);
    EXPECT_LT(date.right(), width / 25.4 * 72);
  }
}

TEST_F(ListPrint, RowTallerThanAPageIsSplitAcrossPages) {
  ListPrintSource s = goodsList(3);
  QStringList lines;
  for (int i = 1; i <= 160; ++i) lines << QStringLiteral("L%1Z").arg(i, 3, 10, QLatin1Char('0'));
  s.rows[1][1] = lines.join(QLatin1Char('\n'));
  ListPrintOptions o;
  o.title = QStringLiteral("ردیف بلند");
  ReportPaintResult r;
  const QString text = pdfText(pdf(listReport(s, o), &r));
  EXPECT_GE(r.pages, 2);
  for (const QString& l : lines) EXPECT_EQ(occurrences(text, l), 1) << l.toStdString();
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(occurrences(text, key(i)), 1);
}

// Narrow and wide grids fill the width between the margins at any resolution.
TEST_F(ListPrint, ColumnWidthsScaleToThePageAtAnyResolution) {
  const QList<QList<double>> widthSets = {{16}, {16, 17}, {4000, 3000, 20}};
  for (int dpi : {72, 300, 1200}) {
    for (const QList<double>& widths : widthSets) {
      ListPrintSource s;
      for (int c = 0; c < widths.size(); ++c) s.captions << QStringLiteral("ستون %1").arg(c);
      s.widths = widths;
      s.rows << QStringList(s.captions);
      const ReportSpec spec = gridRowsReport(s, QStringLiteral("عنوان"), QString(), QString(), QString(), false, {});
      QPdfWriter writer(dir_.filePath(QStringLiteral("w.pdf")));
      writer.setResolution(dpi);
      const QSizeF body(dpi * 7.0, dpi * 10.0);
      auto doc = buildReportDocument(spec, &writer, body);
      QTextTable* table = nullptr;
      for (QTextFrame* f : doc->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f); t && t->columns() == widths.size()) table = t;
      ASSERT_NE(table, nullptr);
      const QRectF box = doc->documentLayout()->frameBoundingRect(table);
      EXPECT_NEAR(box.width(), body.width(), body.width() * 0.01) << dpi << " dpi, " << widths.size() << " columns";
    }
  }
}

// Tables of amounts and dates only leave no column of text to give the
// numbers room: the columns still fit the page and every amount reads whole on
// one line of its cell, the table's font smaller where the widest amounts need
// it, and a table too wide even for the smallest font goes on in a second
// table under the first, each column whole in one of them.
struct AmountTableCase {
  const char* name;
  int amounts;  // amount columns, then a date column
  double paperWidthMm;
  bool oneTable;  // else its columns go on in tables under the first
};
void PrintTo(const AmountTableCase& c, std::ostream* os) { *os << c.name; }

class AmountTables : public ListPrint, public ::testing::WithParamInterface<AmountTableCase> {};

TEST_P(AmountTables, ColumnsFitThePageAndEveryAmountReadsWholeOnOneLine) {
  const AmountTableCase& c = GetParam();
  ListPrintSource s;
  ListPrintOptions o;
  o.title = QStringLiteral("مبالغ");
  for (int col = 0; col < c.amounts; ++col) {
    s.captions << QStringLiteral("مبلغ %1").arg(col + 1);
    s.widths << 80;
    o.numericColumns << col;
  }
  s.captions << QStringLiteral("تاریخ");
  s.widths << 80;
  o.dateColumn = c.amounts;
  // Amounts of ten characters, each its own: the column and the row in the
  // last three digits.
  auto amount = [](int col, int row) { return QStringLiteral("12,345,%1").arg(100 * row + col, 3, 10, QLatin1Char('0')); };
  for (int row = 0; row < 3; ++row) {
    QStringList cells;
    for (int col = 0; col < c.amounts; ++col) cells << amount(col, row);
    cells << QStringLiteral("1405/09/2%1-10:00:00").arg(row + 1);
    s.rows << cells;
  }
  PageSetup page;
  page.widthMm = c.paperWidthMm;
  const QString path = dir_.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(c.name)));
  QString error;
  ASSERT_TRUE(writeReportPdf(listReport(s, o), page, path, &error)) << error.toStdString();
  double pageWidth = 0;
  const QList<PdfWord> words = pdfWords(path, &pageWidth);
  ASSERT_FALSE(words.isEmpty());
  // Inside the page's margins.
  const double margin = 10 / 25.4 * 72;
  for (const PdfWord& w : words) {
    EXPECT_GE(w.box.left(), margin - 1) << w.text.toStdString();
    EXPECT_LE(w.box.right(), pageWidth - margin + 1) << w.text.toStdString();
  }
  // Each amount and date once, whole on one line.
  QStringList texts;
  for (const PdfWord& w : words) texts << w.text;
  QSet<QString> printed;
  auto box = [&](const QString& text) {
    for (const PdfWord& w : words)
      if (w.text == text) return w.box;
    return QRectF();
  };
  for (int row = 0; row < 3; ++row) {
    const QString date = QStringLiteral("1405/09/2%1").arg(row + 1);
    EXPECT_EQ(texts.count(date), 1) << texts.join(u' ').toStdString();
    for (int col = 0; col < c.amounts; ++col) {
      const QString a = amount(col, row);
      EXPECT_EQ(texts.count(a), 1) << a.toStdString() << "\n" << texts.join(u' ').toStdString();
      printed << a;
      // One table: each row on one line with its date.
      if (c.oneTable) {
        EXPECT_NEAR(box(a).center().y(), box(date).center().y(), 2) << a.toStdString();
      }
    }
  }
  // More: the first column's last row stands above the last column's first.
  if (!c.oneTable) {
    EXPECT_LT(box(amount(0, 2)).bottom(), box(amount(c.amounts - 1, 0)).top());
  }
  // Nothing else of digits stands in the rows: no piece of an amount.
  static const QRegularExpression digits(QStringLiteral("^[0-9,]+$"));
  double firstRow = 1e9;
  for (const PdfWord& w : words)
    if (w.text == QStringLiteral("1405/09/21")) firstRow = std::min(firstRow, w.box.top() - 1);
  const double pageFoot = (page.heightMm - 10) / 25.4 * 72 - 30;
  for (const PdfWord& w : words)
    if (w.box.top() >= firstRow && w.box.bottom() <= pageFoot && digits.match(w.text).hasMatch()) {
      EXPECT_TRUE(printed.contains(w.text)) << "a piece of an amount: " << w.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AmountTables,
                         ::testing::Values(AmountTableCase{"FourAmountsAndADate", 4, 210, true},
                                           AmountTableCase{"TenAmountsAndADate", 10, 210, true},
                                           AmountTableCase{"SevenAmountsAndADateOnNarrowPaper", 7, 148, true},
                                           AmountTableCase{"TenAmountsAndADateOnNarrowPaper", 10, 148, false},
                                           AmountTableCase{"ThirtyAmountsAndADate", 30, 210, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DateCase {
  const char* name;
  bool printTime;
  QString shown;
  QString hidden;
};

class GridDates : public ListPrint, public ::testing::WithParamInterface<DateCase> {};

TEST_P(GridDates, DateColumnPrintsTheDateOrDateAndTime) {
  ListPrintSource s;
  s.captions = {QStringLiteral("تاریخ سند"), QStringLiteral("شرح")};
  s.widths = {120, 200};
  s.rows << QStringList{QStringLiteral("1403/05/09-14:25:59"), QStringLiteral("D1")};
  const QString text = pdfText(
      pdf(gridRowsReport(s, QStringLiteral("دفتر"), QString(), QString(), QString(), GetParam().printTime, {})));
  EXPECT_TRUE(text.contains(GetParam().shown)) << text.toStdString();
  EXPECT_FALSE(text.contains(GetParam().hidden));
}

INSTANTIATE_TEST_SUITE_P(Cases, GridDates,
                         ::testing::Values(DateCase{"WithoutTime", false, QStringLiteral("1403/05/09"),
                                                    QStringLiteral("14:2")},
                                           DateCase{"WithTime", true, QStringLiteral("1403/05/09-14:"),
                                                    QStringLiteral("14:25")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListPrint, PlainTextPrintsEachLineOnce) {
  const QString sql = QStringLiteral("select esm, mondeh\nfrom mashkhas\nwhere mondeh > 0");
  const QString text = pdfText(pdf(plainTextReport(QStringLiteral("پرس و جو"), sql, {})));
  for (const QString& line : sql.split(QLatin1Char('\n'))) EXPECT_EQ(occurrences(text, line), 1);
}

TEST_F(ListPrint, NothingPrintsWhereThePrinterCannotPrint) {
  // A printer that cannot print within 12 mm of the paper's edges, and a
  // report that asks for no margins: its right-aligned lines and its table
  // stand inside the printable part, whole, with none of them pushed off the
  // right edge.
  ReportSpec spec;
  spec.header << ReportText::leading(QStringLiteral("نام مشتری: آقای/شرکت علی"));
  ReportText number = ReportText::leading(QStringLiteral("شماره : 12"));
  number.endText = QStringLiteral("1403/02/11");
  spec.header << number;
  spec.columns = {ReportColumn{QStringLiteral("ردیف"), 40}, ReportColumn{QStringLiteral("اسم کالا"), 200},
                  ReportColumn{QStringLiteral("مبلغ"), 90}};
  spec.rows << QStringList{QStringLiteral("1"), QStringLiteral("چسب"), QStringLiteral("500")};
  const QString path = dir_.filePath(QStringLiteral("edges.pdf"));
  {
    QPdfWriter writer(path);
    writer.setResolution(300);
    const QMarginsF least(12, 12, 12, 12);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, least, QPageLayout::Millimeter, least));
    PageSetup page;
    page.leftMm = page.rightMm = page.topMm = page.bottomMm = 0;
    paintReport(spec, page, &writer);
  }
  const QString text = pdfText(path);
  for (const QString& part : {QStringLiteral("نام مشتری"), QStringLiteral("شماره"), QStringLiteral("ردیف"),
                              QStringLiteral("1403/02/11")})
    EXPECT_EQ(occurrences(text, part.normalized(QString::NormalizationForm_KC)), 1) << part.toStdString();
  // Every word's box, in points, lies between the printer's margins.
  const double edge = 12 / 25.4 * 72;
  const double paperWidth = 210 / 25.4 * 72;
  const QList<QRectF> words = pdfWordBoxes(path);
  ASSERT_FALSE(words.isEmpty());
  for (const QRectF& w : words) {
    EXPECT_GE(w.left(), edge - 1);
    EXPECT_LE(w.right(), paperWidth - edge + 1);
  }
}

}  // namespace
