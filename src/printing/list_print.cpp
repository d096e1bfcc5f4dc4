/*
 * Builds report descriptions from list data and leaves the drawing to whoever takes the
 * ReportSpec. Both table builders first settle which source columns print and in what order, then
 * copy captions, widths and cells in that same order, so columns and cells stay aligned.
 * listReport() can add a total, gridRowsReport() works from captions and widths alone, and
 * plainTextReport() has no table.
 */
#include "printing/list_print.h"

#include "printing/print_texts.h"

namespace {

ReportText titleLine(const QString& title, const QString& printedAt, double sizeDelta) {
  ReportText t = ReportText::centred(title, sizeDelta, true);
  t.endText = printedAt;
  return t;
}

}  // namespace

// An empty order means the columns as they stand: three captions give 0, 1, 2.
QList<int> printOrder(const ListPrintSource& source) {
  if (!source.order.isEmpty()) return source.order;
  QList<int> order;
  for (int c = 0; c < source.captions.size(); ++c) order << c;
  return order;
}

ReportSpec listReport(const ListPrintSource& source, const ListPrintOptions& options) {
  ReportSpec spec;
  spec.font = options.font;
  const QString title =
      options.reportTitle.isEmpty() ? options.title : options.reportTitle + QLatin1Char('\n') + options.title;
  spec.header << titleLine(title, options.printedAt, 2);

  QList<int> printed;
  // value() gives 0 for a column without a stored width, so such a column is left out, as is one
  // of width 10 or less.
  for (int c : printOrder(source))
    if (c >= options.firstColumn && c < source.captions.size() && source.widths.value(c) > 10) printed << c;
  // This is the position among the printed columns, not the source index: with columns 2, 0, 3
  // printed and column 0 summed, it becomes 1.
  int summedAt = -1;
  for (int c : printed) {
    ReportColumn col;
    col.caption = source.captions[c];
    col.width = source.widths.value(c);
    col.numeric = options.numericColumns.contains(c);
    col.maxChars = c == options.dateColumn ? 10 : 0;
    col.summed = c == options.sumColumn;
    if (col.summed) summedAt = spec.columns.size();
    spec.columns << col;
  }
  for (const QStringList& row : source.rows) {
    QStringList cells;
    // value() gives an empty text where a row is short, which keeps the later cells under their
    // own captions.
    for (int c : printed) cells << row.value(c);
    spec.rows << cells;
  }

  // The footer, then the sum line under it (without a blank line when the
  // footer is empty).
  QString footer = options.footer;
  // A negative sumColumn means no total; a caption alone then still prints, without an amount.
  if (options.sumColumn >= 0 || !options.sumCaption.isEmpty()) {
    // A summed column that does not print is still totalled.
    double sum = 0;
    if (summedAt >= 0)
      sum = spec.columnTotal(summedAt);
    else if (options.sumColumn >= 0)
      for (const QStringList& row : source.rows) sum += reportNumber(row.value(options.sumColumn));
    const QString sumText = options.sumCaption + (options.sumColumn >= 0 ? reportAmount(sum) : QString());
    footer = footer.isEmpty() ? sumText : footer + QLatin1Char('\n') + sumText;
  }
  if (!footer.isEmpty()) spec.footer << ReportText::centred(footer);
  return spec;
}

// Unlike listReport(), this leaves out columns of width 15 or less, has no first column limit and
// no total, and puts the optional header text above the title.
ReportSpec gridRowsReport(const ListPrintSource& source, const QString& title, const QString& headerText,
                          const QString& footer, const QString& printedAt, bool printTime, const QFont& font) {
  ReportSpec spec;
  spec.font = font;
  if (!headerText.isEmpty()) spec.header << ReportText::centred(headerText, 0, true);
  spec.header << titleLine(title, printedAt, 0);
  spec.header.last().bold = true;

  QList<int> printed;
  for (int c : printOrder(source))
    if (c < source.captions.size() && source.widths.value(c) > 15) printed << c;
  for (int c : printed) {
    ReportColumn col;
    col.caption = source.captions[c];
    col.width = source.widths.value(c);
    // Date columns are recognised by their caption here, as no index is passed in; they get 14
    // characters when the time prints too, otherwise 10.
    if (col.caption.contains(ptext::kDateWord())) col.maxChars = printTime ? 14 : 10;
    spec.columns << col;
  }
  for (const QStringList& row : source.rows) {
    QStringList cells;
    for (int c : printed) cells << row.value(c);
    spec.rows << cells;
  }
  spec.captionSizeDelta = 0;
  if (!footer.isEmpty()) spec.footer << ReportText::centred(footer, -1);
  return spec;
}

// The text travels as a footer block of a report without columns or rows, set left to right under
// the bold caption.
ReportSpec plainTextReport(const QString& caption, const QString& text, const QFont& font) {
  ReportSpec spec;
  spec.font = font;
  spec.header << ReportText::centred(caption, 0, true);
  ReportText body;
  body.text = text;
  body.leftToRight = true;
  spec.footer << body;
  return spec;
}
