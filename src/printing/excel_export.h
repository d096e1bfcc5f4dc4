#pragma once
// Writing a table into a new .xlsx workbook: a header row, then the rows, with
// the cells of numeric columns stored as numbers (formatted with thousands
// separators) and the sheet laid out right to left. Formatting is written here
// in code; no template workbook is involved.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// libxlsxwriter's workbook (xlsxwriter.h).
struct lxw_workbook;

struct ExcelTable {
  QString sheetName;
  QStringList headers;
  // Per column: store the cells as numbers. A cell of such a column that is
  // no number (after Persian digits become Latin and "," goes) stays a text.
  QList<bool> numeric;
  // Per column width in characters; missing or 0: sized from the texts.
  QList<double> widths;
  QList<QStringList> rows;
  bool rightToLeft = true;
};

// Writes the workbook to `path` as every file the program exports is written
// (foundation/exported_files.h): beside it and put in its place when whole,
// so a failed export leaves an earlier file whole. Gives false with the
// reason in `error` when the file cannot be written.
bool writeExcelWorkbook(const QString& path, const ExcelTable& table, QString* error = nullptr);

// A workbook `fill` builds (sheets, formats, cells), written to `path` as
// writeExcelWorkbook writes one; false with the reason in `error`.
bool exportWorkbook(const QString& path, const std::function<void(lxw_workbook*)>& fill, QString* error = nullptr);

// The file name an export writes, from the name the user chose: ".xlsx" is
// added unless the name already ends in it (any letter case); an ".xls" ending
// becomes ".xlsx", since the workbook is written in the newer format.
QString excelFileName(const QString& chosen);

// The number a cell text stands for, when it is one: Persian and Arabic-Indic
// digits are read, "," separators dropped; a trailing or leading "-" sign
// counts. Empty and other texts give false, and so does a code with leading
// zeros ("007"), which is written as a text so that it keeps them.
bool excelCellNumber(const QString& text, double* value);
