#pragma once
// The printout of the day book's report page: the logo, the print date and
// the word "ترازنامه" at the top, the report's title, its two lists side by
// side with a rule between them, and its total. Long reports go on over pages
// that repeat the title and its rule.
//
// Drawn on any paged device (a printer, the preview, a PDF file). Lengths of
// the layout are printer pixels of a 300 dots-per-inch printer, as the print
// settings' margins are, scaled by the device's real resolution.

#include <QImage>
#include <QString>
#include <QStringList>

#include "printing/excel_export.h"
#include "printing/print_settings.h"

class QPagedPaintDevice;

struct ReportPageContent {
  QString title;
  QStringList labels;  // the right list
  QStringList amounts;  // the left list
  QString totalCaption;
  QString totalText;
};

struct ReportPageLook {
  QImage logo;  // none: no logo
  QString printedAt;  // today's date " - " the time
  PrintSettings settings;  // margins, font, paper
};

// The logo the page prints: `logo0.bmp` of the data folder; a null picture
// when there is none or it cannot be read.
QImage reportPageLogo();

// How many device pixels a printer pixel of a 300 dots-per-inch printer is at
// `dpi`: a real number, so that a printer of 203 dots per inch still prints.
double printerScale(double dpi);

// Paints every page on the device; gives the number of pages. Throws AppError
// when the device cannot be painted on.
int paintReportPage(const ReportPageContent& content, const ReportPageLook& look, QPagedPaintDevice* device);

// The two lists as a workbook table, for the preview's Excel button.
ExcelTable reportPageTable(const ReportPageContent& content);
