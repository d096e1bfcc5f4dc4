#pragma once
// Reading the tables of a workbook or a text file the user chose, for the
// importers (tax locations, goods, persons): the sheets of an .xlsx or .xls
// workbook and the lines of a .csv file, as rows of cell texts, each cell the
// text a spreadsheet shows for its value. Nothing here knows what the columns
// mean.
//
// - .xlsx: read with libzip and QXmlStreamReader, each member as it is
//   inflated. Shared and inline strings, numbers and Booleans
//   (TRUE or FALSE); a cell keeps its column (empty cells stay empty), a
//   number reads as its shortest decimal, without an exponent. A row ends at its last cell that holds a value (an empty cell
//   far to the right makes it no wider), and rows after the last that holds
//   one are not there. The sheet the workbook marks active is marked.
// - .xls: read with libfreexl: texts, numbers as above, dates as
//   "YYYY-MM-DD". The library cannot tell which sheet the workbook marks
//   active: the first sheet is marked in its place.
// - A workbook is known by its content, not its extension: an .xls saved
//   under the name .xlsx reads as well.
// - One of the books' files, or what is no plain file (a FIFO, a device), is
//   refused before it is opened (foundation/picked_files.h).
// - .csv (and .txt): fields separated by commas, semicolons or tabs (the
//   header line tells which), fields in double quotes may hold separators,
//   line breaks and doubled quotes. UTF-8 with or without its mark; a file
//   that is no UTF-8 is read in the Persian Windows code page, as spreadsheet
//   programs save it.

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>

struct ImportedTable {
  QString name;  // the sheet's name, or the file's
  // The sheet the workbook marks active (the first sheet of an .xls, the one
  // table of a .csv file).
  bool active = false;
  QList<QStringList> rows;

  // The text of a cell, row and column from 0; empty outside the table.
  QString cell(int row, int column) const { return rows.value(row).value(column); }
};

// What one reading of a file may keep, its tables together (one sheet for
// readActiveSheet): the cells (the empty cells before a value in a row, and
// each row, counted too) and the characters of their texts, a shared string
// counted at every cell that shows it. A workbook's shared strings have the
// same budgets of their own, and each sheet a workbook lists takes a thousand
// cells before any sheet is read. A file past one is refused with
// sheetTooLarge() before anything is imported, and so is a file larger than
// such tables can need: an .xlsx whose members inflate past it (read as they
// inflate, never held whole), an .xls whose sheets declare more cells, a .csv
// of more bytes (read in pieces, never held whole).
inline constexpr qsizetype kSheetCellBudget = 4'000'000;
inline constexpr qsizetype kSheetTextBudget = 32'000'000;
// "The file is too large", naming the budgets.
QString sheetTooLarge();
// The part of an imported cell's text that a column of `length` characters
// can keep once the text is cleaned: the blanks before it passed over, cut to
// four times the length and a little more. The importers clean this part
// alone, so that a cell of millions of characters costs no more than a short
// one.
QString importedCellHead(const QString& cell, int length);
// The text an import shows for an error: the error's own, or for memory
// that ran out, that the file could not be read.
QString importErrorText(const std::exception& error);

// The tables of the file by its extension. Raises AppError with the reason
// when the file cannot be read or is of another kind.
QList<ImportedTable> readImportFile(const QString& path);
// The sheets of an .xlsx or .xls workbook, in the workbook's order.
QList<ImportedTable> readWorkbook(const QString& path);
// The sheet the workbook marks active (an .xls: its first sheet), the other
// sheets not read.
ImportedTable readActiveSheet(const QString& path);
ImportedTable readCsvFile(const QString& path);
// The rows of CSV text (tests and callers that hold the text already).
QList<QStringList> parseCsv(const QString& text);

// The column of each wanted header in `header`, compared without regard to
// letter case and surrounding blanks; -1 where one is missing.
QList<int> headerColumns(const QStringList& header, const QStringList& wanted);
