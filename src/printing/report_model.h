#pragma once
// A printable report: text blocks above a table, the table's columns and
// rows (with optional groups and sums), text blocks below it, and the page it
// goes on. Every printout of the program (lists, grids, invoices, the later
// reports) is described this way and laid out by report_render.h; nothing here
// knows about windows or printers.

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

struct ReportColumn {
  QString caption;
  // Relative width (screen pixels of the list it came from, or any unit):
  // the printed columns share the usable page width in these proportions.
  double width = 100;
  // Printed left to right and aligned to the column's left edge.
  bool numeric = false;
  // Only the first n characters of a cell print (date columns); 0 prints all.
  int maxChars = 0;
  // Summed into group subtotals, the totals row and the sum line.
  bool summed = false;
};

// A block of lines above or below the table.
struct ReportText {
  QString text;  // lines separated by "\n", "\r\n" or "\r"
  // Printed at the far (left) end of the same line as `text`, such as a date
  // beside a title. A centred text then stays centred on the page.
  QString endText;
  Qt::Alignment align = Qt::AlignHCenter;  // Qt::AlignLeading is the right edge
  double sizeDelta = 0;  // points added to the report font
  bool bold = false;
  QString family;  // empty: the report font's family
  bool framed = false;  // a thin frame round the block
  bool leftToRight = false;  // Latin text such as SQL: left to right, from the left

  static ReportText centred(const QString& text, double sizeDelta = 0, bool bold = false);
  static ReportText leading(const QString& text, double sizeDelta = 0, bool bold = false);
};

struct ReportSpec {
  QList<ReportText> header;  // first page, above the table
  QList<ReportColumn> columns;  // in reading order: the first is the rightmost
  QList<QStringList> rows;
  // Rows are grouped by the text of this column (they come sorted): a heading
  // row starts each group and, with summed columns, a subtotal row ends it.
  int groupColumn = -1;
  QString groupTotalCaption;
  // A row of totals of the summed columns under the table.
  bool totalsRow = false;
  QString totalsCaption;
  // A line under the table: this caption and the total of the first summed
  // column, with thousands separators.
  QString sumCaption;
  QList<ReportText> footer;  // last page, under the table
  QString pageHeader;  // a small line at the top of every page
  // A picture on the first page only (an invoice's logo), drawn at its own
  // size with its top-left corner this far from the paper's; the first
  // page's content starts `imageGapMm` below it (never above the top margin).
  QImage firstPageImage;
  double imageLeftMm = 0;
  double imageTopMm = 0;
  double imageGapMm = 0;
  bool pageNumbers = true;  // "صفحه n از m" at the foot of every page
  // The column captions head the table on every page, or on the first only
  // (an invoice).
  bool repeatColumnCaptions = true;
  // The printer's paper bin: its own choice, the tractor feed of continuous
  // paper, or the automatic bin; a bin the printer does not offer (a PDF
  // offers none) leaves its own choice.
  enum class PaperBin { PrinterDefault, Tractor, Automatic };
  PaperBin paperBin = PaperBin::PrinterDefault;
  bool verticalLines = true;  // lines between columns
  bool horizontalLines = true;  // a line under every row
  bool shadeColumnHeader = true;
  double captionSizeDelta = 2;  // column captions print this much larger, bold
  QFont font;  // the report font; its family defaults to the Persian font
  Qt::LayoutDirection direction = Qt::RightToLeft;

  // The text a cell prints: cut to the column's maxChars.
  QString cellText(int row, int column) const;
  // The total of a column over all rows (cells that are no number count 0).
  double columnTotal(int column) const;
  // The rows as they print in the table, groups and totals included: each
  // entry gives the cell texts and the kind of row.
  enum class RowKind { Detail, GroupHeading, GroupTotal, Total };
  struct PrintedRow {
    RowKind kind = RowKind::Detail;
    QStringList cells;
  };
  QList<PrintedRow> printedRows() const;
};

// Paper and margins of a print.
struct PageSetup {
  // The paper as it stands in portrait; the orientation turns it.
  double widthMm = 210;
  double heightMm = 297;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  double leftMm = 10;
  double rightMm = 10;
  double topMm = 10;
  double bottomMm = 10;
  int copies = 1;
};

// The number a cell or total text stands for (Persian digits and ","
// separators allowed); 0 when it is none.
double reportNumber(const QString& text);
// An amount with "," every three digits and at most three decimals.
QString reportAmount(double value);
