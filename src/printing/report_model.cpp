/*
 * Turns a report's raw cell strings into the rows that print, working out group headings,
 * subtotals and the grand total on the way. Cells are read through cellText, so display, grouping
 * and sums all see the same shortened text. Sums go back to text through reportAmount, and both
 * the table layout and the Excel export take their rows from printedRows.
 */
#include "printing/report_model.h"

#include "foundation/text/input_clean.h"
#include "foundation/text/values.h"
#include "printing/excel_export.h"
#include "printing/print_texts.h"

ReportText ReportText::centred(const QString& text, double sizeDelta, bool bold) {
  ReportText t;
  t.text = text;
  t.align = Qt::AlignHCenter;
  t.sizeDelta = sizeDelta;
  t.bold = bold;
  return t;
}

ReportText ReportText::leading(const QString& text, double sizeDelta, bool bold) {
  ReportText t = centred(text, sizeDelta, bold);
  t.align = Qt::AlignLeading;
  return t;
}

double reportNumber(const QString& text) {
  double v = 0;
  return excelCellNumber(text, &v) ? v : 0;
}

QString reportAmount(double value) { return formatAmount(value); }

QString ReportSpec::cellText(int row, int column) const {
  // A row may hold fewer cells than there are columns; the missing ones read as empty text.
  if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size()) return {};
  const QString& text = rows[row][column];
  const int maxChars = column < columns.size() ? columns[column].maxChars : 0;
  return maxChars > 0 ? cutToLength(text, maxChars) : text;
}

double ReportSpec::columnTotal(int column) const {
  double sum = 0;
  for (int r = 0; r < rows.size(); ++r) sum += reportNumber(cellText(r, column));
  return sum;
}

QList<ReportSpec::PrintedRow> ReportSpec::printedRows() const {
  const int n = columns.size();
  bool anySummed = false;
  for (const ReportColumn& c : columns) anySummed = anySummed || c.summed;

  // A totals row: the caption in the first column that is not summed, the
  // totals under the summed ones.
  auto totalsOf = [&](const QList<double>& sums, const QString& caption, RowKind kind) {
    PrintedRow row{kind, QStringList()};
    // When every column is summed, the caption has no cell to go in and is left out.
    bool captionPlaced = false;
    for (int c = 0; c < n; ++c) {
      if (columns[c].summed) {
        row.cells << reportAmount(sums[c]);
      } else if (!captionPlaced) {
        row.cells << caption;
        captionPlaced = true;
      } else {
        row.cells << QString();
      }
    }
    return row;
  };

  QList<PrintedRow> out;
  QList<double> groupSums(n, 0.0);
  QList<double> allSums(n, 0.0);
  const bool grouped = groupColumn >= 0 && groupColumn < n;
  QString currentGroup;
  bool inGroup = false;
  for (int r = 0; r < rows.size(); ++r) {
    if (grouped) {
      const QString key = cellText(r, groupColumn);
      // Only neighbouring rows are compared, so unsorted rows would open the same group twice.
      // inGroup tells "no group yet" from a first group whose key is empty.
      if (!inGroup || key != currentGroup) {
        if (inGroup && anySummed) out << totalsOf(groupSums, groupTotalCaption, RowKind::GroupTotal);
        groupSums.fill(0.0);
        // A heading has one cell whatever the column count, so it must not be indexed by column.
        out << PrintedRow{RowKind::GroupHeading, QStringList{key}};
        currentGroup = key;
        inGroup = true;
      }
    }
    PrintedRow detail{RowKind::Detail, QStringList()};
    for (int c = 0; c < n; ++c) {
      detail.cells << cellText(r, c);
      if (columns[c].summed) {
        const double v = reportNumber(detail.cells.last());
        groupSums[c] += v;
        allSums[c] += v;
      }
    }
    out << detail;
  }
  // No key change follows the last group, so its subtotal is added here. Amounts 5 and 7 under A,
  // then 1 under B, give subtotals 12 and 1 and a total of 13.
  if (grouped && inGroup && anySummed) out << totalsOf(groupSums, groupTotalCaption, RowKind::GroupTotal);
  if (totalsRow && anySummed) out << totalsOf(allSums, totalsCaption, RowKind::Total);
  return out;
}

