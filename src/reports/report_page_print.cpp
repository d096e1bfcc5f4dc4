/*
 * Paints a report of labels and amounts in two columns on a paged device, and builds the same rows
 * as an Excel table. paint() first fixes paper, scale, margins and fonts, then moves y_ down the
 * page as it draws; the helpers read those members, so they work only after that setup. newPage()
 * closes the column rule of the page it leaves and repeats the title on the next, and
 * titleAndRule() records in tableTop_ where that rule begins.
 */
#include "reports/report_page_print.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>

#include "foundation/db/database.h"
#include "foundation/picked_files.h"
#include "foundation/settings/program_folders.h"
#include "printing/print_texts.h"
#include "printing/report_render.h"
#include "reports/reports_texts.h"

namespace {

// A label shown on two lines on the screen prints on one.
QString oneLine(QString text) {
  // Breaks are dropped, not replaced by a space: "Net\nsales" becomes "Netsales", so a label needs
  // its own space at the break.
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  return text.trimmed();
}

// One character of the block U+0600 to U+06FF is enough, and its digits count too, so an amount in
// Persian digits is set right to left.
bool hasArabicLetters(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
  return false;
}

// Serves one run: the page count and the painter start fresh with the object. It keeps references
// to content and look, so both must outlive it.
class ReportPageWriter {
 public:
  ReportPageWriter(const ReportPageContent& content, const ReportPageLook& look, QPagedPaintDevice* device)
      : content_(content), look_(look), device_(device) {}

  int paint() {
    const PageSetup page = look_.settings.pageSetup();
    const QPageSize size(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    // The printer's least margins hold: everything is placed from the paper's
    // corner and the margins of the settings keep inside the printable part.
    QPageLayout deviceLayout = device_->pageLayout();
    // The margins are read in the unit set here and go into a layout in millimetres; a 5 mm margin
    // read in points would be about 14.2 and be taken for 14.2 mm.
    deviceLayout.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = deviceLayout.minimumMargins();
    device_->setPageLayout(QPageLayout(size, page.orientation, least, QPageLayout::Millimeter, least));
    if (!painter_.begin(device_)) throw AppError(ptext::kPrinterNotStarted());

    const double dpiX = device_->logicalDpiX();
    const double dpiY = device_->logicalDpiY();
    // Fixed distances are written in 1/300 inch; at 600 dpi the scale is 2 and a distance of 20
    // becomes 40 pixels.
    sx_ = printerScale(dpiX);
    sy_ = printerScale(dpiY);
    const QRectF paper = device_->pageLayout().fullRectPixels(int(dpiY));
    const QRectF printable = device_->pageLayout().paintRectPixels(int(dpiY));
    painter_.translate(-printable.topLeft());
    width_ = paper.width();
    // The stricter limit wins: a margin of 30 at scale 2 asks for 60, but if the printable part
    // starts at 100, left_ is 100.
    left_ = std::max(look_.settings.printLeftMargin * sx_, printable.left());
    right_ = std::min(width_ - look_.settings.printRightMargin * sx_, printable.right());
    bottom_ = std::min(paper.height() - look_.settings.printBottomMargin * sy_, printable.bottom());
    // The middle of the paper, not of the space between the margins, so unequal margins give
    // columns of unequal width.
    middle_ = std::round(width_ / 2);

    font_ = look_.settings.printFont();
    bold_ = font_;
    bold_.setBold(true);
    // Measured with the bold font on the device itself, so one row step in device pixels serves
    // both weights.
    lineHeight_ = QFontMetricsF(bold_, device_).height();

    // The logo, centred, scaled by the printer's resolution.
    double logoHeight = 0;
    if (!look_.logo.isNull()) {
      const double w = look_.logo.width() * sx_;
      logoHeight = look_.logo.height() * sy_;
      painter_.drawImage(QRectF((width_ - w) / 2, 20 * sy_, w, logoHeight), look_.logo);
    }
    // The print date at the left, the word of the balance sheet at the right.
    painter_.setFont(bold_);
    // Starts the line at half the logo's height: a logo 200 high at scale 1 spans 20 to 220, and
    // top is 120.
    const double top = logoHeight / 2 + 20 * sy_;
    text(QRectF(left_, top, right_ - left_, lineHeight_), look_.printedAt, Qt::AlignLeft, Qt::LeftToRight);
    text(QRectF(left_, top, right_ - left_, lineHeight_), reptext::balanceSheet(), Qt::AlignRight, Qt::RightToLeft);

    // Under the logo; without one (or with a low one) still under the date.
    y_ = std::max(20 * sy_ + logoHeight + 50 * sy_, top + lineHeight_ + 10 * sy_);
    titleAndRule();

    // The longer list sets the number of rows; the shorter one leaves its side blank.
    const qsizetype rows = std::max(content_.labels.size(), content_.amounts.size());
    for (qsizetype i = 0; i < rows; ++i) {
      if (i < content_.labels.size()) label(content_.labels.at(i), 10);
      if (i < content_.amounts.size()) amount(content_.amounts.at(i), 5);
      y_ += lineHeight_ + 15 * sy_;
      if (y_ >= bottom_) newPage();
    }

    // The total under a dotted rule, bold and italic.
    QPen dotted(Qt::black, 1 * sx_, Qt::DotLine);
    painter_.setPen(dotted);
    painter_.drawLine(QPointF(left_, y_), QPointF(right_, y_));
    y_ += 5 * sy_;
    // The solid pen has to be back before newPage() can run, because middleRule() draws with the
    // pen in force and would come out dotted.
    painter_.setPen(QPen(Qt::black, 5 * sx_));
    if (y_ >= bottom_) newPage();
    QFont total = bold_;
    total.setItalic(true);
    // Set after the page check: newPage() ends in titleAndRule(), which puts the regular font
    // back.
    painter_.setFont(total);
    label(content_.totalCaption, 50);
    amount(content_.totalText, 50);
    painter_.setFont(font_);
    y_ += lineHeight_ + 15 * sy_;
    // Waits until y_ has passed the total, since the rule ends at y_.
    middleRule();
    painter_.end();
    return pages_;
  }

 private:
  void text(const QRectF& rect, const QString& s, Qt::Alignment align, Qt::LayoutDirection dir) {
    // AlignAbsolute keeps left and right as given; without it Qt swaps them for right-to-left
    // text.
    QTextOption option(align | Qt::AlignAbsolute | Qt::AlignVCenter);
    option.setTextDirection(dir);
    // A wrapped text would need more than the single line height each row advances by.
    option.setWrapMode(QTextOption::NoWrap);
    painter_.drawText(rect, textForDevice(s, dir, painter_.device(), painter_.font()), option);
  }

  // A label right-aligned `inset` inside the right margin, on the right half.
  void label(const QString& s, double inset) {
    text(QRectF(middle_, y_, right_ - inset * sx_ - middle_, lineHeight_), oneLine(s), Qt::AlignRight,
         Qt::RightToLeft);
  }

  // An amount `inset` inside the left margin, on the left half.
  void amount(const QString& s, double inset) {
    const QString line = oneLine(s);
    text(QRectF(left_ + inset * sx_, y_, middle_ - left_ - inset * sx_, lineHeight_), line, Qt::AlignLeft,
         hasArabicLetters(line) ? Qt::RightToLeft : Qt::LeftToRight);
  }

  // The title, bold and centred, and the rule under it, where the table
  // starts.
  void titleAndRule() {
    painter_.setFont(bold_);
    text(QRectF(left_, y_, right_ - left_, lineHeight_), oneLine(content_.title), Qt::AlignHCenter, Qt::RightToLeft);
    y_ += lineHeight_ + 5 * sy_;
    painter_.setFont(font_);
    painter_.setPen(QPen(Qt::black, 5 * sx_));
    painter_.drawLine(QPointF(left_, y_), QPointF(right_, y_));
    tableTop_ = y_;
    y_ += 10 * sy_;
  }

  void middleRule() { painter_.drawLine(QPointF(middle_, tableTop_), QPointF(middle_, y_)); }

  void newPage() {
    // Drawn while the old page is still the current one and y_ still marks its last row.
    middleRule();
    if (!device_->newPage()) {
      painter_.end();
      throw AppError(ptext::kNewPageRefused());
    }
    ++pages_;
    // Later pages carry no logo or date, so the title starts nearer the top.
    y_ = 40 * sy_;
    titleAndRule();
  }

  const ReportPageContent& content_;
  const ReportPageLook& look_;
  QPagedPaintDevice* device_;
  QPainter painter_;
  QFont font_, bold_;
  double sx_ = 1, sy_ = 1;
  double width_ = 0, left_ = 0, right_ = 0, bottom_ = 0, middle_ = 0;
  double lineHeight_ = 0;
  double y_ = 0;
  double tableTop_ = 0;
  int pages_ = 1;
};

}  // namespace

// A missing file gives a null image, which paint() takes as no logo.
QImage reportPageLogo() {
  const QString path = appFolder() + QStringLiteral("logo0.bmp");
  if (!QFile::exists(path)) return QImage();
  return readJudgedPicture(path);
}

double printerScale(double dpi) { return dpi / 300.0; }

int paintReportPage(const ReportPageContent& content, const ReportPageLook& look, QPagedPaintDevice* device) {
  return ReportPageWriter(content, look, device).paint();
}

ExcelTable reportPageTable(const ReportPageContent& content) {
  ExcelTable t;
  t.headers << oneLine(content.title) << QString();
  t.numeric << false << true;
  const qsizetype rows = std::max(content.labels.size(), content.amounts.size());
  // value(i) gives an empty text past the end of the shorter list, so each row has two cells.
  // Unlike the title and the total, these texts keep their line breaks.
  for (qsizetype i = 0; i < rows; ++i) t.rows << QStringList{content.labels.value(i), content.amounts.value(i)};
  t.rows << QStringList{oneLine(content.totalCaption), oneLine(content.totalText)};
  return t;
}
