#pragma once
// Printing, preview, PDF and Excel output of reports, and the print routines
// of lists, grids and texts that the windows call.

#include <QList>
#include <QPrinter>
#include <QSet>
#include <QString>
#include <optional>

#include "printing/excel_export.h"
#include "printing/print_settings.h"
#include "printing/report_render.h"
#include "printing/report_model.h"

class QTableView;
class QTextEdit;
class QTreeWidget;
class QWidget;

bool printerInstalled();
// Tests decide whether a printer is there; nothing gives the machine's answer back.
void overridePrinterInstalled(std::optional<bool> installed);
// What every print asks before it lays out its pages: the paper, when the
// settings ask for it at each print (askPaperSize; the preview and the PDF
// show it too), and the copies, only where there is a printer to print them
// (askPrintCopies). `settings` takes the chosen paper. Gives the copies.
int askPaperAndCopies(PrintSettings& settings);

// The paper sources the printer offers.
QList<QPrinter::PaperSource> offeredPaperSources(QPrinter& printer);
// The paper source a report's bin asks of a printer that offers `offered`;
// none where the report leaves the printer's own choice or the printer does
// not offer that bin.
std::optional<QPrinter::PaperSource> paperSourceFor(ReportSpec::PaperBin bin,
                                                    const QList<QPrinter::PaperSource>& offered);

// Shows `spec` in the preview, always: its print button prints `copies`
// copies, its PDF and Excel buttons save the report in the user's documents
// folder. Without a printer the preview opens all the same and its print
// button says "هیچ چاپگری نصب نشده". Gives true when it printed.
bool runReport(const ReportSpec& spec, const PrintSettings& settings, int copies, QWidget* parent = nullptr);
// The same preview for pages painted by `paint`: its PDF button saves them as
// a PDF file, its Excel button (only when `excel` is given) saves the table.
bool runPaintedReport(const PagePainter& paint, const std::optional<ExcelTable>& excel, int copies,
                      QWidget* parent = nullptr);

// Saves `spec` as a PDF file the user picks (the dialog starts in the user's
// documents folder); true when written.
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
// The selected rows of a grid with only the header text, title and footer,
// through the preview; gives the vertical position reached on the last page
// in printer pixels, -1 when nothing printed.
int printGridRows(QTableView* grid, const QString& title, const QString& header, int fontSize, const QString& footer,
                  const PrintSettings& settings);
void printRichText(QTextEdit* text, const QString& caption, const PrintSettings& settings);
