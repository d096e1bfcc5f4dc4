#pragma once
// Printouts of the lists and grids on screen, built from what the window
// shows: captions, widths and cell texts. The windows gather these (see
// reports/ui/list_print_ui.h); the routines here decide what prints and how.

#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "printing/report_model.h"

// The columns and the rows to print, as the list shows them.
struct ListPrintSource {
  QStringList captions;
  QList<double> widths;  // screen pixels
  QList<QStringList> rows;  // the rows to print, cells in column order
  // The columns as the list shows them, from its right edge to its left (a
  // list that reads left to right shows its last column at the right); empty:
  // the columns in their own order, the first at the right.
  QList<int> order;
};

// The columns of `source` in the order they print, the first at the right.
QList<int> printOrder(const ListPrintSource& source);

struct ListPrintOptions {
  QString title;  // may hold line breaks
  QString reportTitle;  // a line put above every list title when not empty
  QString footer;
  QString printedAt;  // today's date, "-" and the time
  int dateColumn = -1;  // prints the first 10 characters (the date)
  QSet<int> numericColumns;
  int sumColumn = -1;  // totalled into the footer after `sumCaption`
  QString sumCaption;
  int firstColumn = 0;  // the columns before it do not print
  QFont font;
};

// A list view or grid through the list report: the columns from
// `firstColumn` on that are wider than 10 pixels, widths scaled to the page,
// the title centred with the print date beside it, the footer followed by the
// sum line when a column is summed.
ReportSpec listReport(const ListPrintSource& source, const ListPrintOptions& options);

// The rows of a grid printed directly: only columns wider than 15 pixels; the
// header text's lines centred above the title; a column whose caption holds
// "تاریخ" prints 14 characters (date and time) with `printTime`, else 10; the
// footer one point smaller. Widths scale to the page by a real factor, so
// narrow grids and any printer resolution print whole.
ReportSpec gridRowsReport(const ListPrintSource& source, const QString& title, const QString& headerText,
                          const QString& footer, const QString& printedAt, bool printTime, const QFont& font);

// A multi-line text (the query tool's SQL) under a centred caption, left to
// right, one printed line per line of the text.
ReportSpec plainTextReport(const QString& caption, const QString& text, const QFont& font);
