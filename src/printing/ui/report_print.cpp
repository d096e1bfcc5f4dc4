#include "printing/ui/report_print.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "foundation/db/books_files.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "printing/excel_export.h"
#include "printing/list_print.h"
#include "printing/pdf_text.h"
#include "printing/print_texts.h"
#include "printing/report_render.h"
#include "printing/ui/excel_export_dialog.h"
#include "printing/ui/printer_choice_dialog.h"

namespace {

QString printedAt() { return todayShamsi() + QLatin1Char('-') + nowTime(); }

std::optional<bool> gPrinterOverride;

void saveExcel(const ExcelTable& table, QWidget* parent) {
  const QString path = chooseExcelFile(parent);
  if (path.isEmpty()) return;
  QString error;
  if (!writeExcelWorkbook(path, table, &error)) fail(ptext::kExcelCaption(), error);
}

// The PDF file the user picks: the chosen name, ".pdf" added unless it ends
// in it (the save dialog asks about that file when it is there). "" after
// Cancel.
QString choosePdfFile(QWidget* parent) {
  const QString path =
      chooseSaveFile(parent, ptext::kPdfCaption(), ptext::kPdfFilesWord() + QStringLiteral(" (*.pdf)"));
  if (path.isEmpty() || path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) return path;
  return path + QLatin1String(".pdf");
}

// The preview's own print button, found by its caption in Qt's words
// (translated, or Qt's own where no translation is loaded).
QAction* previewPrintAction(QPrintPreviewDialog& preview) {
  const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  for (QAction* a : preview.findChildren<QAction*>())
    if (a->text() == print || a->text() == QLatin1String("Print")) return a;
  return nullptr;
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
  // The print reads from the right edge as the list does: a list that reads
  // left to right (a statement) has its last column at the right.
  for (int v = 0; v < header->count(); ++v) s.order << header->logicalIndex(v);
  if (!view->isRightToLeft()) std::reverse(s.order.begin(), s.order.end());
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

int askPaperAndCopies(PrintSettings& settings) {
  if (!printerInstalled()) {
    askPaperSize(settings);
    return 1;
  }
  return askPrintCopies(settings);
}

bool printerInstalled() {
  if (gPrinterOverride) return *gPrinterOverride;
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void overridePrinterInstalled(std::optional<bool> installed) { gPrinterOverride = installed; }

QList<QPrinter::PaperSource> offeredPaperSources(QPrinter& printer) {
#if defined(Q_OS_WIN)
  return printer.supportedPaperSources();
#else
  // Elsewhere the print engine tells (a PDF offers none to choose).
  QList<QPrinter::PaperSource> sources;
  if (QPrintEngine* engine = printer.printEngine())
    for (const QVariant& v : engine->property(QPrintEngine::PPK_PaperSources).toList())
      sources << QPrinter::PaperSource(v.toInt());
  return sources;
#endif
}

std::optional<QPrinter::PaperSource> paperSourceFor(ReportSpec::PaperBin bin,
                                                    const QList<QPrinter::PaperSource>& offered) {
  std::optional<QPrinter::PaperSource> wanted;
  if (bin == ReportSpec::PaperBin::Tractor) wanted = QPrinter::Tractor;
  if (bin == ReportSpec::PaperBin::Automatic) wanted = QPrinter::Auto;
  if (wanted && offered.contains(*wanted)) return wanted;
  return std::nullopt;
}

namespace {

// The preview of painted pages with its print, PDF and Excel buttons.
// `pdf` saves the pages as a PDF file the user picks; `excel` (when given)
// saves their table as a workbook. The printer feeds from `bin` where it
// offers it.
bool previewPages(const std::function<void(QPrinter*)>& paint, const std::function<void()>& pdf,
                  const std::function<void()>& excel, int copies, ReportSpec::PaperBin bin, QWidget* parent) {
  const bool printer = printerInstalled();
  QPrinter device(QPrinter::HighResolution);
  // Without a printer the preview still draws the pages (as a PDF would be).
  if (!printer) device.setOutputFormat(QPrinter::PdfFormat);
  device.setCopyCount(std::max(1, copies));
  if (const auto source = paperSourceFor(bin, offeredPaperSources(device))) device.setPaperSource(*source);
  QPrintPreviewDialog preview(&device, parent);
  preview.setObjectName(QStringLiteral("reportPreview"));
  preview.setLayoutDirection(Qt::RightToLeft);
  preview.setWindowState(Qt::WindowMaximized);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* p) {
    // A printer that writes a file writes none of the books' files: the
    // file is judged before the painter opens it.
    if (const QString refusal = booksFileWriteRefusal(p->outputFileName()); !refusal.isEmpty()) {
      fail(ptext::kPrintCaption(), refusal);
      return;
    }
    paint(p);
  });
  // The print button never shows Qt's print dialog (printer_choice_dialog.h
  // tells why): the program's own asks for the printer, and the pages print
  // on it.
  if (QAction* print = previewPrintAction(preview)) {
    QObject::disconnect(print, &QAction::triggered, nullptr, nullptr);
    if (printer) {
      QObject::connect(print, &QAction::triggered, &preview, [&] {
        if (!choosePrinter(device, &preview)) return;
        if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) pages->print();
        preview.accept();
      });
    } else {
      QObject::connect(print, &QAction::triggered, &preview, [] { fail(ptext::kPrintCaption(), ptext::kNoPrinter()); });
      print->setToolTip(ptext::kNoPrinter());
    }
  }
  bool excelRequest = false;
  bool pdfRequest = false;
  if (auto* bar = preview.findChild<QToolBar*>()) {
    bar->addSeparator();
    QAction* pdfAction = captioned(bar->addAction(QString()), ptext::kPdfCaption());
    pdfAction->setObjectName(QStringLiteral("actPdf"));
    QObject::connect(pdfAction, &QAction::triggered, &preview, [&] {
      pdfRequest = true;
      preview.reject();
    });
    if (excel) {
      QAction* excelAction = captioned(bar->addAction(QString()), ptext::kExcelCaption());
      excelAction->setObjectName(QStringLiteral("actExcel"));
      QObject::connect(excelAction, &QAction::triggered, &preview, [&] {
        excelRequest = true;
        preview.reject();
      });
    }
  }
  const bool printed = preview.exec() == QDialog::Accepted && printer;
  // A printer given a PDF file (none the program's own dialog sets) has its
  // text made searchable as that of the program's own PDFs.
  if (printed && device.outputFormat() == QPrinter::PdfFormat && !device.outputFileName().isEmpty())
    makePdfTextSearchable(device.outputFileName());
  if (excelRequest) excel();
  if (pdfRequest) pdf();
  return printed;
}

}  // namespace

bool runReport(const ReportSpec& spec, const PrintSettings& settings, int copies, QWidget* parent) {
  const PageSetup page = settings.pageSetup();
  return previewPages([&](QPrinter* p) { paintReport(spec, page, p); },
                      [&] { saveReportPdf(spec, settings, parent); },
                      [&] { saveExcel(reportExcelTable(spec), parent); }, copies,
                      spec.paperBin, parent);
}

bool runPaintedReport(const PagePainter& paint, const std::optional<ExcelTable>& excel, int copies, QWidget* parent) {
  const auto pdf = [&] {
    const QString path = choosePdfFile(parent);
    if (path.isEmpty()) return;
    QString error;
    if (!writePaintedPdf(paint, path, &error)) fail(ptext::kPrintCaption(), error);
  };
  const auto workbook = [&] { saveExcel(*excel, parent); };
  return previewPages([&](QPrinter* p) { paint(p); }, pdf, excel ? std::function<void()>(workbook) : nullptr, copies,
                      ReportSpec::PaperBin::PrinterDefault, parent);
}

bool saveReportPdf(const ReportSpec& spec, const PrintSettings& settings, QWidget* parent) {
  const QString path = choosePdfFile(parent);
  if (path.isEmpty()) return false;
  QString error;
  if (!writeReportPdf(spec, settings.pageSetup(), path, &error)) {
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
                   const QSet<int>& numericColumns, bool askAllRows, const PrintSettings& given) {
  if (askAllRows &&
      showDlg(2, ptext::kPrintCaption(), ptext::kAskAllRows(),
              MB_YESNO) == MR_YES)
    lv->selectAll();
  PrintSettings settings = given;
  const int copies = askPaperAndCopies(settings);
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
               const PrintSettings& given) {
  PrintSettings settings = given;
  const int copies = askPaperAndCopies(settings);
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
                  const PrintSettings& given) {
  PrintSettings settings = given;
  const int copies = askPaperAndCopies(settings);
  QFont font = settings.printFont();
  if (fontSize > 0) font.setPointSize(fontSize);
  const ReportSpec spec = gridRowsReport(sourceOf(grid, grid->horizontalHeader(), true, true), title, header, footer,
                                         printedAt(), settings.printTime, font);
  try {
    if (!runReport(spec, settings, copies, grid->window())) return -1;
    // Where the rows ended, measured on a printer's page.
    QTemporaryDir dir;
    QPrinter measure(QPrinter::HighResolution);
    measure.setOutputFormat(QPrinter::PdfFormat);
    measure.setOutputFileName(dir.filePath(QStringLiteral("measure.pdf")));
    return int(paintReport(spec, settings.pageSetup(), &measure).lastPageEnd);
  } catch (const AppError& e) {
    fail(ptext::kPrintCaption(), e.text());
    return -1;
  }
}

void printRichText(QTextEdit* text, const QString& caption, const PrintSettings& given) {
  PrintSettings settings = given;
  const int copies = askPaperAndCopies(settings);
  try {
    runReport(plainTextReport(caption, text->toPlainText(), settings.printFont()), settings, copies, text->window());
  } catch (const AppError& e) {
    fail(ptext::kPrintCaption(), e.text());
  }
}
