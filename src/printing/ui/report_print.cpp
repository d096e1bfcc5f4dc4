#include "printing/ui/report_print.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "printing/excel_export.h"
#include "printing/list_print.h"
#include "printing/print_texts.h"
#include "printing/report_render.h"

namespace {

QString printedAt() { return todayShamsi() + QLatin1Char('-') + nowTime(); }

void noPrinter() { fail(ptext::kPrintCaption(), ptext::kNoPrinter()); }

void saveExcel(const ReportSpec& spec, QWidget* parent) {
  const QString chosen = QFileDialog::getSaveFileName(parent, ptext::kExcelCaption(), QString(),
                                                      ptext::kExcelFilesWord() + QStringLiteral(" (*.xlsx)"));
  if (chosen.isEmpty()) return;
  const QString path = excelFileName(chosen);
  QString error;
  if (!writeExcelWorkbook(path, reportExcelTable(spec), &error))
    fail(ptext::kExcelCaption(), error);
}

// The rows of a model with the widths of its header, as printouts read them.
ListPrintSource sourceOf(QAbstractItemView* view, QHeaderView* header, bool selectedOnly, bool skipHidden) {
  ListPrintSource s;
  const QAbstractItemModel* model = view->model();
  if (!model) return s;
  for (int c = 0; c < model->columnCount(); ++c) {
    s.captions << model->headerData(c, Qt::Horizontal).toString();
    s.widths << ((skipHidden && header->isSectionHidden(c)) ? 0 : header->sectionSize(c));
  }
  for (int r = 0; r < model->rowCount(); ++r) {
    if (selectedOnly && !view->selectionModel()->isRowSelected(r, QModelIndex())) continue;
    QStringList row;
    for (int c = 0; c < model->columnCount(); ++c) row << model->index(r, c).data().toString();
    s.rows << row;
  }
  return s;
}

QFont listFont(const PrintSettings& settings) {
  QFont f = settings.printFont();
  f.setPointSizeF(std::max(6.0, f.pointSizeF() - 2));
  return f;
}

}  // namespace

bool printerInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool runReport(const ReportSpec& spec, const PrintSettings& settings, int copies, QWidget* parent) {
  if (!printerInstalled()) {
    noPrinter();
    return false;
  }
  const PageSetup page = settings.pageSetup();
  QPrinter printer(QPrinter::HighResolution);
  printer.setCopyCount(std::max(1, copies));
  if (!settings.printPreview) {
    paintReport(spec, page, &printer);
    return true;
  }
  QPrintPreviewDialog preview(&printer, parent);
  preview.setLayoutDirection(Qt::RightToLeft);
  preview.setWindowState(Qt::WindowMaximized);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&](QPrinter* p) { paintReport(spec, page, p); });
  bool excelRequest = false;
  bool pdfRequest = false;
  if (auto* bar = preview.findChild<QToolBar*>()) {
    bar->addSeparator();
    QObject::connect(bar->addAction(QStringLiteral(" ") + ptext::kExcelCaption()), &QAction::triggered, &preview,
                     [&] {
                       excelRequest = true;
                       preview.reject();
                     });
    QObject::connect(bar->addAction(QStringLiteral("PDF")), &QAction::triggered, &preview, [&] {
      pdfRequest = true;
      preview.reject();
    });
  }
  const bool printed = preview.exec() == QDialog::Accepted;
  if (excelRequest) saveExcel(spec, parent);
  if (pdfRequest) saveReportPdf(spec, settings, parent);
  return printed;
}

bool saveReportPdf(const ReportSpec& spec, const PrintSettings& settings, QWidget* parent) {
  const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
  if (path.isEmpty()) return false;
  QString error;
  const QString target = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QLatin1String(".pdf");
  if (!writeReportPdf(spec, settings.pageSetup(), target, &error)) {
    fail(ptext::kPrintCaption(), error);
    return false;
  }
  return true;
}

namespace {
// What every printed list carries: its titles, footer and the moment of printing.
ListPrintOptions listOptions(const QString& title, const QString& footer, const PrintSettings& settings) {
  ListPrintOptions o;
  o.title = title;
  o.reportTitle = settings.reportTitle;
  o.footer = footer;
  o.printedAt = printedAt();
  return o;
}
}  // namespace

bool printListView(QTreeWidget* lv, const QString& title, const QString& footer, int dateColumn,
                   const QSet<int>& numericColumns, bool askAllRows, const PrintSettings& settings) {
  if (!printerInstalled()) {
    noPrinter();
    return false;
  }
  if (askAllRows &&
      showDlg(2, ptext::kPrintCaption(), ptext::kAskAllRows(),
              MB_YESNO) == MR_YES)
    lv->selectAll();
  const int copies = askPrintCopies(settings);
  ListPrintOptions o = listOptions(title, footer, settings);
  o.dateColumn = dateColumn;
  o.numericColumns = numericColumns;
  o.font = listFont(settings);
  const ReportSpec spec = listReport(sourceOf(lv, lv->header(), true, false), o);
  try {
    return runReport(spec, settings, copies, lv->window());
  } catch (const AppError& e) {
    fail(ptext::kPrintCaption(), e.text());
    return false;
  }
}

void printGrid(QTableView* grid, const QString& title, const QString& footer, const GridPrintOptions& options,
               const PrintSettings& settings) {
  if (!printerInstalled()) {
    noPrinter();
    return;
  }
  const int copies = askPrintCopies(settings);
  ListPrintOptions o = listOptions(title, footer, settings);
  o.dateColumn = options.dateColumn;
  o.numericColumns = options.numericColumns;
  o.sumColumn = options.sumColumn;
  o.sumCaption = options.sumCaption;
  o.firstColumn = options.firstColumn;
  o.font = listFont(settings);
  try {
    runReport(listReport(sourceOf(grid, grid->horizontalHeader(), !options.printAllRows, true), o), settings, copies,
              grid->window());
  } catch (const AppError& e) {
    fail(ptext::kPrintCaption(), e.text());
  }
}

int printGridRows(QTableView* grid, const QString& title, const QString& header, int fontSize, const QString& footer,
                  const PrintSettings& settings) {
  if (!printerInstalled()) {
    noPrinter();
    return -1;
  }
  const int copies = askPrintCopies(settings);
  QFont font = settings.printFont();
  if (fontSize > 0) font.setPointSize(fontSize);
  const ReportSpec spec = gridRowsReport(sourceOf(grid, grid->horizontalHeader(), true, true), title, header, footer,
                                         printedAt(), settings.printTime, font);
  QPrinter printer(QPrinter::HighResolution);
  printer.setCopyCount(copies);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    const ReportPaintResult r = paintReport(spec, settings.pageSetup(), &printer);
    QApplication::restoreOverrideCursor();
    return int(r.lastPageEnd);
  } catch (const AppError& e) {
    QApplication::restoreOverrideCursor();
    fail(ptext::kPrintCaption(), e.text());
    return -1;
  }
}

void printRichText(QTextEdit* text, const QString& caption, const PrintSettings& settings) {
  if (!printerInstalled()) {
    noPrinter();
    return;
  }
  const int copies = askPrintCopies(settings);
  try {
    runReport(plainTextReport(caption, text->toPlainText(), settings.printFont()), settings, copies, text->window());
  } catch (const AppError& e) {
    fail(ptext::kPrintCaption(), e.text());
  }
}
