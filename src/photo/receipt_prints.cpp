/*
 * Turns a photo receipt into a ReportSpec, the page description that the report layer prints. This
 * takes two steps: the receipt is first copied into a plain data struct, then a report function
 * lays that struct out with the print settings and the header and footer texts. Values such as the
 * address, the table word or the subscription code are not filled by the first step and print only
 * when the caller sets them in between. Both layouts share the helpers for logo, titles, credit
 * line and footer; these append to the spec, so the order of the calls is the order on paper.
 */
#include "photo/receipt_prints.h"

#include <algorithm>

#include "books/session_texts.h"
#include "foundation/text/amount_words.h"
#include "foundation/text/values.h"
#include "photo/photo_texts.h"

namespace {
const QString kReceiptLineBreak = QStringLiteral("\r\n");

// The grid columns of the service receipt window: caption and screen width
// (0 for the hidden ones).
struct ReceiptGridColumn {
  QString caption;
  double width;
};
// The order must match the cells that fillServiceReceiptLines puts into a row, since caption,
// width and cell are tied together by index alone.
QList<ReceiptGridColumn> receiptGridColumns() {
  using namespace phototext;
  return {{columnCode(), 45},   {columnName(), 160},      {columnType(), 70},     {columnSize(), 55},
          {columnCount(), 45},  {columnUnit(), 45},       {columnParts(), 35},    {columnPrice(), 80},
          {columnVat(), 60},    {columnVatPercent(), 0},  {columnLineTotal(), 90}, {columnGroup(), 0}};
}

QString plainNumber(double value) { return formatAmount(value); }

// The header file's text as the two title lines: the first up to its first
// carriage return, the second the rest without its last character.
void addReceiptTitleLines(ReportSpec& spec, const PrintSettings& settings, const HeaderFooterTexts& texts) {
  // Text sizes are passed as differences from the print font: with a base of 10 points, a header
  // of 14 points is passed as 4.
  const double base = spec.font.pointSizeF();
  const int cr = texts.header.indexOf(QLatin1Char('\r'));
  const QString firstLine = cr < 0 ? texts.header : texts.header.left(cr);
  QString rest = cr < 0 ? QString() : texts.header.mid(cr + 1);
  if (rest.endsWith(QLatin1Char('\r'))) rest.chop(1);
  // This is the line feed left over from a CR LF pair; kept, it would put an empty line above the
  // second title.
  if (rest.startsWith(QLatin1Char('\n'))) rest.remove(0, 1);
  // An empty header still prints a small blank first line.
  ReportText first = ReportText::centred(
      firstLine.isEmpty() ? QStringLiteral("   ") : firstLine,
      firstLine.isEmpty() ? 5 - base : settings.headerFontSize + settings.firstHeaderLineScale - base,
      settings.headerFontBold);
  first.family = settings.headerFontName;
  spec.header << first;
  if (!rest.trimmed().isEmpty()) {
    ReportText second = ReportText::centred(rest, settings.headerFontSize - base, settings.headerFontBold);
    second.family = settings.headerFontName;
    spec.header << second;
  }
}

// The logo on the first page: at `leftMm` from the paper's left edge, or
// centred when 0; at `topMm`, or at the top margin when 0. The content starts
// under it.
void placeReceiptLogo(ReportSpec& spec, const PrintSettings& settings, const PageSetup& page, int leftMm, int topMm) {
  if (!settings.printLogo || settings.logo.isNull()) return;
  const QImage& logo = settings.logo;
  // Dots per metre times 0.0254 are dots per inch, and a picture without a resolution counts as
  // 96. A logo 384 pixels wide is then 384 * 25.4 / 96 = 101.6 mm.
  const double dpi = logo.dotsPerMeterX() > 0 ? logo.dotsPerMeterX() * 0.0254 : 96;
  const double logoWidthMm = logo.width() * 25.4 / dpi;
  // The page sizes are taken as those of the upright sheet, so on a landscape page the height is
  // what runs across.
  const double paperWidth = page.orientation == QPageLayout::Landscape ? page.heightMm : page.widthMm;
  spec.firstPageImage = logo;
  // On paper 80 mm wide a centred logo of 60 mm starts at 10 mm. One of 100 mm would come out at
  // -10 and is held at the left edge.
  spec.imageLeftMm = leftMm > 0 ? leftMm : std::max(0.0, (paperWidth - logoWidthMm) / 2);
  spec.imageTopMm = topMm > 0 ? topMm : page.topMm;
  spec.imageGapMm = 1;
}

// Adds the closing text of the page. With ownFont it takes the footer's font name, weight and
// alignment from the settings; without it the text stays centred in the print font, and only the
// size difference applies.
void addReceiptFooterText(ReportSpec& spec, const PrintSettings& settings, const QString& text, double sizeDelta,
                          bool ownFont) {
  QString footer = text;
  while (footer.endsWith(QLatin1Char('\r')) || footer.endsWith(QLatin1Char('\n'))) footer.chop(1);
  // Line ends at the close of the text are already cut here, so a text made of nothing else adds
  // no line.
  if (footer.isEmpty()) return;
  ReportText f = ReportText::centred(footer, sizeDelta, ownFont && settings.footerFontBold);
  if (ownFont) {
    f.family = settings.footerFontName;
    f.align = settings.footerAlignment == 0   ? Qt::AlignLeading
              : settings.footerAlignment == 1 ? Qt::AlignTrailing
                                              : Qt::AlignHCenter;
  }
  spec.footer << f;
}

// The program's own small line under the amounts.
ReportText receiptCreditLine() {
  ReportText credit = ReportText::leading(sessiontext::programCaption(), -2);
  credit.family = QStringLiteral("Times New Roman");
  return credit;
}

// A mask nobody typed into is not blank text, so it needs its own comparison. A date that fails
// this test drops its whole printed line, the hour included.
bool isSetDate(const QString& date) { return !date.trimmed().isEmpty() && date != phototext::emptyDateMask(); }
}  // namespace

QString printedReceiptDate(const QString& dateTime) {
  if (dateTime.size() < 15) return dateTime;
  // The last three characters go whatever they are, so a time must come with its seconds:
  // 1402/05/06-12:30:45 prints as 1402/05/06-12:30. A date of ten characters has already been
  // returned whole.
  QString printed = dateTime.left(dateTime.size() - 3);
  printed.remove(QLatin1Char(' '));
  return printed;
}

bool isNumericReceiptColumn(const QString& caption) {
  using namespace phototext;
  // A column is recognised by its caption text, so the grid and this list must take their captions
  // from the same phototext functions.
  static const QStringList numeric = {columnCount(), columnAmount(), columnLineTotal(), columnParts(),
                                      columnSize(),  columnTotalPrice(), columnVat(), columnPrice(),
                                      columnVatPercent()};
  return numeric.contains(caption);
}

void fillServiceReceiptLines(ServiceReceiptPrint& data, const QList<PhotoReceiptLine>& lines) {
  // Emptied first, so that filling the same struct again replaces the lines instead of adding to
  // them.
  data.captions.clear();
  data.widths.clear();
  data.rows.clear();
  for (const ReceiptGridColumn& c : receiptGridColumns()) {
    data.captions << c.caption;
    data.widths << c.width;
  }
  // The hidden VAT percent and group get their cells too; leaving them out would shift the cells
  // behind them under the wrong captions.
  for (const PhotoReceiptLine& l : lines)
    data.rows << QStringList{QString::number(l.kalaid), l.kala,  l.bw,
                             l.andazeh,                plainNumber(l.tedad), l.vahed,
                             plainNumber(l.joz),       formatAmount(l.ghymat), formatAmount(l.vatVal),
                             plainNumber(l.vatPercent), formatAmount(l.total()), l.gooroh};
}

ServiceReceiptPrint serviceReceiptPrint(const PhotoReceipt& receipt, const QString& time,
                                        const QString& earlierBalance) {
  const PhotoReceiptHeader& h = receipt.header;
  ServiceReceiptPrint data;
  data.kindWord = h.khf;
  data.number = h.fnum;
  // A dash joins date and time because printedReceiptDate removes blanks, which would run the two
  // together.
  data.dateTime = time.isEmpty() ? h.tarikhv : h.tarikhv + QLatin1Char('-') + time;
  data.personName = h.shakhs;
  data.description = h.tozihat;
  data.mobile = h.telMob;
  data.actionDate = h.tanjam;
  data.actionTime = h.sanjam;
  data.deliverDate = h.tarikht;
  data.deliverTime = h.saatt;
  data.total = h.ghymatkol;
  // The amount in words is made from this text and the figure from total, so a caller who changes
  // one must change the other.
  data.sumText = formatAmount(h.ghymatkol);
  data.discount = h.takhfif;
  // The discount is not part of the paid amount; the report subtracts it separately, and adding it
  // here would count it twice.
  data.paid = h.naghd + h.gn + h.cheque;
  data.earlierBalance = earlierBalance;
  fillServiceReceiptLines(data, receipt.lines);
  data.gifts = receipt.gifts;
  return data;
}

PersonnelReceiptPrint personnelReceiptPrint(const PhotoReceipt& receipt) {
  const PhotoReceiptHeader& h = receipt.header;
  PersonnelReceiptPrint data;
  data.number = h.fnum;
  data.orderDate = h.tarikhv;
  data.personName = h.shakhs;
  // Only the first line prints. A receipt without lines leaves type, size and count empty, where
  // first() on an empty list would be invalid.
  if (!receipt.lines.isEmpty()) {
    const PhotoReceiptLine& l = receipt.lines.first();
    data.type = l.bw;
    data.size = l.andazeh;
    data.count = plainNumber(l.tedad) + QLatin1Char(' ') + l.vahed;
  }
  data.total = formatAmount(h.ghymatkol);
  data.prepayment = formatAmount(h.pish);
  // This remainder comes from the receipt header, while the service receipt works its own out from
  // total, discount and paid amount.
  data.remainder = formatAmount(h.remainder());
  data.deliverDate = h.tarikht;
  data.deliverTime = h.saatt;
  data.description = h.tozihat;
  data.discount = formatAmount(h.takhfif);
  data.mobile = h.telMob;
  return data;
}

PageSetup serviceReceiptPage(const PrintSettings& settings, const PhotoPaper& paper) {
  PageSetup page = settings.pageSetup();
  // Each side is replaced on its own: a paper width or length of 0 or less keeps the size from the
  // print settings for that side.
  if (paper.widthMm > 0) page.widthMm = paper.widthMm;
  if (paper.lengthMm > 0) page.heightMm = paper.lengthMm;
  // Set whatever the settings say, so that widthMm is the side running across even on paper wider
  // than it is long, such as 210 by 150. The centring of the logo relies on this.
  page.orientation = QPageLayout::Portrait;
  return page;
}

// Lays out the service receipt from top to bottom: what stands above the table is appended to
// spec.header, what stands below it to spec.footer. The column captions and widths come from the
// data, so fillServiceReceiptLines or the caller must have filled them, or no table columns
// result.
ReportSpec serviceReceiptReport(const ServiceReceiptPrint& data, const PrintSettings& settings,
                                const HeaderFooterTexts& texts, const PhotoPaper& paper) {
  using namespace phototext;
  ReportSpec spec;
  spec.font = settings.printFont();
  spec.pageNumbers = false;
  // The column captions head the first page only, and the logo is there alone.
  spec.repeatColumnCaptions = false;
  spec.shadeColumnHeader = settings.shadeColumnHeader;
  spec.captionSizeDelta = 2;
  spec.paperBin = settings.rollPaper ? ReportSpec::PaperBin::Tractor : ReportSpec::PaperBin::Automatic;
  // The logo is placed for the page that serviceReceiptPage gives, so the report has to be printed
  // on that same page for the centring to hold.
  placeReceiptLogo(spec, settings, serviceReceiptPage(settings, paper), paper.logoLeftMm, paper.logoTopMm);
  addReceiptTitleLines(spec, settings, texts);

  spec.header << ReportText::centred(data.kindWord, 3, true);
  ReportText numberLine = ReportText::leading(printNumberLead() + data.number);
  numberLine.endText = printedReceiptDate(data.dateTime);
  spec.header << numberLine;

  // The person's data is gathered into one text of several lines. Notes and address bring a line
  // break in front of them, so when nothing precedes them the text starts with a break, which the
  // loop further down removes.
  QString block;
  if (!data.tableWord.isEmpty()) block += printTableLead() + data.tableWord + kReceiptLineBreak;
  if (!data.personName.isEmpty()) {
    block += printNameLead();
    if (!data.namePrefix.isEmpty()) block += data.namePrefix + QLatin1Char(' ');
    block += data.personName;
  }
  if (!data.mobile.isEmpty()) block += printMobileLead() + data.mobile;
  if (!data.personCode.isEmpty()) block += QString(6, QLatin1Char(' ')) + printSubscriptionLead() + data.personCode;
  if (!data.description.isEmpty()) block += kReceiptLineBreak + printNotesLead() + data.description;
  if (!data.address.isEmpty()) block += kReceiptLineBreak + printAddressLead() + data.address;
  if (!data.extraLines.isEmpty()) {
    if (!block.isEmpty()) block += kReceiptLineBreak;
    block += data.extraLines;
  }
  while (block.startsWith(QLatin1Char('\r')) || block.startsWith(QLatin1Char('\n'))) block.remove(0, 1);
  // An economic code alone still makes a line: the block is then empty and the code stands as its
  // end text.
  if (!block.isEmpty() || !data.economicCode.isEmpty()) {
    ReportText person = ReportText::leading(block);
    if (!data.economicCode.isEmpty()) person.endText = printEconomicCodeLead() + data.economicCode;
    spec.header << person;
  }

  // The grid's columns from the right as the window shows them; narrow ones
  // (hidden) do not print.
  QList<int> printed;
  // Indexes are collected once and used for captions and cells alike, which keeps the two aligned.
  // A column without a width reads as 0 and is left out like a hidden one.
  for (int c = 0; c < data.captions.size(); ++c)
    if (data.widths.value(c) > 10) printed << c;
  for (int c : printed) {
    ReportColumn col;
    col.caption = data.captions[c];
    col.width = data.widths.value(c);
    col.numeric = isNumericReceiptColumn(col.caption);
    spec.columns << col;
  }
  for (const QStringList& row : data.rows) {
    QStringList cells;
    // A row shorter than the captions gives empty texts here, so the cells after the gap stay
    // under their own columns.
    for (int c : printed) cells << row.value(c);
    spec.rows << cells;
  }

  if (!data.gifts.isEmpty()) {
    QStringList gifts;
    for (const PhotoGiftLine& g : data.gifts)
      gifts << plainNumber(g.tedad) + QLatin1Char(' ') + g.vahed + QLatin1Char(' ') + g.kala;
    spec.footer << ReportText::leading(gifts.join(kReceiptLineBreak));
  }
  if (isSetDate(data.actionDate))
    spec.footer << ReportText::leading(printActionLead() + data.actionDate + printHourWord() + data.actionTime);
  if (isSetDate(data.deliverDate))
    spec.footer << ReportText::leading(printDeliveryLead() + data.deliverDate + printHourWord() + data.deliverTime);

  const QString money = settings.currencyText();
  QString sum = printSumLead() + formatAmount(data.total) + QLatin1Char(' ') + money;
  if (settings.printAmountInWords) {
    const QString words = data.sumText.isEmpty() ? formatAmount(data.total) : data.sumText;
    sum += kReceiptLineBreak + amountInWords(words) + QLatin1Char(' ') + money;
  }
  spec.footer << ReportText::leading(sum);
  // With a total of 500, a discount of 50 and 200 paid, the lines read 50, 450 payable, 200 paid
  // and 250 remaining. Without a discount the payable amount equals the total, so both lines are
  // left out.
  if (data.discount != 0) {
    spec.footer << ReportText::leading(printInvoiceDiscountLead() + formatAmount(data.discount));
    spec.footer << ReportText::leading(printPayableLead() + formatAmount(data.total - data.discount));
  }
  spec.footer << ReportText::leading(printPaidLead() + formatAmount(data.paid));
  // The difference is not held at zero: when more was paid than was due, a negative amount goes to
  // the print.
  ReportText remain = ReportText::leading(
      printReceiptRemainLead() + formatAmount(data.total - data.discount - data.paid) + QLatin1Char(' ') + money, 0,
      true);
  remain.framed = true;
  spec.footer << remain;
  if (!data.earlierBalance.isEmpty()) spec.footer << ReportText::leading(data.earlierBalance, 0, true);
  spec.footer << receiptCreditLine();
  addReceiptFooterText(spec, settings, texts.footer, settings.footerFontSize - spec.font.pointSizeF(), true);
  return spec;
}

// Lays out the personnel receipt, which has no table: no columns or rows are set, and the eight
// lines about person, item and money form one framed block in the footer.
ReportSpec personnelReceiptReport(const PersonnelReceiptPrint& data, const PrintSettings& settings,
                                  const HeaderFooterTexts& texts) {
  using namespace phototext;
  ReportSpec spec;
  spec.font = settings.printFont();
  spec.pageNumbers = false;
  spec.paperBin = settings.rollPaper ? ReportSpec::PaperBin::Tractor : ReportSpec::PaperBin::Automatic;
  placeReceiptLogo(spec, settings, settings.pageSetup(), 0, 0);
  addReceiptTitleLines(spec, settings, texts);

  ReportText numberLine = ReportText::leading(printNumberLead() + data.number);
  numberLine.endText = printOrderDateLead() + data.orderDate;
  spec.header << numberLine;

  // The title before the name comes from the print settings here, not from the data as in the
  // service receipt, so personName must not already carry it.
  const QString prefix = settings.namePrefixText();
  QString name = prefix.isEmpty() ? data.personName : prefix + QLatin1Char(' ') + data.personName;
  if (!data.mobile.isEmpty()) name += QLatin1Char(' ') + data.mobile;
  const QChar gap = QLatin1Char(' ');
  const QStringList lines = {
      printPersonNameLead() + gap + name,
      printCountLead() + gap + data.count,
      printTypeLead() + gap + data.type + gap + data.size,
      printDeliverLead() + gap + data.deliverDate + printHourWord() + data.deliverTime,
      printTotalLead() + gap + data.total,
      printDiscountLead() + gap + data.discount,
      printPrepaymentLead() + gap + data.prepayment,
      printRemainLead() + gap + data.remainder,
  };
  ReportText block = ReportText::leading(lines.join(kReceiptLineBreak));
  block.framed = true;
  spec.footer << block;
  const double footerDelta = -2;
  // The description is set 3 points below the print font, one point smaller than the footer text
  // that closes the page.
  spec.footer << ReportText::leading(
      data.description.isEmpty() ? printNoDescription() : printDescriptionLead() + data.description, footerDelta - 1);
  spec.footer << receiptCreditLine();
  addReceiptFooterText(spec, settings, texts.footer, footerDelta, false);
  return spec;
}
