#pragma once
// Printing, preview, PDF and Excel output of reports, and the print routines
// of lists, grids and texts that the windows call.

#include <QSet>
#include <QString>

#include "printing/print_settings.h"
#include "printing/report_model.h"

class QTableView;
class QTextEdit;
class QTreeWidget;
class QWidget;

bool printerInstalled();

// Prints `spec` with `copies` copies, or shows it in the preview first when
// the settings ask for it; the preview can also save it as PDF or as an Excel
// workbook. Gives true when it printed. Without a printer: the message
// "هیچ چاپگری نصب نشده" and false.
bool runReport(const ReportSpec& spec, const PrintSettings& settings, int copies, QWidget* parent = nullptr);
// Saves `spec` as a PDF file the user picks; true when written.
bool saveReportPdf(const ReportSpec& spec, const PrintSettings& settings, QWidget* parent = nullptr);

// The selected rows of a list view (all rows after Yes to the question when
// `askAllRows`).
bool printListView(QTreeWidget* lv, const QString& title, const QString& footer, int dateColumn,
                   const QSet<int>& numericColumns, bool askAllRows, const PrintSettings& settings);

struct GridPrintOptions {
  int dateColumn = -1;
  QSet<int> numericColumns;
  QString sumCaption;
  int sumColumn = -1;  // model column whose total prints after sumCaption
  int firstColumn = 0;
  bool printAllRows = true;
};
void printGrid(QTableView* grid, const QString& title, const QString& footer, const GridPrintOptions& options,
               const PrintSettings& settings);
// The selected rows of a grid with only the header text, title and footer;
// gives the vertical position reached on the last page in printer pixels, -1
// without a printer.
int printGridRows(QTableView* grid, const QString& title, const QString& header, int fontSize, const QString& footer,
                  const PrintSettings& settings);
void printRichText(QTextEdit* text, const QString& caption, const PrintSettings& settings);
