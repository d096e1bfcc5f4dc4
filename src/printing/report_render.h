#pragma once
// Lays a report out as a right-to-left QTextDocument (tables paginate and
// repeat their caption row on every page) and paints it page by page on any
// paged device: a printer, a PDF file, a preview.

#include <QString>
#include <functional>
#include <memory>

#include "printing/excel_export.h"
#include "printing/report_model.h"

class QFont;
class QPaintDevice;
class QPagedPaintDevice;
class QTextDocument;

// The print preview records the pages and draws their text again run by run,
// left to right: text for it keeps its punctuation in place and its brackets
// turned as the page has them, with marks (pinRtlNeutrals, pinRtlMirrors).
// True for such a device.
bool recordsForPreview(const QPaintDevice* device);
// The text as `device` takes it in a paragraph of direction `dir`, drawn in
// `font`.
QString textForDevice(const QString& text, Qt::LayoutDirection dir, const QPaintDevice* device, const QFont& font);

struct ReportPaintResult {
  int pages = 0;
  // Where the last page's content ends, in device pixels from the paper's top.
  double lastPageEnd = 0;
};

// The report laid out for `device`, whose page width and height in device
// pixels is `body`; the content starts `firstPageSpace` device pixels down
// the first page. Exposed for tests and the later report windows.
std::unique_ptr<QTextDocument> buildReportDocument(const ReportSpec& spec, QPagedPaintDevice* device,
                                                   const QSizeF& body, double firstPageSpace = 0);

// Sets the device's page to the paper of `page` and paints every page of the
// report on it (the painter is begun and ended here). Throws AppError when the
// device cannot be painted on or the margins leave no room.
ReportPaintResult paintReport(const ReportSpec& spec, const PageSetup& page, QPagedPaintDevice* device);

// The report as a PDF file, exported as every file the program exports is
// (foundation/exported_files.h): an earlier file stays as it was unless the
// new one is written whole. Gives false with the reason in `error`.
bool writeReportPdf(const ReportSpec& spec, const PageSetup& page, const QString& path, QString* error = nullptr,
                    ReportPaintResult* result = nullptr);

// The report's table as a workbook table: captions, then the printed rows
// (group headings and totals included); numeric columns stay numbers.
ExcelTable reportExcelTable(const ReportSpec& spec, const QString& sheetName = QString());

// Pages a report draws itself, page by page, on any paged device (it sets the
// device's page and begins and ends its painter; an AppError stops it).
using PagePainter = std::function<void(QPagedPaintDevice* device)>;
// The painted pages as a PDF file of 300 dots per inch, exported as
// writeReportPdf's; false with the reason.
bool writePaintedPdf(const PagePainter& paint, const QString& path, QString* error = nullptr);
